// A connection that stops reading, over the loopback: what the driver queues
// to it is bounded, and the host goes on serving others.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int SEND_QUEUE_GAME_VERSION = 9;

// Connects a client of its own to the host; its peer id on the host, or -1.
int JoinClient(INetDriver* host, INetDriver* client) {
    CRefPtr<CNetAddress> address = new CNetAddress;
    address->Resolve("127.0.0.1", NET_GAME_PORT);
    if (!client->Init(SEND_QUEUE_GAME_VERSION, NET_GAME_PORT, true) || !client->Connect(address, nullptr))
        return -1;
    const std::vector<SEventSeen> joined = Collect({host, client}, host, 1);
    const std::vector<SEventSeen> welcomed = Collect({host, client}, client, 1);
    if (joined.size() != 1 || joined[0].kind != NET_EVENT_CONNECTED || welcomed.size() != 1)
        return -1;
    return joined[0].peer;
}

TEST(NetDriverSendQueueTest, AConnectionThatStopsReadingIsDroppedWithWhatItHadQueued) {
    CScopedEnvironment environment;
    environment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
    environment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(FreeUdpPort()));
    // Only the bound may lose the silent client within the test.
    environment.Set("OSTENVAL_NET_TIMEOUT", "120000");
    CRefPtr<INetDriver> host = new CNetDriver;
    ASSERT_TRUE(host->Init(SEND_QUEUE_GAME_VERSION, NET_GAME_PORT, false));
    ASSERT_TRUE(host->StartServer());
    host->StartAccepting();
    CRefPtr<INetDriver> silent = new CNetDriver;
    const int silentPeer = JoinClient(host, silent);
    ASSERT_GT(silentPeer, 0);

    // From here on the silent client is never serviced: it acknowledges
    // nothing, so everything sent to it stays queued on the host.
    CRefPtr<IDataStream> packet = MemoryStream(std::vector<uint8_t>(NET_MAX_PACKET_BYTES, 0x5A));
    const size_t most = NET_MAX_QUEUED_BYTES / NET_MAX_PACKET_BYTES + 2;
    size_t sent = 0;
    while (sent < most && host->Send(silentPeer, packet))
        ++sent;
    EXPECT_LT(sent, most);
    EXPECT_LE(sent * (NET_MAX_PACKET_BYTES + 1), NET_MAX_QUEUED_BYTES);
    const std::vector<SEventSeen> lost = Drain(host);
    EXPECT_TRUE(std::ranges::any_of(lost, [&](const SEventSeen& event) {
        return event.kind == NET_EVENT_DISCONNECTED && event.peer == silentPeer;
    }));
    EXPECT_FALSE(host->Send(silentPeer, packet));

    // Another client joins and is served.
    CRefPtr<INetDriver> proper = new CNetDriver;
    const int properPeer = JoinClient(host, proper);
    ASSERT_GT(properPeer, 0);
    ASSERT_TRUE(host->Send(properPeer, MemoryStream("hello")));
    const std::vector<SEventSeen> received = Collect({host, proper}, proper, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].packet, "hello");

    silent->Shutdown();
    proper->Shutdown();
    host->Shutdown();
}

}  // namespace
