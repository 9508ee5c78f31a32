/*
 * Takes an online-lobby game through its stages: Init makes the lobby chat, ResetToServersList
 * drops a held game and goes back to a new list, and JoinGame skips the list and goes straight to
 * game creation. Init comes first, as the only one of the three that makes the lobby chat.
 */
#include "game/multiplayer/games/GameSpyMultiplayer.h"

#include "base/KavioBinding.h"
#include "game/multiplayer/chat/GameSpyPeerChat.h"
#include "game/multiplayer/servers/GameSpyServersList.h"
#include "game/multiplayer/staging/PlayerNames.h"
#include "outside/network/INetAddress.h"
#include "outside/network/INetDriver.h"

void CGameSpyMultiplayer::Init() {
    pChat = new CGameSpyPeerChat;
    pChat->Connect(GetOptionsPlayerName());
    pChat->SetPresence(CHAT_PRESENCE_IN_SERVERS_LIST);
    nState = MULTIPLAYER_STATE_NOT_STARTED;
}

void CGameSpyMultiplayer::ResetToServersList() {
    nState = MULTIPLAYER_STATE_SERVERS_LIST;
    // A reset from outside can come while a game is held: it goes too, or
    // its transport would stay open and its records keep coming.
    pGameCreation = nullptr;
    pGamePlaying = nullptr;
    nLeaveDeadline = 0;
    bInLobbyChat = false;
    pServersList = CreateServersList();
    if (pChat)
        pChat->DropGameChat();
    SetPresence(CHAT_PRESENCE_IN_SERVERS_LIST);
}

bool CGameSpyMultiplayer::JoinGame(const char* address, int port, bool hasPassword, const char* password) {
    // This list serves only to make the connection and is released on return; it does not become
    // pServersList.
    CRefPtr<IServersList> list = new CGameSpyServersList(false);
    CRefPtr<INetAddress> host = CreateCommonObject<INetAddress>(CLASS_ID_NET_ADDRESS);
    // A port of -1 stands for none given and becomes the standard game port.
    const int hostPort = port == -1 ? NET_GAME_PORT : port;
    if (!host || address == nullptr || !host->Resolve(address, hostPort))
        return false;
    CRefPtr<IChat> chat;
    CRefPtr<IGameCreation> gameCreation =
        list->Connect(host, &chat, hostPort, hasPassword, password != nullptr ? password : "");
    // The results are still in locals here, so a failed join leaves the chat, the state and a held
    // game as they were.
    if (!gameCreation)
        return false;
    // The senders are unbound while pChat is still the old chat, and bound again once the new chat
    // and game are in place.
    UnbindChatSenders();
    pGameCreation = gameCreation;
    pChat = chat;
    nState = MULTIPLAYER_STATE_GAME_CREATION;
    BindChatSenders();
    return true;
}

CRefPtr<IServersList> CGameSpyMultiplayer::CreateServersList() { return new CGameSpyServersList; }
