#pragma once
// The AI-logic command that gives an order to a group of units. The order's
// target object is kept as its identifier, resolved again when the command
// runs; the object then stays held until the command is released.

#include <cstdint>

#include "game/multiplayer/IAILogicCommand.h"
#include "outside/ailogic/IAILogic.h"

constexpr int CLASS_ID_GROUP_COMMAND = 0x1001000C;
constexpr uint8_t COMMAND_TYPE_GROUP = 18;

class CGroupCommand : public CTRefCount<IAILogicCommand> {
public:
    CGroupCommand() = default;
    // Copies the order; its target becomes the identifier `logic` gives it
    // (0 for none) and is not held.
    CGroupCommand(const SUnitOrder& order, GroupID group, bool placeToQueue, IAILogic* logic);
    ~CGroupCommand() override;

    int Serialize(IStructureSaver* saver) override;
    void SerializeTree(IDataTree* tree) override;
    void Execute(IAILogic* logic) override;
    void Write(IDataStream* stream) override;
    bool Read(IDataStream* stream) override;
    bool IsRecorded() override { return true; }

protected:
    void ClearContents() override;

private:
    SUnitOrder oOrder;
    int32_t nTargetID = 0;
    GroupID nGroupID = 0;
    bool bPlaceToQueue = false;
};
