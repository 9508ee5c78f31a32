#pragma once
// The AI-logic command that gives an order to a new group of a player.
// Between machines the order travels without its target and its
// from-explosion flag.

#include <cstdint>

#include "game/multiplayer/IAILogicCommand.h"
#include "outside/ailogic/IAILogic.h"

constexpr int CLASS_ID_UNIT_COMMAND = 0x1001000D;
constexpr uint8_t COMMAND_TYPE_UNIT = 19;

class CUnitCommand : public CTRefCount<IAILogicCommand> {
public:
    CUnitCommand() = default;
    // Copies the order with its target, which the command then holds.
    CUnitCommand(const SUnitOrder& order, GroupID group, int player);
    ~CUnitCommand() override;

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
    GroupID nGroupID = 0;
    int32_t nPlayer = 0;
};
