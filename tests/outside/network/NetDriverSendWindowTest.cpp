// A host's game packets to a client through a relay that keeps back the
// first of them for seconds, resends included, as a link that loses it time
// after time: everything arrives whole and in order, neither side cuts the
// other off, and what the client's ENet holds of the host's packets stays
// under both its bounds, in bytes and in commands, since the host streams no
// further behind the loss than its window, before a goodbye as ever.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "platform/enet/HeldCommands.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/FirstReliableKeptBack.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/UdpRelay.h"

namespace {

constexpr int WINDOW_GAME_VERSION = 11;
// Several of ENet's resends of the packet kept back.
constexpr auto WINDOW_KEEP_BACK = std::chrono::seconds(3);
// Guard of the whole stream's wait: only a hang reaches it.
constexpr auto WINDOW_WAIT_LIMIT = std::chrono::seconds(90);

struct SStreamCase {
    const char* name;
    size_t largePackets;
    size_t largeBytes;
    // Behind the large ones, as a room's keep-alives queue behind a map.
    size_t tinyPackets;
    // The host lets the client go once it has sent them all.
    bool letGo;
};

const SStreamCase STREAM_CASES[] = {
    // A map's chunks, several times what the client holds in bytes.
    {"map chunks", 440, 7200, 0, false},
    // Below what it holds in bytes, but more packets than it holds commands.
    {"keep-alives behind a stream", 6, 64 * 1024, 3 * ENET_HELD_COMMANDS, false},
    // What was sent before goes first, still within the window.
    {"map chunks, then a goodbye", 440, 7200, 0, true},
};

// Each packet's bytes differ from every other's.
std::string StreamPacket(size_t index, size_t bytes) {
    std::string packet(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i)
        packet[i] = static_cast<char>((index * 131 + i * 7 + i / 251) & 0xFF);
    return packet;
}

// The most that ENet has held of what a driver's peers sent it, seen after
// each of its polls.
struct SHeldMost {
    size_t bytes = 0;
    size_t commands = 0;

    void Look(const ENetHost& host) {
        for (size_t i = 0; i < host.peerCount; ++i) {
            bytes = std::max(bytes, host.peers[i].totalWaitingData);
            commands = std::max(commands, CountHeldCommands(host.peers[i], 4 * ENET_HELD_COMMANDS));
        }
    }
};

TEST(NetDriverSendWindowTest, AStreamBehindAPacketKeptBackForSecondsLandsWhole) {
    for (const SStreamCase& stream : STREAM_CASES) {
        SCOPED_TRACE(stream.name);
        CScopedEnvironment environment;
        const int port = FreeUdpPort();
        environment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        environment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(port));
        // Only what ENet holds may end a connection within the test.
        environment.Set("OSTENVAL_NET_TIMEOUT", "120000");
        CRefPtr<CNetDriver> host = new CNetDriver;
        ASSERT_TRUE(host->Init(WINDOW_GAME_VERSION, NET_GAME_PORT, false));
        ASSERT_TRUE(host->StartServer());
        host->StartAccepting();
        CFirstReliableKeptBack keptBack(NET_GAME_CHANNEL, WINDOW_KEEP_BACK);
        CUdpRelay relay(static_cast<uint16_t>(port), nullptr,
                        [&](std::vector<uint8_t>* datagram) { return keptBack.Pass(*datagram); });
        ASSERT_NE(relay.Port(), 0);
        CRefPtr<CNetDriver> client = new CNetDriver;
        CRefPtr<CNetAddress> address = new CNetAddress;
        address->Resolve("127.0.0.1", relay.Port());
        ASSERT_TRUE(client->Init(WINDOW_GAME_VERSION, NET_GAME_PORT, true));
        ASSERT_TRUE(client->Connect(address, nullptr));
        const std::vector<SEventSeen> joined = Collect({host, client}, host, 1);
        ASSERT_EQ(joined.size(), 1u);
        ASSERT_EQ(joined[0].kind, NET_EVENT_CONNECTED);
        ASSERT_EQ(Collect({host, client}, client, 1).size(), 1u);

        keptBack.Arm();
        std::vector<std::string> sent;
        for (size_t i = 0; i < stream.largePackets + stream.tinyPackets; ++i) {
            sent.push_back(StreamPacket(i, i < stream.largePackets ? stream.largeBytes : 2));
            ASSERT_TRUE(host->Send(joined[0].peer, MemoryStream(sent.back())));
        }
        if (stream.letGo)
            host->Disconnect(joined[0].peer);

        std::vector<std::string> received;
        bool letGo = false;
        std::vector<SEventSeen> others;
        SHeldMost held;
        const ENetHost& clientHost = *client->Host();
        const bool ended = PumpUntil(
            {host, client},
            [&] {
                for (SEventSeen& event : Drain(client)) {
                    if (event.kind == NET_EVENT_DIRECT_PACKET && !letGo)
                        received.push_back(std::move(event.packet));
                    else if (event.kind == NET_EVENT_DISCONNECTED && stream.letGo && !letGo)
                        letGo = true;
                    else
                        others.push_back(std::move(event));
                }
                for (SEventSeen& event : Drain(host))
                    others.push_back(std::move(event));
                held.Look(clientHost);
                return (received.size() >= sent.size() && letGo == stream.letGo) || !others.empty() ||
                       held.bytes >= clientHost.maximumWaitingData;
            },
            WINDOW_WAIT_LIMIT);
        EXPECT_TRUE(ended);
        EXPECT_GT(keptBack.KeptBack(), 0u);
        EXPECT_TRUE(others.empty()) << "no connection was cut off";
        EXPECT_EQ(letGo, stream.letGo);
        EXPECT_LT(held.bytes, clientHost.maximumWaitingData);
        EXPECT_LE(held.commands, ENET_HELD_COMMANDS);
        ASSERT_EQ(received.size(), sent.size());
        EXPECT_TRUE(received == sent) << "whole and in order";
        client->Shutdown();
        host->Shutdown();
    }
}

}  // namespace
