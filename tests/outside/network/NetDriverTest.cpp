#include "outside/network/NetDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/network/NetAddress.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int VERSION = 3;

struct SEventSeen {
    int kind = -1;
    int peer = -1;
    std::string packet;
    bool operator==(const SEventSeen&) const = default;
};

std::vector<SEventSeen> Drain(CNetDriver* driver, int queue = -1) {
    std::vector<SEventSeen> events;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    char address[NET_ADDRESS_TEXT_SIZE];
    SEventSeen event;
    while (queue < 0 ? driver->ReceiveMain(&event.kind, &event.peer, address, stream)
                     : driver->Receive(&event.kind, &event.peer, address, stream, queue)) {
        event.packet = StreamText(stream);
        events.push_back(event);
    }
    return events;
}

CRefPtr<CNetAddress> Address(const char* host, int port) {
    CRefPtr<CNetAddress> address = new CNetAddress;
    address->Resolve(host, port);
    return address;
}

// A host on the game port and two clients connected to it, their
// connection events already taken.
struct SGame {
    CRefPtr<CNetDriver> pHost = new CNetDriver;
    CRefPtr<CNetDriver> pFirst = new CNetDriver;
    CRefPtr<CNetDriver> pSecond = new CNetDriver;

    SGame() {
        pHost->Init(VERSION, NET_GAME_PORT, false);
        pHost->StartServer();
        pHost->StartAccepting();
        for (CNetDriver* client : {pFirst.Get(), pSecond.Get()}) {
            client->Init(VERSION, NET_GAME_PORT, true);
            client->Connect(Address("localhost", NET_GAME_PORT), MemoryStream(""));
        }
        for (CNetDriver* driver : {pHost.Get(), pFirst.Get(), pSecond.Get()})
            for (const SEventSeen& event : Drain(driver))
                EXPECT_EQ(event.kind, NET_EVENT_CONNECTED);
    }
};

TEST(NetAddressTest, ResolvesThisMachinesNamesOnly) {
    struct SCase {
        const char* host;
        int port;
        bool resolved;
        const char* text;
    };
    const SCase cases[] = {
        {"localhost", 8889, true, "127.0.0.1:8889"},
        {"10.1.2.3", 9089, true, "10.1.2.3:9089"},
        {"no.such.host", 8889, false, ""},
        {"", 8889, false, ""},
        {"127.0.0.1", 0, false, ""},
        {"127.0.0.1", 70000, false, ""},
    };
    for (const SCase& c : cases) {
        CRefPtr<CNetAddress> address = Address("127.0.0.1", 1);
        EXPECT_EQ(address->Resolve(c.host, c.port), c.resolved) << c.host;
        EXPECT_STREQ(address->GetText(), c.text);
    }
    EXPECT_TRUE(Address("localhost", 5)->Equals(Address("127.0.0.1", 5)));
    EXPECT_FALSE(Address("localhost", 5)->Equals(Address("127.0.0.1", 6)));
}

TEST(NetDriverTest, EveryoneHearsABroadcastAndOnlyThePeerASend) {
    SGame game;
    CRefPtr<IDataStream> packet = MemoryStream(std::string("\x0c", 1));
    game.pFirst->Broadcast(packet);
    const std::vector<SEventSeen> hostHeard = Drain(game.pHost);
    const std::vector<SEventSeen> secondHeard = Drain(game.pSecond);
    ASSERT_EQ(hostHeard.size(), 1u);
    ASSERT_EQ(secondHeard.size(), 1u);
    EXPECT_EQ(hostHeard[0].kind, NET_EVENT_BROADCAST_PACKET);
    EXPECT_EQ(secondHeard[0].packet, std::string("\x0c", 1));
    EXPECT_TRUE(Drain(game.pFirst).empty());

    EXPECT_TRUE(game.pHost->Send(hostHeard[0].peer, MemoryStream("abc")));
    EXPECT_EQ(Drain(game.pFirst).size(), 1u);
    EXPECT_TRUE(Drain(game.pSecond).empty());
    EXPECT_FALSE(game.pHost->Send(999, MemoryStream("abc")));
}

