/*
 * Supplies the local-network servers list to the shared multiplayer flow.
 */
#include "game/multiplayer/games/LanMultiplayer.h"

#include "game/multiplayer/servers/LanServersList.h"

CRefPtr<IServersList> CLanMultiplayer::CreateServersList() { return new CLanServersList; }
