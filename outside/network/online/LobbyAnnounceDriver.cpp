/*
 * Turns each description into a lobby message; without a link from StartServer, SendToLobby
 * quietly sends nothing.
 */
#include "outside/network/online/LobbyAnnounceDriver.h"

#include "outside/network/online/LobbyGameEntry.h"

bool CLobbyAnnounceDriver::StartServer() { return Open(); }

void CLobbyAnnounceDriver::SetServerInfo(const SNetServerInfo& info) {
    const std::optional<SLobbyMessage> announcement = MakeGameAnnouncement(info);
    SendToLobby(announcement ? *announcement : SLobbyMessage{LOBBY_GAME_DROP, 0, {}});
}

void CLobbyAnnounceDriver::Shutdown() {
    // Must precede the base Shutdown, which destroys the link.
    SendToLobby({LOBBY_GAME_DROP, 0, {}});
    CLobbyDriver::Shutdown();
}
