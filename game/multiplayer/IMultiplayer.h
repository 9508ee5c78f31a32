#pragma once
// The multiplayer manager, which holds the stage of a network game (servers
// list, staging room, game under way) and hands the game's records to the
// multi-player transceiver, which drains them from the game every frame.

#include "base/RefCount.h"

class IMultiplayer : public IRefCount {
public:
    // One event of the running game, in the order the game must apply it.
    class CCommand : public CTRefCount<IRefCount> {
    public:
        enum EKind {
            // The sender's block is complete.
            KIND_BLOCK_END = 0,
            // Parameter -1 from a lost connection or a drop, 0 from a leave.
            KIND_PLAYER_LEFT = 1,
            // The payload is the IAILogicCommand.
            KIND_AI_LOGIC_COMMAND = 2,
            KIND_GAME_START = 3,
            // Parameter 1 when the lag begins, 0 when it ends.
            KIND_LAG_STATE = 4,
            KIND_PAUSE = 5,
            // Parameter: signed speed steps.
            KIND_SPEED_CHANGE = 6,
            // The player named by the record; parameter non-zero when it begins.
            KIND_TIME_OUT = 7,
            KIND_ALIVE = 8,
        };

        CCommand() = default;
        CCommand(int kindOfRecord, IRefCount* command, int playerOfRecord, int parameterOfRecord)
            : kind(kindOfRecord), payload(command), player(playerOfRecord), parameter(parameterOfRecord) {}

        int kind = KIND_BLOCK_END;
        CRefPtr<IRefCount> payload;
        // A LogicID, -1 when none.
        int player = -1;
        int parameter = 0;
    };

protected:
    ~IMultiplayer() = default;
};
