#include "outside/network/NetDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "outside/network/NetAddress.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/InProcessNetDriver.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int DRIVER_GAME_VERSION = 3;

CRefPtr<CNetAddress> Address(const char* host, int port) {
    CRefPtr<CNetAddress> address = new CNetAddress;
    address->Resolve(host, port);
    return address;
}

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

// The driver under test: the real one on this machine's loopback, or the
// in-process double that the callers' tests use in its place.
struct SDriverKind {
    const char* name;
    bool real;
};
const SDriverKind DRIVER_KINDS[] = {{"Enet", true}, {"InProcess", false}};

// One run of a case: makes its drivers, keeps them all serviced while it
// waits and ends them when it ends. The real driver gets ports of its own
// and a short time-out, so that a connection to nothing fails quickly.
class CNetRun {
public:
    explicit CNetRun(const SDriverKind& kind) : oKind(kind) {
        if (!kind.real)
            return;
        nGamePort = FreeUdpPort();
        nOnlinePort = FreeUdpPort();
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(nGamePort));
        oEnvironment.Set("OSTENVAL_NET_ONLINE_PORT", std::to_string(nOnlinePort));
        oEnvironment.Set("OSTENVAL_NET_BROWSE", "127.0.0.1");
        oEnvironment.Set("OSTENVAL_NET_TIMEOUT", "1000");
    }
    ~CNetRun() {
        for (INetDriver* driver : Drivers())
            driver->Shutdown();
    }

    bool IsReal() const { return oKind.real; }

    // A real driver probes `browsedPort` where a browsed address gives none.
    INetDriver* Make(int browsedPort = NET_GAME_PORT) {
        CRefPtr<INetDriver> driver;
        if (!oKind.real)
            driver = new CInProcessNetDriver;
        else
            driver = new CNetDriver(browsedPort);
        vDrivers.push_back(driver);
        return driver;
    }

    INetDriver* MakeHost(int port = NET_GAME_PORT) {
        INetDriver* host = Make();
        EXPECT_TRUE(host->Init(DRIVER_GAME_VERSION, port, false));
        EXPECT_TRUE(host->StartServer());
        host->StartAccepting();
        return host;
    }

    // A client that asks to join the game at `port`, its events not taken.
    INetDriver* MakeClient(int port = NET_GAME_PORT, int version = DRIVER_GAME_VERSION) {
        INetDriver* client = Make();
        EXPECT_TRUE(client->Init(version, NET_GAME_PORT, true));
        EXPECT_TRUE(client->Connect(Address("localhost", port), MemoryStream("")));
        return client;
    }

    std::vector<INetDriver*> Drivers() const { return DriverList(vDrivers); }
    std::vector<SEventSeen> Collect(INetDriver* driver, size_t count, int queue = -1) {
        return ::Collect(Drivers(), driver, count, queue);
    }
    // Lets what is on its way arrive; the double delivers at once.
    void Settle() {
        if (oKind.real)
            PumpFor(Drivers(), NET_QUIET_PERIOD);
    }
    // The real port that a fixed port stands for.
    int RealPort(int port) const {
        if (!oKind.real)
            return port;
        return port == NET_GAME_PORT ? nGamePort : port == NET_ONLINE_PORT ? nOnlinePort : port;
    }

private:
    SDriverKind oKind;
    CScopedEnvironment oEnvironment;
    int nGamePort = 0;
    int nOnlinePort = 0;
    std::vector<CRefPtr<INetDriver>> vDrivers;
};

// A host and two clients joined to it, every one of them linked to the two
// others and their connection events taken.
struct SGame {
    INetDriver* pHost;
    INetDriver* pFirst;
    INetDriver* pSecond;

    explicit SGame(CNetRun& run) {
        pHost = run.MakeHost();
        pFirst = run.MakeClient();
        ExpectConnections(run.Collect(pFirst, 1), 1);
        pSecond = run.MakeClient();
        ExpectConnections(run.Collect(pSecond, 2), 2);
        ExpectConnections(run.Collect(pHost, 2), 2);
        ExpectConnections(run.Collect(pFirst, 1), 1);
    }

