/*
 * Declares a reference-counted holder of one player number, with the class ID and type byte that
 * identify it.
 */
#pragma once
// Removes a player from a running multiplayer game.

#include <cstdint>

#include "game/multiplayer/IAILogicCommand.h"

constexpr int CLASS_ID_DROP_PLAYER_COMMAND = 0x10010010;
constexpr uint8_t COMMAND_TYPE_DROP_PLAYER = 22;

class CDropPlayerCommand : public CTRefCount<IAILogicCommand> {
public:
    CDropPlayerCommand() = default;
    explicit CDropPlayerCommand(int player);
    ~CDropPlayerCommand() override;

    int Serialize(IStructureSaver* saver) override;
    void SerializeTree(IDataTree* tree) override;
    void Execute(IAILogic* logic) override;
    void Write(IDataStream* stream) override;
    bool Read(IDataStream* stream) override;
    bool IsRecorded() override { return true; }

private:
    // A command made without a player holds -1 until Read or Serialize fills it in, so it does not
    // name player 0.
    int32_t nPlayer = -1;
};
