#pragma once
// The browse driver of the online servers list (class 0x100D0005):
// RefreshServers asks the lobby for its title's games (opening the
// connection the first time), page after page, and the list that answers
// replaces the last one whole once its last page has come; the ping is the
// time from the request to that end. The lobby's answers are taken in when
// a pass starts (index 0), so a pass walks one list.

#include <chrono>
#include <cstdint>
#include <vector>

#include "outside/network/online/LobbyDriver.h"
#include "outside/network/online/LobbyGameEntry.h"

// The most games one list may hold; the rest are dropped.
constexpr size_t MAX_LOBBY_GAMES = 256;

class CLobbyBrowseDriver : public CLobbyDriver {
public:
    bool EnumerateServers(int index, INetAddress* address, int* flag, float* value,
                          SNetServerInfo* description) override;
    void RefreshServers() override;

protected:
    void Take(const SLobbyMessage& message) override;

private:
    void AskForPage(uint32_t cursor);

    std::vector<SLobbyGame> vGames;
    std::vector<SLobbyGame> vArriving;
    std::chrono::steady_clock::time_point oAsked;
    // Whether a request awaits the end of its list.
    bool bAsking = false;
    // The cursor of the last page asked for, and the games the list had
    // before that page: a lobby whose pages do not move on is not followed.
    uint32_t nCursor = 0;
    size_t nGamesBeforePage = 0;
    float fPing = 0.0f;
};
