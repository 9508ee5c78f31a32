/*
 * Checks IsPeerAddress against a table of introduced addresses, each judged by its port, by
 * whether it is unicast and by how its network compares with the host's. A loopback host may
 * introduce loopback, private or public peers, a private host private or public ones, and a public
 * host public ones alone.
 */
#include <gtest/gtest.h>

#include "outside/network/NetSettings.h"
#include "outside/network/transport/PeerAddresses.h"
#include "tests/outside/network/NetTestSupport.h"

namespace {

// What the loopback cannot show: a newcomer is no nearer to the member than
// the host is, and its port is one of the game's peer ports.
TEST(PeerAddressesTest, AnIntroducedPeerIsUnicastOnAPeerPortAndNoNearerThanTheHost) {
    SNetSettings settings;
    settings.gamePort = 40000;
    struct SCase {
        const char* introduced;
        int port;
        const char* host;
        bool peer;
    };
    const SCase cases[] = {
        {"127.0.0.1", 40001, "127.0.0.1", true},
        {"192.168.1.20", 40001 + NET_PEER_PORTS - 1, "127.0.0.1", true},
        {"203.0.113.9", 40001, "127.0.0.1", true},
        {"10.0.0.7", 40002, "192.168.1.1", true},
        {"203.0.113.9", 40002, "192.168.1.1", true},
        {"127.0.0.1", 40002, "192.168.1.1", false},
        {"198.51.100.4", 40003, "203.0.113.1", true},
        {"127.0.0.1", 40003, "203.0.113.1", false},
        {"10.1.2.3", 40003, "203.0.113.1", false},
        {"172.16.0.1", 40003, "203.0.113.1", false},
        {"169.254.0.1", 40003, "203.0.113.1", false},
        {"172.32.0.1", 40003, "203.0.113.1", true},
        {"0.0.0.0", 40001, "127.0.0.1", false},
        {"224.0.0.1", 40001, "127.0.0.1", false},
        {"255.255.255.255", 40001, "127.0.0.1", false},
        {"127.0.0.1", 40000, "127.0.0.1", false},
        {"127.0.0.1", 40001 + NET_PEER_PORTS, "127.0.0.1", false},
        {"127.0.0.1", 53, "127.0.0.1", false},
    };
    for (const SCase& c : cases) {
        const ENetAddress introduced{Ipv4Address(c.introduced), static_cast<enet_uint16>(c.port)};
        const ENetAddress host{Ipv4Address(c.host), 40000};
        EXPECT_EQ(IsPeerAddress(introduced, host, settings), c.peer)
            << c.introduced << ":" << c.port << " from " << c.host;
    }
}

}  // namespace
