#pragma once
// A multiplayer game over the local network: servers found by browsing, a
// chat of each game's own over its transport.

#include "game/multiplayer/games/Multiplayer.h"

constexpr int CLASS_ID_LAN_MULTIPLAYER = 0x100100C8;

class CLanMultiplayer : public CMultiplayer {
public:
    CRefPtr<IServersList> CreateServersList() override;
};
