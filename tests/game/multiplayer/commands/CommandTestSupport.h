#pragma once
// The AI-logic commands' tests: the binary form of a command as bytes, the
// commands of every class made with the transceivers' constructors, and an
// AI logic that records the calls it gets.

#include <functional>
#include <string>
#include <vector>

#include "game/multiplayer/IAILogicCommand.h"
#include "game/multiplayer/commands/CommandTypes.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/NullModules.h"

namespace NCommandTest {

inline Bytes WireBytes(IAILogicCommand* command) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    command->Write(stream);
    return StreamBytes(stream);
}

// The command that a receiver makes of the bytes (type byte first), or null
// when it refuses them.
inline CRefPtr<IAILogicCommand> Receive(const Bytes& bytes) {
    if (bytes.empty())
        return nullptr;
    CRefPtr<IAILogicCommand> command = CreateCommandOfType(bytes[0]);
    if (!command)
        return nullptr;
    CRefPtr<IDataStream> body = MemoryStream(bytes.data() + 1, bytes.size() - 1);
    return command->Read(body) ? command : nullptr;
}

// An object of the AI logic, known by an identifier.
class CTestUnit : public CTRefCount<IRefCount> {};

// Records each call as a line; knows the units it is given.
class CRecordingAILogic : public CNullAILogic {
public:
    std::vector<std::string> vCalls;
    std::vector<std::pair<int, CRefPtr<IRefCount>>> vUnits;

    IRefCount* AddUnit(int id) {
        vUnits.emplace_back(id, new CTestUnit);
        return vUnits.back().second;
    }
    int GetObjectID(IRefCount* object) override {
        for (auto& [id, unit] : vUnits)
            if (unit.Get() == object)
                return id;
        return 0;
    }
    IRefCount* GetObjectByID(int id) override {
        for (auto& [unitID, unit] : vUnits)
            if (unitID == id)
                return unit;
        return nullptr;
    }
    void RegisterGroup(IRefCount* const* units, int count, GroupID group) override {
        std::string call = "RegisterGroup " + std::to_string(group) + ":";
        for (int i = 0; i < count; ++i)
            call.append(" ").append(std::to_string(GetObjectID(units[i])));
        vCalls.push_back(call);
    }
    void UnregisterGroup(GroupID group) override {
        vCalls.push_back("UnregisterGroup " + std::to_string(group));
    }
    void GroupCommand(const SUnitOrder* order, GroupID group, bool placeToQueue) override {
        vCalls.push_back("GroupCommand " + Order(*order) + " group " + std::to_string(group) + " queue " +
                         std::to_string(placeToQueue));
    }
    void UnitCommand(const SUnitOrder* order, GroupID group, int player) override {
        vCalls.push_back("UnitCommand " + Order(*order) + " group " + std::to_string(group) + " player " +
                         std::to_string(player));
    }
    void ShowAreas(int group, int areaType, bool show) override {
        vCalls.push_back("ShowAreas " + std::to_string(group) + " " + std::to_string(areaType) + " " +
                         std::to_string(show));
    }
    void DropPlayer(int player) override { vCalls.push_back("DropPlayer " + std::to_string(player)); }

private:
    std::string Order(const SUnitOrder& order) {
        char text[160];
        std::snprintf(text, sizeof(text), "{%#x (%g, %g) target %d explosion %d number %g ai %d}",
                      order.Command, order.Position.x, order.Position.y, GetObjectID(order.Target),
                      order.FromExplosionFlag, order.NumberFlag, order.FromAIFlag);
        return text;
    }
};

inline SUnitOrder MakeOrder(int code, float x, float y, float number, bool fromExplosion, bool fromAI,
                            IRefCount* target = nullptr) {
    SUnitOrder order;
    order.Command = code;
    order.Position = {x, y};
    order.NumberFlag = number;
    order.FromExplosionFlag = fromExplosion;
    order.FromAIFlag = fromAI;
    order.Target = target;
    return order;
}

}  // namespace NCommandTest