TEST(NetDriverTest, RoutedCodesArriveOnTheirOwnQueue) {
    SGame game;
    game.pHost->RouteCodes(1, {29});
    game.pFirst->Broadcast(MemoryStream("\x1dhello"));
    game.pFirst->Broadcast(MemoryStream("\x0c"));
    const std::vector<SEventSeen> chat = Drain(game.pHost, 1);
    const std::vector<SEventSeen> main = Drain(game.pHost);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].packet, "\x1dhello");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].packet, "\x0c");
}

TEST(NetDriverTest, AConnectionToNoHostOrAnotherVersionFails) {
    CRefPtr<CNetDriver> host = new CNetDriver;
    host->Init(VERSION, NET_GAME_PORT, false);
    host->StartServer();
    host->StartAccepting();
    struct SCase {
        int version;
        int port;
        int error;
    };
    for (const SCase& c : {SCase{VERSION, NET_GAME_PORT + 1, NET_ERROR_NO_SERVER},
                           SCase{VERSION + 1, NET_GAME_PORT, NET_ERROR_WRONG_VERSION}}) {
        CRefPtr<CNetDriver> client = new CNetDriver;
        client->Init(c.version, NET_GAME_PORT, true);
        client->Connect(Address("localhost", c.port), MemoryStream(""));
        const std::vector<SEventSeen> events = Drain(client);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, NET_EVENT_CONNECT_FAILED);
        EXPECT_FALSE(client->IsActive());
        EXPECT_EQ(client->GetError(), c.error);
    }
    EXPECT_TRUE(Drain(host).empty());
}

TEST(NetDriverTest, ALostHostEndsItsClientsGame) {
    SGame game;
    game.pHost->Shutdown();
    for (CNetDriver* client : {game.pFirst.Get(), game.pSecond.Get()}) {
        const std::vector<SEventSeen> events = Drain(client);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, NET_EVENT_DISCONNECTED);
        EXPECT_FALSE(client->IsActive());
        EXPECT_EQ(client->GetError(), NET_ERROR_CONNECTION_LOST);
    }
    // The clients stay linked to each other until one of them leaves.
    game.pFirst->Broadcast(MemoryStream("x"));
    EXPECT_EQ(Drain(game.pSecond).size(), 1u);
}

TEST(NetDriverTest, ADisconnectedPeerHearsOfIt) {
    SGame game;
    game.pFirst->Broadcast(MemoryStream("x"));
    const int firstOnHost = Drain(game.pHost)[0].peer;
    Drain(game.pSecond);
    EXPECT_EQ(game.pHost->GetPing(firstOnHost), 0.0f);
    game.pHost->Disconnect(firstOnHost);
    EXPECT_EQ(game.pHost->GetPing(firstOnHost), -1.0f);
    const std::vector<SEventSeen> events = Drain(game.pFirst);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, NET_EVENT_DISCONNECTED);
    EXPECT_TRUE(Drain(game.pHost).empty());
}

TEST(NetDriverTest, BrowsersFindAnnouncedGames) {
    CRefPtr<CNetDriver> host = new CNetAnnounceDriver;
    host->Init(VERSION, NET_ONLINE_PORT, false);
    host->StartServer();
    SNetServerInfo info;
    info.gameName = L"Duel";
    info.maxPlayers = 4;
    host->SetServerInfo(info);
    CRefPtr<CNetDriver> browser = new CNetBrowseDriver;
    browser->Init(VERSION, NET_ONLINE_PORT, true);
    browser->RefreshServers();
    CRefPtr<CNetAddress> address = new CNetAddress;
    int flag = 1;
    float ping = -1.0f;
    SNetServerInfo found;
    ASSERT_TRUE(browser->EnumerateServers(0, address, &flag, &ping, &found));
    EXPECT_EQ(found.gameName, L"Duel");
    EXPECT_EQ(found.maxPlayers, 4);
    EXPECT_STREQ(address->GetText(), "127.0.0.1:9089");
    EXPECT_FALSE(browser->EnumerateServers(1, address, &flag, &ping, &found));
    host->Shutdown();
    browser->RefreshServers();
    EXPECT_FALSE(browser->EnumerateServers(0, address, &flag, &ping, &found));
}

}  // namespace
