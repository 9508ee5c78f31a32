// What a stranger on the network can make a host of our transport hold, as
// the network driver makes it: packets begun and never finished, and
// connections from one address.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <memory>

#include "outside/network/NetDriver.h"
#include "outside/network/transport/EnetHost.h"
#include "tests/support/EnetStrangers.h"

namespace {

// As the driver makes its hosts: a game packet and its event kind.
constexpr size_t HOST_MAX_PACKET_BYTES = NET_MAX_PACKET_BYTES + 1;

class EnetHostBoundsTest : public testing::Test {
protected:
    void SetUp() override {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        pHost = CEnetHost::Create(&address, HOST_MAX_PACKET_BYTES, nullptr);
        ASSERT_TRUE(pHost);
        ASSERT_EQ(enet_socket_get_address(pHost->Get()->socket, &oAddress), 0);
    }

    // Takes every event, as the driver does at each look.
    void Service() {
        ENetEvent event;
        for (bool more = pHost->Poll(&event); more; more = pHost->NextEvent(&event))
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
    }

    // What ENet holds of the packets on their way in, every peer's.
    size_t Held() const {
        size_t held = 0;
        for (size_t i = 0; i < pHost->Get()->peerCount; ++i)
            held += pHost->Get()->peers[i].totalWaitingData;
        return held;
    }

    std::unique_ptr<CEnetHost> pHost;
    ENetAddress oAddress{};
};

// A peer that leaves one packet out and then begins many of the largest,
// a byte into each page, never finishing one, has the host hold a few of
// them at most.
TEST_F(EnetHostBoundsTest, PacketsBegunAndNeverFinishedAreHeldToAFew) {
    constexpr size_t BEGUN_PACKETS = 128;
    constexpr uint8_t GAME_CHANNEL = 0;
    CRawEnetPeer stranger(oAddress, 2, 0);
    ASSERT_TRUE(stranger.IsOpen());
    stranger.LeaveOut(GAME_CHANNEL);
    stranger.BeginUnfinished(GAME_CHANNEL, BEGUN_PACKETS, NET_MAX_PACKET_BYTES);
    ASSERT_TRUE(stranger.Flush([this] { Service(); }));
    const size_t held = Held();
    EXPECT_GE(held, NET_MAX_PACKET_BYTES) << "the host took the stranger's packets in";
    EXPECT_LE(held, ENET_HELD_PACKETS * HOST_MAX_PACKET_BYTES);
}

// One address gets no more than its share of the host's connections.
TEST_F(EnetHostBoundsTest, OneAddressHoldsNoMoreThanItsShareOfConnections) {
    const SAdmissions admissions =
        ConnectFromOneAddress(oAddress, CEnetHost::ADDRESS_PEERS + 1, [this] { Service(); });
    EXPECT_EQ(admissions.admitted, CEnetHost::ADDRESS_PEERS);
    EXPECT_EQ(admissions.refused, 1u);
}

}  // namespace