    static void ExpectConnections(const std::vector<SEventSeen>& events, size_t count) {
        ASSERT_EQ(events.size(), count);
        for (const SEventSeen& event : events)
            EXPECT_EQ(event.kind, NET_EVENT_CONNECTED);
    }
};

void EveryoneHearsABroadcastAndOnlyThePeerASend(CNetRun& run) {
    SGame game(run);
    game.pFirst->Broadcast(MemoryStream(std::string("\x0c", 1)));
    const std::vector<SEventSeen> hostHeard = run.Collect(game.pHost, 1);
    const std::vector<SEventSeen> secondHeard = run.Collect(game.pSecond, 1);
    ASSERT_EQ(hostHeard.size(), 1u);
    ASSERT_EQ(secondHeard.size(), 1u);
    EXPECT_EQ(hostHeard[0].kind, NET_EVENT_BROADCAST_PACKET);
    EXPECT_EQ(secondHeard[0].kind, NET_EVENT_BROADCAST_PACKET);
    EXPECT_EQ(secondHeard[0].packet, std::string("\x0c", 1));
    run.Settle();
    EXPECT_TRUE(Drain(game.pFirst).empty());

    EXPECT_TRUE(game.pHost->Send(hostHeard[0].peer, MemoryStream("abc")));
    const std::vector<SEventSeen> firstHeard = run.Collect(game.pFirst, 1);
    ASSERT_EQ(firstHeard.size(), 1u);
    EXPECT_EQ(firstHeard[0].kind, NET_EVENT_DIRECT_PACKET);
    EXPECT_EQ(firstHeard[0].packet, "abc");
    run.Settle();
    EXPECT_TRUE(Drain(game.pSecond).empty());
    EXPECT_FALSE(game.pHost->Send(999, MemoryStream("abc")));
}

// A host, a member of its game, and a newcomer that the host has welcomed
// and introduced to the member: the member, left alone meanwhile, has not
// yet taken the introduction.
struct SIntroduced {
    INetDriver* pHost = nullptr;
    INetDriver* pMember = nullptr;
    INetDriver* pNewcomer = nullptr;

    void Make(CNetRun& run) {
        pHost = run.MakeHost();
        pMember = run.MakeClient();
        SGame::ExpectConnections(run.Collect(pMember, 1), 1);
        SGame::ExpectConnections(run.Collect(pHost, 1), 1);
        pNewcomer = run.MakeClient();
        SGame::ExpectConnections(Collect(HostAndNewcomer(), pHost, 1), 1);
        ASSERT_FALSE(Collect(HostAndNewcomer(), pNewcomer, 1).empty());
    }
    std::vector<INetDriver*> HostAndNewcomer() const { return {pHost, pNewcomer}; }
};

// A newcomer's packets wait until the members it was told of have connected
// to it: a member hears what it says before the host can answer it.
void ANewcomerSpeaksOnceTheMembersAreConnectedToIt(CNetRun& run) {
    SIntroduced game;
    ASSERT_NO_FATAL_FAILURE(game.Make(run));
    game.pNewcomer->Broadcast(MemoryStream("hello"));
    // The double links everyone at once.
    if (run.IsReal()) {
        PumpFor(game.HostAndNewcomer(), NET_QUIET_PERIOD);
        EXPECT_TRUE(Drain(game.pHost).empty());
    }
    const std::vector<SEventSeen> memberHeard = run.Collect(game.pMember, 2);
    ASSERT_EQ(memberHeard.size(), 2u);
    EXPECT_EQ(memberHeard[0].kind, NET_EVENT_CONNECTED);
    EXPECT_EQ(memberHeard[1].kind, NET_EVENT_BROADCAST_PACKET);
    EXPECT_EQ(memberHeard[1].peer, memberHeard[0].peer);
    EXPECT_EQ(memberHeard[1].packet, "hello");
    const std::vector<SEventSeen> hostHeard = run.Collect(game.pHost, 1);
    ASSERT_EQ(hostHeard.size(), 1u);
    EXPECT_EQ(hostHeard[0].packet, "hello");
}

