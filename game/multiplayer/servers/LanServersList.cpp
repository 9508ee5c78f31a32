/*
 * Reuses the browse driver for joins; once CreateGame has dropped it, a join gets a new client
 * driver.
 */
#include "game/multiplayer/servers/LanServersList.h"

CLanServersList::CLanServersList() { SetNetDriver(NewNetDriver(CLASS_ID_NET_DRIVER, NET_GAME_PORT, true)); }

CRefPtr<INetDriver> CLanServersList::GetOrCreateNetDriver(int port) {
    if (pBrowseDriver)
        return pBrowseDriver;
    return NewNetDriver(CLASS_ID_NET_DRIVER, port == -1 ? NET_GAME_PORT : port, true);
}
