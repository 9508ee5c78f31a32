#pragma once
// The AI-logic command that forms a group of units. Units travel as the AI
// logic's 4-byte identifiers and are resolved to objects again when the
// command runs, so a unit that died meanwhile is given as null.

#include <cstdint>
#include <vector>

#include "game/multiplayer/IAILogicCommand.h"
#include "outside/ailogic/IAILogic.h"

constexpr int CLASS_ID_REGISTER_GROUP_COMMAND = 0x1001000A;
constexpr uint8_t COMMAND_TYPE_REGISTER_GROUP = 16;

class CRegisterGroupCommand : public CTRefCount<IAILogicCommand> {
public:
    CRegisterGroupCommand() = default;
    // Copies `count` unit identifiers.
    CRegisterGroupCommand(const int32_t* units, int count, GroupID group);
    ~CRegisterGroupCommand() override;

    int Serialize(IStructureSaver* saver) override;
    void SerializeTree(IDataTree* tree) override;
    void Execute(IAILogic* logic) override;
    void Write(IDataStream* stream) override;
    bool Read(IDataStream* stream) override;
    bool IsRecorded() override { return true; }

protected:
    void ClearContents() override;

private:
    std::vector<int32_t> vUnitIDs;
    GroupID nGroupID = 0;
};
