#include "tools/lobby-server/LobbyHost.h"

#include "platform/enet/FragmentClaims.h"

namespace {

// ENet counts a packet it receives whole from its first fragment until the
// server takes it, and refuses to start another once a connection's count
// reaches its bound. What a kit sends behind a loss is bounded by its
// allowance (a burst of 48 KiB, then a trickle until its link gives the
// server up, a few seconds unacknowledged), and the server takes every
// packet as soon as it is whole, so a few of the longest leave a kit room to
// spare, while a connection that starts packets it never finishes is
// stopped there instead of at 32 MiB.
constexpr size_t WAITING_PACKETS = 4;

}  // namespace

ENetHost* CreateLobbyHost(int port, size_t peers, size_t addressPeers) {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    ENetHost* host = enet_initialize() == 0 ? enet_host_create(&address, peers, 1, 0, 0) : nullptr;
    if (!host)
        return nullptr;
    host->maximumPacketSize = LOBBY_MAX_PACKET_BYTES;
    host->maximumWaitingData = WAITING_PACKETS * LOBBY_MAX_PACKET_BYTES;
    host->duplicatePeers = addressPeers;
    host->intercept = &DropOverclaimingFragments;
    return host;
}
