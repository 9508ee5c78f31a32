#pragma once
// The servers list of the online service: it browses the lobby's game list
// through the online browse driver, joins over a new game driver each time,
// hosts on a game driver with an announcing driver beside it that keeps the
// lobby's description of the game current, and gives every game the lobby
// chat, bound to the game's driver.

#include "game/multiplayer/servers/ServersList.h"

class CGameSpyServersList : public CServersList {
public:
    // `browse` false makes a list that only connects by address.
    explicit CGameSpyServersList(bool browse = true);

    // Always a new client driver, not kept.
    CRefPtr<INetDriver> GetOrCreateNetDriver(int port) override;
    // Makes and connects the lobby chat when the slot is empty; the lobby
    // chat's game chat names the players of the room made last.
    void CreateChat(CRefPtr<IChat>* chat, INetDriver* driver) override;

protected:
    CRefPtr<INetDriver> NewAnnouncer(INetDriver* gameDriver) override;
};
