/*
 * Supplies the Internet servers list to the shared multiplayer flow.
 */
#include "game/multiplayer/games/InternetMultiplayer.h"

#include "game/multiplayer/servers/InternetServersList.h"

CRefPtr<IServersList> CInternetMultiplayer::CreateServersList() { return new CInternetServersList; }
