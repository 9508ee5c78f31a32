// How long a real driver takes a peer to have been silent: ENet notes a peer
// heard only when an acknowledgement of its comes, so a connection whose
// first acknowledgements are lost on their way has not been heard at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "platform/enet/DatagramCommands.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/UdpRelay.h"

namespace {

constexpr int SILENCE_GAME_VERSION = 5;

// `datagram` without its acknowledgements; false when nothing else is left.
bool WithoutAcknowledgements(std::vector<uint8_t>* datagram) {
    const size_t header = DatagramHeaderBytes(datagram->data(), datagram->size());
    std::vector<uint8_t> kept(datagram->begin(), datagram->begin() + header);
    const bool whole = ForEachDatagramCommand(
        datagram->data(), datagram->size(), [&](const ENetProtocol& command, auto, auto) {
            if ((command.header.command & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_ACKNOWLEDGE)
                return;
            const auto* first = reinterpret_cast<const uint8_t*>(&command);
            kept.insert(kept.end(), first, first + CommandBytes(command));
        });
    if (!whole || kept.size() == header)
        return false;
    *datagram = std::move(kept);
    return true;
}

// The host's welcome comes before any acknowledgement of the client's: the
// client keeps the host, silent only since the connection began, and hears
// what it sends next.
TEST(NetDriverSilenceTest, AJoinWelcomedBeforeAnyAcknowledgementStays) {
    CScopedEnvironment environment;
    const int port = FreeUdpPort();
    ASSERT_NE(port, 0);
    environment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
    environment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(port));
    CRefPtr<INetDriver> host = new CNetDriver;
    ASSERT_TRUE(host->Init(SILENCE_GAME_VERSION, NET_GAME_PORT, false));
    ASSERT_TRUE(host->StartServer());
    host->StartAccepting();

    std::atomic<bool> losingAcknowledgements = true;
    CUdpRelay relay(static_cast<uint16_t>(port), nullptr, [&](std::vector<uint8_t>* datagram) {
        return !losingAcknowledgements || WithoutAcknowledgements(datagram);
    });
    ASSERT_NE(relay.Port(), 0);
    CRefPtr<INetDriver> client = new CNetDriver;
    ASSERT_TRUE(client->Init(SILENCE_GAME_VERSION, NET_GAME_PORT, true));
    CRefPtr<CNetAddress> address = new CNetAddress;
    address->Resolve("127.0.0.1", relay.Port());
    ASSERT_TRUE(client->Connect(address, MemoryStream("")));

    const std::vector<INetDriver*> drivers = {host.Get(), client.Get()};
    std::vector<SEventSeen> seen;
    int clientId = -1;
    const auto clientHas = [&](int kind) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const SEventSeen& event) { return event.kind == kind; });
    };
    const auto pumpUntil = [&](auto done) {
        return PumpUntil(drivers, [&] {
            for (const SEventSeen& event : Drain(host.Get()))
                clientId = event.kind == NET_EVENT_CONNECTED ? event.peer : clientId;
            for (SEventSeen& event : Drain(client.Get()))
                seen.push_back(std::move(event));
            return clientHas(NET_EVENT_DISCONNECTED) || done();
        });
    };
    ASSERT_TRUE(pumpUntil([&] { return clientHas(NET_EVENT_CONNECTED) && clientId != -1; }));
    losingAcknowledgements = false;

    ASSERT_TRUE(host->Send(clientId, MemoryStream("after the welcome")));
    ASSERT_TRUE(pumpUntil([&] { return clientHas(NET_EVENT_DIRECT_PACKET); }));
    EXPECT_FALSE(clientHas(NET_EVENT_DISCONNECTED)) << "the client kept its host";
    EXPECT_TRUE(client->IsActive());

    client->Shutdown();
    host->Shutdown();
}

}  // namespace
