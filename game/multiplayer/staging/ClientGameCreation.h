#pragma once
// The staging room on a joining player's machine. It connects to the host,
// receives the game, checks the game data and the MOD, fetches the map files
// it lacks, takes the slot the host gives, keeps the other players and, at
// the host's start, builds the game that runs.
//
// The host's packets are taken only from the host's peer, the peer of the
// connection this machine made (the first one it reports). Another client's
// record binds the slot it names to that client's peer at first sight: later
// records of other peers cannot move the slot, a peer holds one slot, nobody
// but the host speaks for slot 0, and a shown player keeps his name. Nothing
// from the host ties a peer to a slot, so a client that names a free slot
// before its player shows himself is believed here; the host, which gave the
// slots, never is misled. Values the host gives are checked before they
// index anything. The password the player
// typed goes to the host alone, in the name request.

#include <string>

#include "game/multiplayer/protocol/StreamAccessor.h"
#include "game/multiplayer/staging/CommonGameCreationInfo.h"
#include "game/multiplayer/transfer/MapDownload.h"

class CClientGameCreation : public CCommonGameCreationInfo, public IMapDownloadOwner {
public:
    void Init(INetDriver* netDriver, bool passwordRequired, const std::string& password);

    void Close() override {}
    void Kick(int /*slot*/) override {}
    void SetOwnInfo(const SMultiplayerPlayerInfo* info, const int* what) override;
    void Segment() override;
    IGamePlaying* StartGame() override;
    bool GetOwnPlayer(SMultiplayerPlayerInfo* out) override;
    void SetSettings(const SGameSettings* /*settings*/) override {}
    void MapInfoLoaded() override { bMapInfoLoaded = true; }

    SMultiplayerGameInfo& GetDownloadGame() override { return oGameInfo; }
    void SetOwnProgress(int progress) override;
    bool LoadDownloadedMap() override;
    void QueueDownloadMessage(IMultiplayerMessage* message) override { QueueMessage(message); }
    void MapFilesReceived() override;

protected:
    void ClearContents() override;

private:
    void ReceivePackets();
    // The packet of the code that the event carried from the peer.
    void OnPacket(uint8_t code, int peer, CStreamAccessor& packet);
    void OnGameInfo(CStreamAccessor& packet);
    void OnSlotGiven(int peer, CStreamAccessor& packet);
    void OnNameGiven(CStreamAccessor& packet);
    void OnPlayerInfo(uint8_t code, int peer, CStreamAccessor& packet);
    // Packets 3 and 4.
    void OnPlayerRemoved(bool kicked, CStreamAccessor& packet);
    void OnStartData(CStreamAccessor& packet);
    // Whether the host's start place fits this map.
    bool IsValidStartPlace(int logicID, int side) const;
    // Queues the message and lets the transport go.
    void Fail(IMultiplayerMessage* message);

    std::string sPassword;
    // The host's peer; -1 until the connection is up.
    int nHostPeer = -1;
    int nOwnSlot = -1;
    bool bStopReceiving = false;
    bool bMapInfoLoaded = false;
    SMapDownload oDownload;
};
