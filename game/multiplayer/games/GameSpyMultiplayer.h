#pragma once
// A multiplayer game found through the online lobby. The lobby chat is made
// and connected at Init and kept across every stage; a game's chat is the
// lobby chat's own over the game's transport.

#include "game/multiplayer/games/Multiplayer.h"

constexpr int CLASS_ID_GAMESPY_MULTIPLAYER = 0x100100C9;

class CGameSpyMultiplayer : public CMultiplayer {
public:
    void Init() override;
    void ResetToServersList() override;
    // Connects to a game named on the command line, without the lobby's list.
    bool JoinGame(const char* address, int port, bool hasPassword, const char* password) override;
    CRefPtr<IServersList> CreateServersList() override;
};
