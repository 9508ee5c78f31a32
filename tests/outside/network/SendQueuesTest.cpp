// The transport's send queues over a real ENet pair on the loopback: a
// connection is handed no more than its window, in packets and in bytes,
// the largest packet going alone; the rest waits, in order, until the
// acknowledgements make room; what waits and what ENet holds are counted
// together, and ENet may free its packets after the queues and the
// connection have gone.

#include "outside/network/transport/SendQueues.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr enet_uint8 QUEUES_CHANNEL = 0;
// Guard of every wait: only a hang reaches it.
constexpr auto QUEUES_WAIT_LIMIT = std::chrono::seconds(30);

ENetPacket* SizedPacket(size_t bytes, uint8_t fill) {
    const std::vector<uint8_t> data(bytes, fill);
    return enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE);
}

// The packets ENet holds on their way to the peer, not yet acknowledged:
// how many, and their bytes.
struct SHanded {
    size_t packets = 0;
    size_t bytes = 0;
};

SHanded HandedToEnet(ENetPeer* peer) {
    std::set<const ENetPacket*> packets;
    SHanded handed;
    for (ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands}) {
        for (ENetListIterator at = enet_list_begin(list); at != enet_list_end(list);
             at = enet_list_next(at)) {
            const ENetPacket* packet = reinterpret_cast<const ENetOutgoingCommand*>(at)->packet;
            if (packet && packets.insert(packet).second) {
                ++handed.packets;
                handed.bytes += packet->dataLength;
            }
        }
    }
    return handed;
}

// Two ENet hosts on 127.0.0.1, the sender connected to the receiver; the
// receiver's packets are kept as they come.
class SendQueuesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(enet_initialize(), 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        pReceiver = enet_host_create(&address, 1, 1, 0, 0);
        pSender = enet_host_create(nullptr, 1, 1, 0, 0);
        ASSERT_NE(pReceiver, nullptr);
        ASSERT_NE(pSender, nullptr);
        enet_socket_get_address(pReceiver->socket, &address);
        pPeer = enet_host_connect(pSender, &address, 1, 0);
        ASSERT_NE(pPeer, nullptr);
        ASSERT_TRUE(
            Until([this] { return pPeer->state == ENET_PEER_STATE_CONNECTED && bReceiverConnected; }));
    }
    void TearDown() override {
        for (ENetHost* host : {pSender, pReceiver})
            if (host)
                enet_host_destroy(host);
    }

    // Services both hosts until `done`; false when the guard ran out.
    template <typename F>
    bool Until(F done) {
        const auto deadline = std::chrono::steady_clock::now() + QUEUES_WAIT_LIMIT;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            ENetEvent event;
            while (enet_host_service(pSender, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            while (enet_host_service(pReceiver, &event, 1) > 0) {
                bReceiverConnected = bReceiverConnected || event.type == ENET_EVENT_TYPE_CONNECT;
                if (event.type != ENET_EVENT_TYPE_RECEIVE)
                    continue;
                vReceived.push_back(static_cast<size_t>(event.packet->dataLength));
                enet_packet_destroy(event.packet);
            }
        }
        return true;
    }

    ENetHost* pReceiver = nullptr;
    ENetHost* pSender = nullptr;
    ENetPeer* pPeer = nullptr;
    bool bReceiverConnected = false;
    // The sizes of the packets received, in order.
    std::vector<size_t> vReceived;
};

TEST_F(SendQueuesTest, AConnectionIsHandedItsWindowAndTheRestAsAcknowledgementsCome) {
    CSendQueues queues(QUEUES_CHANNEL, SSendWindow{1000, 3});
    // The largest goes alone; then the bytes bound, then the packets bound
    // hold the rest back.
    const std::vector<size_t> sizes = {5000, 400, 400, 400, 10, 10, 10, 10, 10};
    size_t total = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        ASSERT_TRUE(queues.Send(pPeer, SizedPacket(sizes[i], static_cast<uint8_t>(i))));
        total += sizes[i];
    }
    EXPECT_EQ(queues.Queued(pPeer), total);
    EXPECT_EQ(HandedToEnet(pPeer).packets, 1u);
    EXPECT_FALSE(queues.HandOver()) << "nothing acknowledged yet";

    SHanded most;
    ASSERT_TRUE(Until([&] {
        queues.HandOver();
        const SHanded handed = HandedToEnet(pPeer);
        if (handed.bytes < sizes[0]) {
            most.packets = std::max(most.packets, handed.packets);
            most.bytes = std::max(most.bytes, handed.bytes);
        }
        return vReceived.size() == sizes.size() && queues.Queued(pPeer) == 0;
    }));
    EXPECT_EQ(vReceived, sizes);
    EXPECT_LE(most.packets, 3u);
    EXPECT_LE(most.bytes, 1000u);
    EXPECT_GE(most.bytes, 800u) << "the window is used";
}

TEST_F(SendQueuesTest, PacketsOutliveTheQueuesAndTheirConnection) {
    {
        CSendQueues queues(QUEUES_CHANNEL, SSendWindow{1 << 20, 4});
        for (uint8_t i = 0; i < 10; ++i)
            ASSERT_TRUE(queues.Send(pPeer, SizedPacket(100, i)));
        EXPECT_EQ(queues.Queued(pPeer), 1000u);
        queues.Drop(pPeer);
        EXPECT_EQ(queues.Queued(pPeer), 0u)
            << "what waited is gone, and the count with the connection's queue";
        for (uint8_t i = 0; i < 2; ++i)
            ASSERT_TRUE(queues.Send(pPeer, SizedPacket(100, i)));
    }
    // ENet frees the packets it was handed once the queues have gone: their
    // counts must outlive them, which AddressSanitizer checks here.
    enet_peer_reset(pPeer);
}

}  // namespace
