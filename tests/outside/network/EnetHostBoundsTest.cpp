// What a stranger on the network can make a host of our transport hold, as
// the network driver makes it: packets begun and never finished, fragments
// claiming far more than their bytes, connections from one address, and
// floods while the host lets its peers go; that datagrams longer than ENet
// reads hold back no honest packet; and that honest packets of many
// fragments still come whole.

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "game/multiplayer/protocol/TransferPackets.h"
#include "outside/network/NetDriver.h"
#include "outside/network/transport/EnetHost.h"
#include "platform/enet/FragmentClaims.h"
#include "platform/enet/HeldCommands.h"
#include "tests/support/EnetStrangers.h"

namespace {

// As the driver makes its hosts: a game packet and its event kind.
constexpr size_t HOST_MAX_PACKET_BYTES = NET_MAX_PACKET_BYTES + 1;
// As the driver carries game packets.
constexpr uint8_t BOUNDS_GAME_CHANNEL = 0;
constexpr uint32_t BOUNDS_CHANNELS = 2;

class EnetHostBoundsTest : public testing::Test {
protected:
    void SetUp() override {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        pHost = CEnetHost::Create(&address, HOST_MAX_PACKET_BYTES, nullptr);
        ASSERT_TRUE(pHost);
        ASSERT_EQ(enet_socket_get_address(pHost->Get()->socket, &oAddress), 0);
    }

    // Takes every event, as the driver does at each look, and keeps the
    // length of each packet received.
    void Service() {
        ENetEvent event;
        for (bool more = pHost->Poll(&event); more; more = pHost->NextEvent(&event))
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                vReceived.push_back(event.packet->dataLength);
                enet_packet_destroy(event.packet);
            }
    }

    // The commands ENet holds on their way in, every peer's.
    size_t HeldCommands() const {
        size_t held = 0;
        for (size_t i = 0; i < pHost->Get()->peerCount; ++i)
            held += CountHeldCommands(pHost->Get()->peers[i], SIZE_MAX - 1);
        return held;
    }

    // What ENet holds of the packets on their way in, every peer's.
    size_t Held() const {
        size_t held = 0;
        for (size_t i = 0; i < pHost->Get()->peerCount; ++i)
            held += pHost->Get()->peers[i].totalWaitingData;
        return held;
    }

    // An ENet peer of the test's own, connected to the host.
    ENetPeer* ConnectHonestPeer(ENetHost* sender) {
        ENetPeer* peer = enet_host_connect(sender, &oAddress, BOUNDS_CHANNELS, 0);
        bool connected = false;
        const auto deadline = std::chrono::steady_clock::now() + ENET_STRANGER_WAIT_LIMIT;
        ENetEvent event;
        while (peer && !connected && std::chrono::steady_clock::now() < deadline) {
            Service();
            connected = enet_host_service(sender, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
        }
        return connected ? peer : nullptr;
    }

    std::unique_ptr<CEnetHost> pHost;
    ENetAddress oAddress{};
    std::vector<size_t> vReceived;
};

// A peer that leaves one packet out and then begins many of the largest,
// a byte into each page, never finishing one, has the host hold a few of
// them at most.
TEST_F(EnetHostBoundsTest, PacketsBegunAndNeverFinishedAreHeldToAFew) {
    constexpr size_t BEGUN_PACKETS = 128;
    CRawEnetPeer stranger(oAddress, BOUNDS_CHANNELS, 0);
    ASSERT_TRUE(stranger.IsOpen());
    stranger.LeaveOut(BOUNDS_GAME_CHANNEL);
    stranger.BeginUnfinished(BOUNDS_GAME_CHANNEL, BEGUN_PACKETS, NET_MAX_PACKET_BYTES);
    ASSERT_TRUE(stranger.Flush([this] { Service(); }));
    const size_t held = Held();
    EXPECT_GE(held, NET_MAX_PACKET_BYTES) << "the host took the stranger's packets in";
    EXPECT_LE(held, ENET_HELD_PACKETS * HOST_MAX_PACKET_BYTES);
}

// Packets begun behind one left out, their first fragment a byte, whose
// claims of fragments ENet would take at their word: those claiming more
// fragments than their bytes need are not held at all, not even as a
// command; those claiming what they need are.
TEST_F(EnetHostBoundsTest, FragmentsClaimingMoreThanTheirBytesNeedAreNotHeld) {
    constexpr size_t STARTS = 64;
    constexpr uint32_t TWO_FRAGMENTS = 2 * ENET_SMALLEST_FRAGMENT_BYTES;
    const struct {
        const char* name;
        uint32_t packetBytes;
        uint32_t fragments;
        size_t held;
    } claims[] = {
        {"a byte claiming all the fragments ENet takes", 1, ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT, 0},
        {"one fragment more than the bytes need", TWO_FRAGMENTS, 3, 0},
        {"no fragment at all", TWO_FRAGMENTS, 0, 0},
        {"what the bytes need", TWO_FRAGMENTS, 2, STARTS},
    };
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.name);
        const size_t before = HeldCommands();
        CRawEnetPeer stranger(oAddress, BOUNDS_CHANNELS, 0);
        ASSERT_TRUE(stranger.IsOpen());
        stranger.LeaveOut(BOUNDS_GAME_CHANNEL);
        stranger.BeginClaiming(BOUNDS_GAME_CHANNEL, STARTS, claim.packetBytes, claim.fragments);
        ASSERT_TRUE(stranger.Flush([this] { Service(); }));
        EXPECT_EQ(HeldCommands() - before, claim.held);
    }
}

