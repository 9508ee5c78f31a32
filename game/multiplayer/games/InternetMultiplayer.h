#pragma once
// A multiplayer game over the Internet: nothing is browsed, a game is hosted
// or reached by address, with a chat of each game's own over its transport.

#include "game/multiplayer/games/Multiplayer.h"

constexpr int CLASS_ID_INTERNET_MULTIPLAYER = 0x100100CA;

class CInternetMultiplayer : public CMultiplayer {
public:
    CRefPtr<IServersList> CreateServersList() override;
};
