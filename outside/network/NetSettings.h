#pragma once
// Where the stand-in's sockets go, read from the environment when a driver
// starts, so that tests and several games on one machine pick their own
// addresses while the game keeps asking for its fixed ports. The variables
// are listed in NetDriver.h.

#include <enet/enet.h>

#include <cstdint>
#include <vector>

// The ports that clients bind, right after the game port: the game's peer
// ports, the only ones a member connects to when the host introduces a
// newcomer.
constexpr int NET_PEER_PORTS = 32;

struct SNetSettings {
    // ENET_HOST_ANY when unset or not an IPv4 address.
    enet_uint32 bindHost = ENET_HOST_ANY;
    int gamePort = 8889;
    int onlinePort = 9089;
    // The hosts probed, their ports 0 where the text gave none.
    std::vector<ENetAddress> browse;
    enet_uint32 timeoutMs = 30000;

    // The real port for a port the game asks for: its two fixed ports are
    // mapped, any other is used as given.
    int MapPort(int port) const;
    // The game's peer ports, after the mapped game port; fewer near the top
    // of the port numbers.
    int FirstPeerPort() const { return gamePort + 1; }
    int LastPeerPort() const {
        return gamePort + NET_PEER_PORTS < 0xFFFF ? gamePort + NET_PEER_PORTS : 0xFFFF;
    }
    bool IsPeerPort(int port) const { return port >= FirstPeerPort() && port <= LastPeerPort(); }
};

// The environment's settings now; a malformed value keeps its default.
SNetSettings ReadNetSettings();
