#pragma once
// The multiplayer manager, which holds the stage of a network game (servers
// list, staging room, game under way) and hands the game's records to the
// multi-player transceiver, which drains them from the game every frame.
// Once per frame its Segment drives the stage, hands the stage's messages to
// the interface screens and carries out the screens' commands.

#include <string>

#include "base/RefCount.h"

class IDataStream;
class INetDriver;
class IServersList;

// Where the manager stands.
enum MULTIPLAYER_STATE {
    MULTIPLAYER_STATE_SERVERS_LIST = 0,
    MULTIPLAYER_STATE_GAME_CREATION = 1,
    MULTIPLAYER_STATE_GAME_PLAYING = 2,
    MULTIPLAYER_STATE_NOT_STARTED = 3,
};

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

    // The online service's lobby connects; nothing for the other kinds.
    virtual void Init() = 0;
    virtual void Segment() = 0;
    // Drops the current stage and starts a fresh servers list.
    virtual void ResetToServersList() = 0;
    // The online service connects to the game at the address (port -1 for
    // the game port); false when it cannot. The other kinds answer true.
    virtual bool JoinGame(const char* address, int port, bool hasPassword, const char* password) = 0;
    virtual int GetState() = 0;
    // The running game's next record, or null; the game keeps its
    // reference until the next call.
    virtual CCommand* ReceiveGamePacket() = 0;
    // Only while a game is played.
    virtual void BroadcastGamePacket(IDataStream* stream) = 0;
    // `target` "All", "Allies" or a player's name; only while playing.
    virtual void SendChat(const std::wstring& target, const std::wstring& text) = 0;
    virtual int GetNumPlayers() = 0;
    virtual void SendPause() = 0;
    virtual void SendSpeed(int steps) = 0;
    virtual void DropPlayer(int logicID) = 0;
    virtual void SendTimeOut(bool on) = 0;
    virtual void SendAlive() = 0;
    // The game is dropped 5000 ms of real time later, whatever else happens.
    virtual void LeaveGame() = 0;
    // The current stage's transport, without a reference; null when none.
    virtual INetDriver* GetNetDriver() = 0;
    // A new servers list of the manager's kind.
    virtual CRefPtr<IServersList> CreateServersList() = 0;

protected:
    ~IMultiplayer() = default;
};
