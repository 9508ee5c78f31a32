/*
 * Builds the server list in two buffers: Take appends entries to vArriving page by page, and the
 * last end message moves them into vGames, which EnumerateServers reads by index. Messages are
 * taken in only inside Service, so a refresh finishes only if the caller keeps starting passes at
 * index 0 or polling IsActive.
 */
#include "outside/network/online/LobbyBrowseDriver.h"

#include "outside/network/INetAddress.h"

bool CLobbyBrowseDriver::EnumerateServers(int index, INetAddress* address, int* flag, float* value,
                                          SNetServerInfo* description) {
    // A list that arrived mid-pass would replace the one the pass walks.
    if (index == 0)
        Service();
    if (index < 0 || static_cast<size_t>(index) >= vGames.size())
        return false;
    const SLobbyGame& game = vGames[static_cast<size_t>(index)];
    if (address)
        address->Resolve(game.host.c_str(), game.port);
    if (flag)
        *flag = 0;
    if (value)
        *value = fPing;
    if (description)
        *description = game.info;
    return true;
}

// bAsking stays set when the link dies mid-answer; the IsOpen test then lets the next call
// reconnect and start over.
void CLobbyBrowseDriver::RefreshServers() {
    // Asking again would cut the answer on its way short.
    if (bAsking && IsOpen())
        return;
    if (!Open()) {
        vGames.clear();
        return;
    }
    vArriving.clear();
    oAsked = std::chrono::steady_clock::now();
    bAsking = true;
    AskForPage(0);
}

void CLobbyBrowseDriver::AskForPage(uint32_t cursor) {
    nCursor = cursor;
    nGamesBeforePage = vArriving.size();
    SendToLobby({LOBBY_GAME_LIST, cursor, {}});
}

void CLobbyBrowseDriver::Take(const SLobbyMessage& message) {
    if (message.type == LOBBY_GAMES_END) {
        // Without a request of ours there is no time to measure the ping from.
        if (!bAsking)
            return;
        // With nCursor 40 and 20 games before the page, an end message numbered 60 is followed
        // only if a 21st game arrived; number 0 ends the list.
        const bool movedOn = message.number > nCursor && vArriving.size() > nGamesBeforePage;
        if (message.number != 0 && movedOn && vArriving.size() < MAX_LOBBY_GAMES) {
            AskForPage(message.number);
            return;
        }
        bAsking = false;
        vGames = std::move(vArriving);
        vArriving.clear();
        fPing = std::chrono::duration<float>(std::chrono::steady_clock::now() - oAsked).count();
        return;
    }
    SLobbyGame game;
    if (vArriving.size() < MAX_LOBBY_GAMES && ReadGameEntry(message, &game))
        vArriving.push_back(std::move(game));
}