// A member that leaves while the host introduces a newcomer to it never
// connects to the newcomer: once the host has seen it go, the newcomer
// waits for it no longer and speaks.
void ANewcomerDoesNotWaitForAMemberThatLeft(CNetRun& run) {
    // Far past the test's waits: only the host's word ends the newcomer's.
    CScopedEnvironment environment;
    environment.Set("OSTENVAL_NET_TIMEOUT", "600000");
    SIntroduced game;
    ASSERT_NO_FATAL_FAILURE(game.Make(run));
    // Gone before it took the host's introduction.
    game.pMember->Shutdown();
    game.pNewcomer->Broadcast(MemoryStream("hello"));
    const std::vector<SEventSeen> hostHeard = Collect(game.HostAndNewcomer(), game.pHost, 2);
    ASSERT_EQ(hostHeard.size(), 2u);
    EXPECT_EQ(hostHeard[0].kind, NET_EVENT_DISCONNECTED);
    EXPECT_EQ(hostHeard[1].kind, NET_EVENT_BROADCAST_PACKET);
    EXPECT_EQ(hostHeard[1].packet, "hello");
}

void PacketsArriveInTheOrderSent(CNetRun& run) {
    SGame game(run);
    constexpr int COUNT = 200;
    std::vector<std::string> sent;
    for (int i = 0; i < COUNT; ++i) {
        // Sizes that need ENet's fragments beside ones that fit a datagram.
        sent.push_back(std::to_string(i) + std::string(static_cast<size_t>(i % 7 == 0 ? 5000 : i), 'p'));
        game.pSecond->Broadcast(MemoryStream(sent.back()));
    }
    for (INetDriver* receiver : {game.pHost, game.pFirst}) {
        const std::vector<SEventSeen> heard = run.Collect(receiver, COUNT);
        ASSERT_EQ(heard.size(), sent.size());
        for (size_t i = 0; i < heard.size(); ++i)
            EXPECT_EQ(heard[i].packet, sent[i]) << i;
    }
}

void RoutedCodesArriveOnTheirOwnQueue(CNetRun& run) {
    SGame game(run);
    game.pHost->RouteCodes(1, {29});
    game.pFirst->Broadcast(MemoryStream("\x1dhello"));
    game.pFirst->Broadcast(MemoryStream("\x0c"));
    const std::vector<SEventSeen> main = run.Collect(game.pHost, 1);
    const std::vector<SEventSeen> chat = run.Collect(game.pHost, 1, 1);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].packet, "\x1dhello");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].packet, "\x0c");
    EXPECT_TRUE(Drain(game.pHost, 2).empty());
}

void AConnectionToNoHostOrAnotherVersionFails(CNetRun& run) {
    INetDriver* host = run.MakeHost();
    const int closedPort = FreeUdpPort();
    INetDriver* closed = run.Make();
    closed->Init(DRIVER_GAME_VERSION, closedPort, false);
    closed->StartServer();
    closed->StopAccepting();
    struct SCase {
        const char* name;
        int version;
        int port;
        int error;
    };
    const SCase cases[] = {
        {"no host", DRIVER_GAME_VERSION, FreeUdpPort(), NET_ERROR_NO_SERVER},
        {"another version", DRIVER_GAME_VERSION + 1, NET_GAME_PORT, NET_ERROR_WRONG_VERSION},
        {"a host not accepting", DRIVER_GAME_VERSION, closedPort, NET_ERROR_NO_SERVER},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        INetDriver* client = run.MakeClient(c.port, c.version);
        const std::vector<SEventSeen> events = run.Collect(client, 1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, NET_EVENT_CONNECT_FAILED);
        EXPECT_FALSE(client->IsActive());
        EXPECT_EQ(client->GetError(), c.error);
        client->Shutdown();
    }
    run.Settle();
    EXPECT_TRUE(Drain(host).empty());
    EXPECT_TRUE(Drain(closed).empty());
}

