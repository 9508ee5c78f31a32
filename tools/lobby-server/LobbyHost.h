#pragma once
// The lobby's ENet host on 127.0.0.1, with what strangers may make ENet hold
// bounded: the connections one address may keep, and for each connection
// the packets ENet keeps on their way in, which the server never sees until
// they are whole, and what their fragments may claim of them.

#include <enet/enet.h>

#include <cstddef>

// The longest packet either side of the lobby takes.
constexpr size_t LOBBY_MAX_PACKET_BYTES = 64 * 1024;
// The connections the lobby takes at once.
constexpr size_t LOBBY_PEER_COUNT = 64;
// The connections one address keeps unless the administrator gives another
// number. The lobby listens on 127.0.0.1 alone, so every kit of the machine
// comes from the one address: a share of the lobby would lock the players
// out while a killed kit's connection waits for its time-out.
constexpr size_t LOBBY_ADDRESS_PEERS = LOBBY_PEER_COUNT;

// Binds 127.0.0.1:`port` (0: one the system chooses) for `peers`
// connections, `addressPeers` of them from one address at most; null when
// ENet or the socket fails.
ENetHost* CreateLobbyHost(int port, size_t peers, size_t addressPeers);