// Packets cut as ENet's own senders cut them at the smallest MTU ENet
// agrees, the largest game packet and a map chunk's among them, come whole.
TEST_F(EnetHostBoundsTest, HonestPacketsOfManyFragmentsAtTheSmallestMtuComeWhole) {
    // What ENet's sender puts into each fragment at that MTU.
    constexpr size_t FRAGMENT_BYTES =
        ENET_PROTOCOL_MINIMUM_MTU - sizeof(ENetProtocolHeader) - sizeof(ENetProtocolSendFragment);
    // A map chunk's bytes, with room for its fields and its event kind.
    constexpr size_t MAP_CHUNK_BYTES = MAX_FILE_CHUNK + 64;
    const std::vector<size_t> sizes = {HOST_MAX_PACKET_BYTES, MAP_CHUNK_BYTES, FRAGMENT_BYTES + 1,
                                       2 * FRAGMENT_BYTES, 2 * FRAGMENT_BYTES + 1};
    ENetHost* sender = CreateSmallestMtuHost(1, BOUNDS_CHANNELS);
    ASSERT_NE(sender, nullptr);
    ENetPeer* peer = ConnectHonestPeer(sender);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->mtu, static_cast<enet_uint32>(ENET_PROTOCOL_MINIMUM_MTU));
    for (const size_t size : sizes) {
        const std::vector<uint8_t> bytes(size, 'h');
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        ASSERT_EQ(enet_peer_send(peer, BOUNDS_GAME_CHANNEL, packet), 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + ENET_STRANGER_WAIT_LIMIT;
    ENetEvent event;
    while (vReceived.size() < sizes.size() && std::chrono::steady_clock::now() < deadline) {
        Service();
        enet_host_service(sender, &event, 1);
    }
    enet_host_destroy(sender);
    EXPECT_EQ(vReceived, sizes);
}

// One address gets no more than its share of the host's connections.
TEST_F(EnetHostBoundsTest, OneAddressHoldsNoMoreThanItsShareOfConnections) {
    const SAdmissions admissions =
        ConnectFromOneAddress(oAddress, CEnetHost::ADDRESS_PEERS + 1, [this] { Service(); });
    EXPECT_EQ(admissions.admitted, CEnetHost::ADDRESS_PEERS);
    EXPECT_EQ(admissions.refused, 1u);
}

// Datagrams longer than ENet reads, each ending ENet's read of the socket
// with an error, between an honest peer's packets: one look takes every
// honest packet all the same.
TEST_F(EnetHostBoundsTest, DatagramsLongerThanEnetReadsHoldBackNoPacketBehindThem) {
    constexpr size_t HONEST_PACKETS = 4;
    constexpr size_t LONG_DATAGRAMS = 3;
    ENetHost* sender = enet_host_create(nullptr, 1, BOUNDS_CHANNELS, 0, 0);
    ASSERT_NE(sender, nullptr);
    ENetPeer* peer = ConnectHonestPeer(sender);
    ASSERT_NE(peer, nullptr);
    // The host's own connection event, which ends a read as any of ENet's
    // does, is taken before the packets.
    enet_host_flush(sender);
    Service();
    const int stranger = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(stranger, 0);
    sockaddr_in host{};
    host.sin_family = AF_INET;
    host.sin_addr.s_addr = oAddress.host;
    host.sin_port = htons(oAddress.port);
    const std::vector<uint8_t> tooLong(ENET_PROTOCOL_MAXIMUM_MTU + 1, 0x5A);
    std::vector<size_t> sent;
    for (size_t i = 0; i < HONEST_PACKETS; ++i) {
        sent.push_back(i + 1);
        const std::vector<uint8_t> bytes(sent.back(), 'h');
        ASSERT_EQ(enet_peer_send(peer, BOUNDS_GAME_CHANNEL,
                                 enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE)),
                  0);
        // On loopback a datagram is in the host's socket once it is sent.
        enet_host_flush(sender);
        for (size_t j = 0; j < LONG_DATAGRAMS; ++j)
            ASSERT_EQ(sendto(stranger, tooLong.data(), tooLong.size(), 0, reinterpret_cast<sockaddr*>(&host),
                             sizeof host),
                      static_cast<ssize_t>(tooLong.size()));
    }
    Service();
    close(stranger);
    enet_host_destroy(sender);
    EXPECT_EQ(vReceived, sent);
}

// A peer the host keeps while it lets its peers go, as one is kept until
// what waits for it has gone, is bounded as ever in what it has ENet hold:
// one that floods tiny packets behind a lost one is cut off, and the host
// is done at once.
TEST_F(EnetHostBoundsTest, APeerFloodingWhileTheHostLetsItsPeersGoIsCutOff) {
    CRawEnetPeer stranger(oAddress, BOUNDS_CHANNELS, 0);
    ASSERT_TRUE(stranger.IsOpen());
    ASSERT_TRUE(stranger.Flush([this] { Service(); }));
    QueueTinyFlood(stranger, BOUNDS_GAME_CHANNEL, TINY_FLOODS[0], 4 * ENET_HELD_COMMANDS);
    std::thread host([this] {
        pHost->LetPeersGo(
            ENET_STRANGER_WAIT_LIMIT, [](ENetPeer*) {}, [] {});
    });
    // The host reads on its own thread meanwhile.
    EXPECT_FALSE(stranger.Flush([] {}));
    host.join();
    EXPECT_TRUE(stranger.WasEnded());
}

}  // namespace
