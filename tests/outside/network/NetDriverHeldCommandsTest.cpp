// What a stranger who joined a serving driver's game can make its ENet hold
// with packets too short for ENet's count of bytes, behind one it left out:
// past the bound of commands it is lost as a silent peer is, and the game
// hears so; a burst as long as the bound behind a lost packet is kept and
// handed on whole once that packet comes.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "outside/network/NetDriver.h"
#include "platform/enet/HeldCommands.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/EnetStrangers.h"

namespace {

constexpr int HELD_GAME_VERSION = 7;
// As the driver carries game packets, and asks for connections.
constexpr uint8_t HELD_GAME_CHANNEL = 0;
constexpr uint32_t HELD_CHANNELS = 2;
// Far past the bound, and well within the sequence numbers ENet takes.
constexpr size_t FLOOD_PACKETS = 4 * ENET_HELD_COMMANDS;

class NetDriverHeldCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        const int port = FreeUdpPort();
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(port));
        ASSERT_TRUE(pHost->Init(HELD_GAME_VERSION, NET_GAME_PORT, false));
        ASSERT_TRUE(pHost->StartServer());
        pHost->StartAccepting();
        enet_address_set_host_ip(&oAddress, "127.0.0.1");
        oAddress.port = static_cast<enet_uint16>(port);
    }
    void TearDown() override { pHost->Shutdown(); }

    // Takes the host's events, as the game does at each frame.
    void Service() {
        for (SEventSeen& event : Drain(pHost))
            vEvents.push_back(std::move(event));
    }

    size_t Seen(int kind) const {
        return static_cast<size_t>(std::count_if(
            vEvents.begin(), vEvents.end(), [kind](const SEventSeen& event) { return event.kind == kind; }));
    }

    CScopedEnvironment oEnvironment;
    CRefPtr<INetDriver> pHost = new CNetDriver;
    ENetAddress oAddress{};
    std::vector<SEventSeen> vEvents;
};

TEST_F(NetDriverHeldCommandsTest, AStrangerHoldingTooManyTinyPacketsIsLost) {
    for (const STinyFlood& flood : TINY_FLOODS) {
        SCOPED_TRACE(flood.name);
        vEvents.clear();
        CRawEnetPeer stranger(oAddress, HELD_CHANNELS, HELD_GAME_VERSION);
        ASSERT_TRUE(stranger.IsOpen());
        QueueTinyFlood(stranger, HELD_GAME_CHANNEL, flood, FLOOD_PACKETS);
        stranger.Flush([this] { Service(); });
        EXPECT_TRUE(stranger.WasEnded());
        EXPECT_EQ(Seen(NET_EVENT_CONNECTED), 1u);
        EXPECT_EQ(Seen(NET_EVENT_DISCONNECTED), 1u) << "the game hears that the stranger is gone";
    }
}

TEST_F(NetDriverHeldCommandsTest, ABurstAsLongAsTheBoundBehindALostPacketIsTakenWhole) {
    const std::vector<uint8_t> packet = {NET_EVENT_BROADCAST_PACKET};
    CRawEnetPeer member(oAddress, HELD_CHANNELS, HELD_GAME_VERSION);
    ASSERT_TRUE(member.IsOpen());
    const uint16_t lost = member.LeaveOut(HELD_GAME_CHANNEL);
    for (size_t i = 0; i < ENET_HELD_COMMANDS; ++i)
        member.SendReliable(HELD_GAME_CHANNEL, packet);
    ASSERT_TRUE(member.Flush([this] { Service(); }));
    member.SendLeftOut(HELD_GAME_CHANNEL, lost, packet);
    ASSERT_TRUE(member.Flush([this] { Service(); }));
    EXPECT_TRUE(PumpUntil({pHost.Get()}, [this] {
        Service();
        return Seen(NET_EVENT_BROADCAST_PACKET) == ENET_HELD_COMMANDS + 1;
    }));
    EXPECT_EQ(Seen(NET_EVENT_DISCONNECTED), 0u);
}

}  // namespace