// What the host sent last before it left arrives before its leaving.
void ALostHostEndsItsClientsGame(CNetRun& run) {
    SGame game(run);
    game.pHost->Broadcast(MemoryStream("bye"));
    game.pHost->Shutdown();
    for (INetDriver* client : {game.pFirst, game.pSecond}) {
        std::vector<SEventSeen> events = run.Collect(client, 2);
        run.Settle();
        for (const SEventSeen& event : Drain(client))
            events.push_back(event);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].packet, "bye");
        EXPECT_EQ(events[1].kind, NET_EVENT_DISCONNECTED);
        EXPECT_FALSE(client->IsActive());
        EXPECT_EQ(client->GetError(), NET_ERROR_CONNECTION_LOST);
    }
    // The clients stay linked to each other until one of them leaves.
    game.pFirst->Broadcast(MemoryStream("x"));
    EXPECT_EQ(run.Collect(game.pSecond, 1).size(), 1u);
}

void ADisconnectedPeerHearsOfIt(CNetRun& run) {
    SGame game(run);
    game.pFirst->Broadcast(MemoryStream("x"));
    const std::vector<SEventSeen> hostHeard = run.Collect(game.pHost, 1);
    ASSERT_EQ(hostHeard.size(), 1u);
    ASSERT_EQ(run.Collect(game.pSecond, 1).size(), 1u);
    const int firstOnHost = hostHeard[0].peer;
    EXPECT_TRUE(game.pHost->Send(firstOnHost, MemoryStream("last")));
    game.pHost->Disconnect(firstOnHost);
    EXPECT_EQ(game.pHost->GetPing(firstOnHost), -1.0f);
    const std::vector<SEventSeen> events = run.Collect(game.pFirst, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].packet, "last");
    EXPECT_EQ(events[1].kind, NET_EVENT_DISCONNECTED);
    EXPECT_FALSE(game.pFirst->IsActive());
    run.Settle();
    EXPECT_TRUE(Drain(game.pHost).empty());
}

void PeerIdsAreNeverGivenAgain(CNetRun& run) {
    INetDriver* host = run.MakeHost();
    std::vector<int> seen;
    for (int round = 0; round < 3; ++round) {
        INetDriver* client = run.MakeClient();
        const std::vector<SEventSeen> joined = run.Collect(host, 1);
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_EQ(joined[0].kind, NET_EVENT_CONNECTED);
        EXPECT_GE(joined[0].peer, 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), joined[0].peer), 0) << joined[0].peer;
        seen.push_back(joined[0].peer);
        client->Shutdown();
        const std::vector<SEventSeen> left = run.Collect(host, 1);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].kind, NET_EVENT_DISCONNECTED);
        EXPECT_EQ(left[0].peer, joined[0].peer);
    }
}

void BrowsersFindAnnouncedGames(CNetRun& run) {
    INetDriver* host = run.Make(NET_ONLINE_PORT);
    host->Init(DRIVER_GAME_VERSION, NET_ONLINE_PORT, false);
    host->StartServer();
    SNetServerInfo info;
    info.gameName = L"Duel";
    info.maxPlayers = 4;
    host->SetServerInfo(info);
    INetDriver* browser = run.Make(NET_ONLINE_PORT);
    browser->Init(DRIVER_GAME_VERSION, NET_ONLINE_PORT, true);
    browser->RefreshServers();
    CRefPtr<CNetAddress> address = new CNetAddress;
    int flag = 1;
    float ping = -1.0f;
    SNetServerInfo found;
    ASSERT_TRUE(PumpUntil(run.Drivers(),
                          [&] { return browser->EnumerateServers(0, address, &flag, &ping, &found); }));
    EXPECT_EQ(found.gameName, L"Duel");
    EXPECT_EQ(found.maxPlayers, 4);
    // The double leaves the flag as it was.
    if (run.IsReal()) {
        EXPECT_EQ(flag, 0);
    }
    EXPECT_GE(ping, 0.0f);
    EXPECT_EQ(std::string(address->GetText()), "127.0.0.1:" + std::to_string(run.RealPort(NET_ONLINE_PORT)));
    run.Settle();
    EXPECT_FALSE(browser->EnumerateServers(1, address, &flag, &ping, &found));
    host->Shutdown();
    browser->RefreshServers();
    run.Settle();
    EXPECT_FALSE(browser->EnumerateServers(0, address, &flag, &ping, &found));
}

