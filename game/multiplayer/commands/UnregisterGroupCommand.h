#pragma once
// The AI-logic command that dissolves a group of units.

#include <cstdint>

#include "game/multiplayer/IAILogicCommand.h"

constexpr int CLASS_ID_UNREGISTER_GROUP_COMMAND = 0x1001000B;
constexpr uint8_t COMMAND_TYPE_UNREGISTER_GROUP = 17;

class CUnregisterGroupCommand : public CTRefCount<IAILogicCommand> {
public:
    CUnregisterGroupCommand() = default;
    // Only the low 16 bits of the group count.
    explicit CUnregisterGroupCommand(int group);
    ~CUnregisterGroupCommand() override;

    int Serialize(IStructureSaver* saver) override;
    void SerializeTree(IDataTree* tree) override;
    void Execute(IAILogic* logic) override;
    void Write(IDataStream* stream) override;
    bool Read(IDataStream* stream) override;
    bool IsRecorded() override { return true; }

private:
    int32_t nGroupID = 0;
};
