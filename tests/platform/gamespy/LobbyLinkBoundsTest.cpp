// What a server can make the kit's link hold: one that sends more messages
// behind a lost one than any lobby of ours leaves waiting there is left, as
// a server sending what the kit cannot read is.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/enet/HeldCommands.h"
#include "platform/gamespy/LobbyLink.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tests/support/FirstReliableKeptBack.h"
#include "tests/support/UdpRelay.h"

namespace {

// Guard of the wait: only a link that never gives up reaches it.
constexpr auto LINK_BOUNDS_WAIT_LIMIT = std::chrono::seconds(30);
// Well past the bound, within what ENet's sender keeps in flight at once.
constexpr size_t FLOOD_MESSAGES = 2 * ENET_HELD_COMMANDS;

// Past the test's guard.
constexpr enet_uint32 SERVER_TIMEOUT_MS = 120'000;

// A plain ENet host standing for a lobby that, once a kit connects, sends
// it a flood of short lines, on a thread of its own.
class CFloodingServer {
public:
    explicit CFloodingServer(CFirstReliableKeptBack& keptBack) : oKeptBack(keptBack) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        pHost = enet_initialize() == 0 ? enet_host_create(&address, 1, 1, 0, 0) : nullptr;
        if (pHost && enet_socket_get_address(pHost->socket, &oAddress) == 0)
            oThread = std::thread([this] { Run(); });
    }
    ~CFloodingServer() {
        bStop = true;
        if (oThread.joinable())
            oThread.join();
        if (pHost)
            enet_host_destroy(pHost);
    }
    CFloodingServer(const CFloodingServer&) = delete;
    CFloodingServer& operator=(const CFloodingServer&) = delete;

    // 0 when the host could not start.
    uint16_t Port() const { return oThread.joinable() ? oAddress.port : 0; }

private:
    void Run() {
        const std::vector<uint8_t> line = WriteLobbyMessage({LOBBY_ROOM_TEXT, 0, {"host", "hi"}});
        ENetEvent event;
        while (!bStop) {
            if (enet_host_service(pHost, &event, 5) <= 0)
                continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            if (event.type != ENET_EVENT_TYPE_CONNECT)
                continue;
            // It never gives the kit up for the line it cannot deliver.
            enet_peer_timeout(event.peer, 0, SERVER_TIMEOUT_MS, SERVER_TIMEOUT_MS);
            oKeptBack.Arm();
            for (size_t i = 0; i < FLOOD_MESSAGES; ++i)
                enet_peer_send(event.peer, 0,
                               enet_packet_create(line.data(), line.size(), ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(pHost);
        }
    }

    CFirstReliableKeptBack& oKeptBack;
    ENetHost* pHost = nullptr;
    ENetAddress oAddress{};
    std::atomic<bool> bStop = false;
    std::thread oThread;
};

TEST(LobbyLinkBoundsTest, AServerHoldingTooManyMessagesBehindALostOneIsLeft) {
    // The first line never comes: every other waits behind it.
    CFirstReliableKeptBack keptBack(0, std::chrono::hours(1));
    CFloodingServer server(keptBack);
    ASSERT_NE(server.Port(), 0);
    CUdpRelay relay(server.Port(), nullptr,
                    [&](std::vector<uint8_t>* datagram) { return keptBack.Pass(*datagram); });
    ASSERT_NE(relay.Port(), 0);
    const std::unique_ptr<CLobbyLink> link =
        CLobbyLink::Connect({"127.0.0.1", relay.Port()}, LINK_BOUNDS_WAIT_LIMIT);
    ASSERT_TRUE(link);

    CLobbyLink::EReceived received = CLobbyLink::NOTHING;
    size_t messages = 0;
    const auto deadline = std::chrono::steady_clock::now() + LINK_BOUNDS_WAIT_LIMIT;
    while (received != CLobbyLink::CLOSED && std::chrono::steady_clock::now() < deadline) {
        SLobbyMessage message;
        received = link->Receive(&message, 5);
        messages += received == CLobbyLink::MESSAGE ? 1 : 0;
    }
    EXPECT_EQ(received, CLobbyLink::CLOSED);
    EXPECT_EQ(messages, 0u);
    EXPECT_GT(keptBack.KeptBack(), 0u);
}

}  // namespace
