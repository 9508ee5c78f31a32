/*
 * Supplies the online variants of the steps CServersList leaves open: a browse driver kept by the
 * list, a new client driver for each join, and an announcer separate from the game driver. The
 * lobby chat is made once per slot and then rebound to each new room and driver.
 */
#include "game/multiplayer/servers/GameSpyServersList.h"

#include "game/multiplayer/chat/GameSpyPeerChat.h"
#include "game/multiplayer/staging/PlayerNames.h"

CGameSpyServersList::CGameSpyServersList(bool browse) {
    // Without a browse driver, Step and Refresh do nothing.
    if (browse)
        SetNetDriver(NewNetDriver(CLASS_ID_NET_BROWSE_DRIVER, NET_ONLINE_PORT, true));
}

CRefPtr<INetDriver> CGameSpyServersList::GetOrCreateNetDriver(int port) {
    return NewNetDriver(CLASS_ID_NET_DRIVER, port == -1 ? NET_GAME_PORT : port, true);
}

void CGameSpyServersList::CreateChat(CRefPtr<IChat>* chat, INetDriver* driver) {
    if (!*chat) {
        *chat = new CGameSpyPeerChat;
        (*chat)->Connect(GetOptionsPlayerName());
    }
    // The manager's lobby chat outlives the rooms: each game's chat must name
    // the players of its own room.
    if (auto* lobbyChat = dynamic_cast<CGameSpyPeerChat*>(chat->Get()))
        lobbyChat->SetPlayerOfPeer(PlayerOfPeer());
    (*chat)->SetNetDriver(driver);
}

CRefPtr<INetDriver> CGameSpyServersList::NewAnnouncer(INetDriver* /*gameDriver*/) {
    return NewNetDriver(CLASS_ID_NET_ANNOUNCE_DRIVER, NET_ONLINE_PORT, false);
}
