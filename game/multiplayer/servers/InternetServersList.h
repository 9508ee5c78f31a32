#pragma once
// The servers list of games reached by address over the Internet: a LAN list
// that finds no servers, so the player connects by address or hosts.

#include "game/multiplayer/servers/LanServersList.h"

class CInternetServersList : public CLanServersList {
public:
    CInternetServersList() : CLanServersList(SWithoutBrowsing{}) {}
};
