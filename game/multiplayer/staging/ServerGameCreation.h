#pragma once
// The staging room on the hosting player's machine. It announces the game to
// the servers lists, gives each connecting client a slot (the host always
// holds slot 0), names it, keeps every slot's player, answers the clients'
// map requests and, at the start, fixes the sides and LogicIDs, tells every
// client and returns the game that runs.
//
// Clients are other people's machines: a packet is taken only from the peer
// the slot it names is bound to. A client joins in two steps: its name
// request, which carries the password it was given (checked here alone, the
// game information never carries it), then its player record, which cannot
// change the name it was given; a slot reaches the joined state only so. A
// client that has not asked for its name within NAME_REQUEST_TIME loses its
// slot, and only a client past the name request is sent the map files (a
// request that came before is answered once the name is given).
// After a few wrong passwords from one address, that address's name
// requests are refused unchecked for a while (base/FailureBackOff.h).

#include <chrono>
#include <string>
#include <vector>

#include "base/FailureBackOff.h"
#include "game/multiplayer/protocol/StreamAccessor.h"
#include "game/multiplayer/staging/CommonGameCreationInfo.h"
#include "game/multiplayer/transfer/MapTransferHost.h"

// How long a connected client may take to ask for its name, in ms of real
// time: a real client asks at once.
constexpr Milliseconds NAME_REQUEST_TIME = 5000;

class CServerGameCreation : public CCommonGameCreationInfo {
public:
    // `firstBackOff` is how long an address's name requests are first
    // refused after its wrong passwords.
    explicit CServerGameCreation(std::chrono::milliseconds firstBackOff = CFailureBackOff::FIRST_BACK_OFF)
        : oWrongPasswords(firstBackOff) {}

    // `announcer` publishes the game to the servers lists; on a LAN game it
    // is the transport itself. False, with neither driver started nor kept,
    // when the game's map does not load: a game is never offered on a map
    // its host cannot send.
    bool Init(INetDriver* netDriver, INetDriver* announcer, const SMultiplayerGameInfo& gameInfo,
              const SQuickLoadMapInfo& quickMapInfo);

    void Close() override;
    void Kick(int slot) override;
    void SetOwnInfo(const SMultiplayerPlayerInfo* info, const int* what) override;
    void Segment() override;
    IGamePlaying* StartGame() override;
    void SetSettings(const SGameSettings* settings) override;
    void MapInfoLoaded() override {}

    // The game as the servers lists show it, to the announcer.
    void UpdateAnnouncement();

protected:
    void ClearContents() override;

private:
    // False, after the failure is queued and both drivers let go, when the
    // transport or the announcer stopped working.
    bool CheckConnection();
    void ReceivePackets();
    void OnNewConnection(int peer);
    // Notes where the peer's slot, if it was given one, connected from.
    void NoteSlotHost(int peer, const std::string& address);
    void OnConnectionLost(int peer);
    void OnNameRequest(int peer, CStreamAccessor& packet);
    // Whether the password is the game's; false unchecked while the
    // address's wrong passwords hold it back.
    bool TakePassword(const std::string& host, const std::string& password);
    void OnPlayerAnnounce(int peer, CStreamAccessor& packet);
    // Frees the slot and tells the clients with packet 3 or 4; the peer's
    // connection is left as it is.
    void FreeSlot(int slot, bool kicked);
    void SendTo(int peer, IDataStream* packet);
    // Frees, and disconnects, the slots whose clients have not asked for
    // their names in NAME_REQUEST_TIME: a silent connection holds no slot.
    void FreeSilentSlots();
    // Whether the peer's map request is answered now: only a client past the
    // password check, and each slot once; a slot's client not yet past it is
    // noted, for SendWantedMap.
    bool TakeMapRequest(int peer);
    // Answers the slot's client's map request (with the next answer of
    // requests) when it asked before its name was given.
    void SendWantedMap(int slot);
    // Packet 10 to every client that has not joined: it stays out of the
    // game.
    void TurnAwayUnjoined();
    // The players of the replay that plays, when one does, take the joined
    // slots in order.
    void ApplyReplayPlayers();

    CRefPtr<INetDriver> pAnnouncer;
    bool bCanStart = false;
    // Per slot: its client's name request was taken (the password checked
    // and the name given).
    std::vector<bool> vNameGiven = std::vector<bool>(MAX_PLAYER_SLOTS, false);
    // Per slot: the real time its client connected, while it has not asked
    // for its name.
    std::vector<Milliseconds> vConnectTimes = std::vector<Milliseconds>(MAX_PLAYER_SLOTS, 0);
    // Per slot: its client was sent the map files.
    std::vector<bool> vMapSent = std::vector<bool>(MAX_PLAYER_SLOTS, false);
    // Per slot: its client asked for the map files before its name was given.
    std::vector<bool> vMapWanted = std::vector<bool>(MAX_PLAYER_SLOTS, false);
    // Per slot: the address its client connected from, without the port.
    std::vector<std::string> vSlotHosts = std::vector<std::string>(MAX_PLAYER_SLOTS);
    CFailureBackOff oWrongPasswords;
    // Makes the map package and answers the requests for it.
    CMapTransferHost oMapHost;
};
