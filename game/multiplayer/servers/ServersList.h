#pragma once
// What the three servers lists share. Step runs one refresh pass over the
// browse driver: every server it reports is matched by address to a listed
// entry; a new one gets the next id and a changed one its new description,
// each queued to the screens as CServerInfoRefreshed. Every 2000 ms of the
// game timer's real time the sweep removes, with a CServerRemoved, the
// entries that no pass reported since the last sweep, so a vanished server
// leaves the list 2000 to 4000 ms after its last report. The variants say
// which transport a game uses and which chat goes with it.

#include <cstdint>
#include <deque>
#include <vector>

#include "game/multiplayer/IServersList.h"
#include "game/multiplayer/chat/LanChat.h"
#include "game/multiplayer/protocol/ServerEntry.h"

class CServersList : public CTRefCount<IServersList> {
public:
    ~CServersList() override;

    // Replaces the browse driver (a reference is taken; null for none) and
    // forgets every entry; ids start again at 0.
    void SetNetDriver(INetDriver* driver);

    CRefPtr<IGameCreation> CreateGame(const SMultiplayerGameInfo& game, const SQuickLoadMapInfo& map,
                                      CRefPtr<IChat>* chat) override;
    bool CanJoin(uint16_t serverID) override;
    bool NeedsPassword(uint16_t serverID) override;
    CRefPtr<IGameCreation> Join(uint16_t serverID, CRefPtr<IChat>* chat, bool hasPassword,
                                const std::string& password) override;
    CRefPtr<IGameCreation> Connect(INetAddress* address, CRefPtr<IChat>* chat, int port, bool hasPassword,
                                   const std::string& password) override;
    CRefPtr<IMultiplayerMessage> GetNextMessage() override;
    void Step() override;
    void Refresh() override;
    INetDriver* GetNetDriver() override { return nullptr; }

    // The listed entry of an id; null when none.
    SServerEntry* FindServer(uint16_t serverID);

protected:
    // A new driver of the class, initialised with the game version; null
    // when the program has no such class.
    static CRefPtr<INetDriver> NewNetDriver(int classID, int port, bool client);
    // The driver that announces a hosted game; the game's own on a LAN.
    virtual CRefPtr<INetDriver> NewAnnouncer(INetDriver* gameDriver) = 0;
    // A chat of the game's own over its driver, into the slot.
    void PlaceLanChat(CRefPtr<IChat>* chat, INetDriver* driver) const;
    // The players of the room the list made last; without one, nobody.
    FPlayerOfPeer PlayerOfPeer() const;

    CRefPtr<INetDriver> pBrowseDriver;

private:
    void RefreshPass();
    void AddServer(INetAddress* address, float ping, int flag, const SNetServerInfo& description);
    void Sweep();

    std::vector<SServerEntry> vEntries;
    uint16_t nNextServerID = 0;
    std::deque<CRefPtr<IMultiplayerMessage>> vMessages;
    uint32_t nLastSweep = 0;
    // Who sent a line of the game the list made last: its room's players.
    FPlayerOfPeer pPlayerOfPeer;
};
