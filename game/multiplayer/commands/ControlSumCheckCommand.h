#pragma once
// Carries a player's checksum of the game state for one block, so that a
// player out of step is found. Running it adds the checksum to the player's
// list of the program-wide checksum lists; replays never hold one.

#include <cstdint>

#include "game/multiplayer/IAILogicCommand.h"

constexpr int CLASS_ID_CONTROL_SUM_CHECK_COMMAND = 0x1001000F;
constexpr uint8_t COMMAND_TYPE_CONTROL_SUM_CHECK = 21;

class CControlSumCheckCommand : public CTRefCount<IAILogicCommand> {
public:
    CControlSumCheckCommand() = default;
    CControlSumCheckCommand(int player, uint32_t checkSum);
    ~CControlSumCheckCommand() override;

    int Serialize(IStructureSaver* saver) override;
    void SerializeTree(IDataTree* tree) override;
    void Execute(IAILogic* logic) override;
    void Write(IDataStream* stream) override;
    bool Read(IDataStream* stream) override;
    bool IsRecorded() override { return false; }

    // The player whose list the checksum goes to.
    int GetPlayer() const { return nPlayer; }

private:
    int32_t nPlayer = 0;
    uint32_t nCheckSum = 0;
};