// The console's pause holds the game's packets and hands them out in order
// afterwards; its lag hands each out only once it is that old. The double
// only notes the requests.
void PauseHoldsPacketsAndLagDelaysThem(CNetRun& run) {
    SGame game(run);
    game.pHost->Pause();
    for (const char* packet : {"a", "b", "c"})
        game.pFirst->Broadcast(MemoryStream(packet));
    ASSERT_EQ(run.Collect(game.pSecond, 3).size(), 3u);
    run.Settle();
    EXPECT_TRUE(Drain(game.pHost).empty());
    game.pHost->Unpause();
    const std::vector<SEventSeen> released = run.Collect(game.pHost, 3);
    ASSERT_EQ(released.size(), 3u);
    EXPECT_EQ(released[0].packet + released[1].packet + released[2].packet, "abc");

    constexpr auto LAG = 400ms;
    game.pHost->SetLag(static_cast<int>(LAG.count()));
    const auto sent = std::chrono::steady_clock::now();
    game.pFirst->Broadcast(MemoryStream("late"));
    ASSERT_EQ(run.Collect(game.pHost, 1).size(), 1u);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, LAG);
    game.pHost->SetLag(0);
}

struct SCase {
    const char* name;
    void (*run)(CNetRun& run);
    // False where the double only notes what the case checks.
    bool inProcess;
};
const SCase CASES[] = {
    {"EveryoneHearsABroadcastAndOnlyThePeerASend", EveryoneHearsABroadcastAndOnlyThePeerASend, true},
    {"ANewcomerSpeaksOnceTheMembersAreConnectedToIt", ANewcomerSpeaksOnceTheMembersAreConnectedToIt, true},
    {"ANewcomerDoesNotWaitForAMemberThatLeft", ANewcomerDoesNotWaitForAMemberThatLeft, true},
    {"PacketsArriveInTheOrderSent", PacketsArriveInTheOrderSent, true},
    {"RoutedCodesArriveOnTheirOwnQueue", RoutedCodesArriveOnTheirOwnQueue, true},
    {"AConnectionToNoHostOrAnotherVersionFails", AConnectionToNoHostOrAnotherVersionFails, true},
    {"ALostHostEndsItsClientsGame", ALostHostEndsItsClientsGame, true},
    {"ADisconnectedPeerHearsOfIt", ADisconnectedPeerHearsOfIt, true},
    {"PeerIdsAreNeverGivenAgain", PeerIdsAreNeverGivenAgain, true},
    {"BrowsersFindAnnouncedGames", BrowsersFindAnnouncedGames, true},
    {"PauseHoldsPacketsAndLagDelaysThem", PauseHoldsPacketsAndLagDelaysThem, false},
};

class NetDriverTest : public testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(NetDriverTest, Behaves) {
    const SCase& c = CASES[std::get<0>(GetParam())];
    const SDriverKind& kind = DRIVER_KINDS[std::get<1>(GetParam())];
    if (!kind.real && !c.inProcess)
        GTEST_SKIP() << "the double only notes this";
    CNetRun run(kind);
    c.run(run);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetDriverTest,
                         testing::Combine(testing::Range<size_t>(0, std::size(CASES)),
                                          testing::Range<size_t>(0, std::size(DRIVER_KINDS))),
                         [](const testing::TestParamInfo<NetDriverTest::ParamType>& info) {
                             return std::string(CASES[std::get<0>(info.param)].name) + "_" +
                                    DRIVER_KINDS[std::get<1>(info.param)].name;
                         });

}  // namespace
