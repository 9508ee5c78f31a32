#pragma once
// The servers list of LAN games: it browses with a game driver as a client,
// joins through that same driver, hosts on a game driver that announces the
// game itself, and gives every game a chat over the game's driver.

#include "game/multiplayer/servers/ServersList.h"

class CLanServersList : public CServersList {
public:
    CLanServersList();

    // The browse driver when there is one; otherwise a new client driver the
    // list does not keep.
    CRefPtr<INetDriver> GetOrCreateNetDriver(int port) override;
    void CreateChat(CRefPtr<IChat>* chat, INetDriver* driver) override { PlaceLanChat(chat, driver); }

protected:
    // A list that does not browse.
    struct SWithoutBrowsing {};
    explicit CLanServersList(SWithoutBrowsing /*unused*/) {}

    CRefPtr<INetDriver> NewAnnouncer(INetDriver* gameDriver) override { return gameDriver; }
};
