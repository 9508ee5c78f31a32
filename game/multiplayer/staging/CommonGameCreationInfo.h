#pragma once
// What the host's and the clients' staging rooms share: the game, the player
// slots, the sides of the map, the transport and the queue of messages for
// the screens, with the rules both sides apply to them. The host and the
// client derive from it and add their own packets; each runs RefreshPings and
// SendKeepAlive every segment and, at the start, the host assigns the sides
// and LogicIDs, both scale the times and store the game in the global
// variables.
//
// Players on the Random side (the last side entry, or any index past the
// list) are placed on real sides at the start; CanStart is false while they
// would not fit, so the host never starts with a player left on Random, nor
// while a player is still receiving the map files.

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "game/multiplayer/ICommandsHistory.h"
#include "game/multiplayer/IGameCreation.h"
#include "game/multiplayer/IMultiplayerMessage.h"
#include "game/multiplayer/staging/GameCreationRecords.h"
// The map files' header publishes the quick map information with them.
#include "game/map/files/MapFiles.h"
#include "game/shell/IBaseTimer.h"
#include "outside/network/INetDriver.h"

class CCommonGameCreationInfo : public CTRefCount<IGameCreation> {
public:
    CCommonGameCreationInfo();
    ~CCommonGameCreationInfo() override;

    IMultiplayerMessage* GetNextMessage() override;
    bool CanStart() override;
    bool AllOnOneSide() override;
    bool FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) override;
    // The host's slot; a client answers with its own.
    bool GetOwnPlayer(SMultiplayerPlayerInfo* out) override;
    INetDriver* GetNetDriver() override { return pNetDriver; }

    // The joined player whose slot is bound to the peer; nothing when none
    // is. The chat names the sender of a line by it, and takes no line
    // without one.
    std::optional<SMultiplayerPlayerInfo> FindPlayerOfPeer(int peer) const;

    // Rebuilds the side list from the quick map information and lowers the
    // maximum players to the map's; returns the map's number of players.
    int BuildSides();
    // The host's placing of Random players and choice of map player slots,
    // drawn with the C runtime's rand(). Random players stay unplaced when no
    // real side has room; the two copies of a one-party map's side never give
    // one map player slot twice.
    void AssignSidesAndLogicIDs();
    // The game as the transceiver and the commands history read it at the
    // start; only joined slots are written.
    void StoreGlobals(int ourLogicID);
    // Asks the transport for the ping of each joined player at most once a
    // second and queues the changes for the screens.
    void RefreshPings();
    // Broadcasts the keep-alive packet every 200 ms.
    void SendKeepAlive();
    // Sends the map transfer's packets to their own receive queue.
    void RegisterTransferCodes();

    // The side's name; "Random" for an index outside the side list.
    std::string GetSideName(int side) const;

protected:
    void ClearContents() override;
    void QueueMessage(IMultiplayerMessage* message);
    // What SetOwnInfo changes on both sides: the ready flag, the next side
    // (round the side list) or the name; nothing for another `what`.
    void ChangeOwnInfo(SMultiplayerPlayerInfo* own, const SMultiplayerPlayerInfo& info, int what) const;
    // Packet 1 of the slot's player to every other machine.
    void BroadcastPlayer(int slot);
    // The player's record with the name of its side, for the screens.
    void QueuePlayerRefreshed(const SMultiplayerPlayerInfo& player);
    // The game timer's real time; false without a timer, when nothing is
    // timed.
    static bool ReadRealTime(Milliseconds* now);
    // A packet stream of the kind every packet travels in; null when the
    // program has no such class.
    static CRefPtr<IDataStream> NewPacket();
    // The next event of the transport's main queue, and its peer's "ip:port"
    // when `address` is given; false when none waits or there is no transport.
    bool ReceiveMainEvent(int* kind, int* peer, IDataStream* packet, std::string* address = nullptr);
    // The slot among the first MAX_PLAYER_SLOTS bound to the peer; -1 when
    // none is.
    int FindSlotOfPeer(int peer) const;
    // The side a slot starts on: Random, or index 2 (the Random entry of a
    // client that knows no map yet) while the side list is empty.
    int GetDefaultSide() const;
    // Starts the commands history's replay when one is loaded for this game,
    // and tells the mission so through "LoadCommandLineHistory"; the history
    // when it plays, else null.
    static ICommandsHistory* StartReplayPlayback();
    // The side index of the Random entry; every index from it on is Random.
    int GetRandomSide() const { return static_cast<int>(vSides.size()) - 1; }

    SMultiplayerGameInfo oGameInfo;
    // MAX_PLAYER_SLOTS slots and the client's template.
    std::vector<SMultiplayerPlayerInfo> vPlayers;
    std::list<CRefPtr<IMultiplayerMessage>> vMessages;
    CRefPtr<IMultiplayerMessage> pLastMessage;
    SQuickLoadMapInfo oQuickMapInfo;
    std::vector<SSideInfo> vSides;
    CRefPtr<INetDriver> pNetDriver;
    // Real time of the last keep-alive packet.
    Milliseconds nKeepAliveTime = 0;
    SMapTransferData oTransferData;
};
