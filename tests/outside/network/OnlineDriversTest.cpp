/*
 * Runs the announce and browse drivers against a lobby and checks what the browser ends up
 * listing. The fixture starts a lobby_server process for each test; two tests point the browser at
 * a scripted lobby instead, which sends a list only when told to, so that its timing is under
 * control. The drivers find their lobby and key through environment variables, so a test sets
 * these before it makes a driver. PumpUntil moves the drivers along while a test waits, and games
 * are told apart by their player count.
 */
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "outside/network/NetAddress.h"
#include "outside/network/online/LobbyAnnounceDriver.h"
#include "outside/network/online/LobbyBrowseDriver.h"
#include "outside/network/online/LobbyGameEntry.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/ScriptedLobby.h"

namespace {

constexpr const char* KEY = "Kq7Zp2";

struct SListed {
    std::string address;
    float ping = -1.0f;
    SNetServerInfo info;
};

// Walks the browser's list from index 0 until EnumerateServers reports no more; the number of
// games gathered so far is the next index.
std::vector<SListed> Listed(INetDriver* browser) {
    std::vector<SListed> games;
    CRefPtr<CNetAddress> address = new CNetAddress;
    SListed listed;
    // Neither start value passes the checks below, so a driver that leaves them unwritten for the
    // first game is noticed.
    int flag = -1;
    float ping = -1.0f;
    while (browser->EnumerateServers(static_cast<int>(games.size()), address, &flag, &ping, &listed.info)) {
        EXPECT_EQ(flag, 0);
        EXPECT_GE(ping, 0.0f);
        listed.address = address->GetText();
        listed.ping = ping;
        games.push_back(listed);
    }
    return games;
}

// Only the player count varies between games, which is how the tests recognise one in a list.
SNetServerInfo GameDescription(int players) {
    SNetServerInfo info;
    info.gameName = L"Evening";
    info.port = NET_GAME_PORT;
    info.mapName = L"Alpha";
    info.currentPlayers = players;
    info.maxPlayers = 4;
    info.state = 3;
    return info;
}

// The lobby's entry of a game of that many players.
SLobbyMessage GameEntry(int players) {
    // The description is taken from a real announcement, so a scripted entry has the same form as
    // one that a host sends.
    return {LOBBY_GAME_ENTRY, 7000, {"127.0.0.1", MakeGameAnnouncement(GameDescription(players))->fields[0]}};
}

// A list of games of those many players, then its end.
void Answer(CScriptedLobby& lobby, const std::vector<int>& players) {
    // For {1, 2} this sends two entries and the end; for {} the end alone, which is a complete,
    // empty list.
    for (const int count : players)
        lobby.Send(GameEntry(count));
    lobby.Send({LOBBY_GAMES_END, 0, {}});
}

// The players of the game the driver reports at `index`; -1 when none.
int PlayersAt(INetDriver* browser, int index) {
    SNetServerInfo info;
    int flag = 0;
    float ping = 0.0f;
    return browser->EnumerateServers(index, nullptr, &flag, &ping, &info) ? info.currentPlayers : -1;
}

// A lobby_server of the test's own, which the drivers made here reach.
class OnlineDriversTest : public testing::Test {
protected:
    void SetUp() override {
        // The lobby has to be running before its address can be handed to the drivers.
        ASSERT_TRUE(oLobby.Start(KEY));
        oEnvironment.Set("OSTENVAL_LOBBY", oLobby.Address());
        oEnvironment.Set("OSTENVAL_LOBBY_KEY", KEY);
    }
    void TearDown() override {
        // The drivers are shut down and released while the lobby still runs. One that a test has
        // already shut down gets a second Shutdown here.
        for (INetDriver* driver : DriverList(vDrivers))
            driver->Shutdown();
        vDrivers.clear();
        oLobby.End(SIGTERM);
    }

    // The raw pointer returned stays valid until TearDown, because vDrivers holds a reference.
    // Init is checked with EXPECT since ASSERT needs a function returning void.
    template <class TDriver>
    INetDriver* Make() {
        CRefPtr<INetDriver> driver = new TDriver;
        EXPECT_TRUE(driver->Init(1, NET_ONLINE_PORT, false));
        vDrivers.push_back(driver);
        return driver;
    }
    // What the browser lists once it holds `count` games. A refresh asked
    // while an answer is on its way is ignored, and that answer may predate
    // what the test just changed: the browser asks again until it lists them.
    std::vector<SListed> Browse(INetDriver* browser, size_t count) {
        // Pumps every driver of the test, not just the browser, so that the hosts' announcements
        // move on too. After a timeout the list is returned as it is, so callers that index into
        // it check its size first.
        EXPECT_TRUE(PumpUntil(DriverList(vDrivers),
                              [&] {
                                  browser->RefreshServers();
                                  return Listed(browser).size() == count;
                              }))
            << "waiting for " << count;
        return Listed(browser);
    }

    // A browser of `lobby` that asked once and holds the answer, games of
    // those many players; null when that did not come about.
    INetDriver* AnsweredBrowser(CScriptedLobby& lobby, const std::vector<int>& players) {
        if (lobby.Address().empty())
            return nullptr;
        oEnvironment.Set("OSTENVAL_LOBBY", lobby.Address());
        INetDriver* browser = Make<CLobbyBrowseDriver>();
        browser->RefreshServers();
        // The answer must wait for the request, since a list that was not asked for is ignored.
        // Just one request is made, so none is left open when the caller gets the browser.
        if (!PumpUntil({browser}, [&] { return lobby.ListRequests() == 1; }))
            return nullptr;
        Answer(lobby, players);
        // Needs at least one game in `players`: with none, a browser that has read nothing yet
        // would already meet the condition.
        const bool listed = PumpUntil({browser}, [&] { return Listed(browser).size() == players.size(); });
        return listed ? browser : nullptr;
    }

    CLobbyServerProcess oLobby;
    CScopedEnvironment oEnvironment;
    // Owns what Make created; the tests themselves hold plain pointers.
    std::vector<CRefPtr<INetDriver>> vDrivers;
};

TEST_F(OnlineDriversTest, AnAnnouncedGameIsListedKeptCurrentAndWithdrawn) {
    INetDriver* host = Make<CLobbyAnnounceDriver>();
    INetDriver* browser = Make<CLobbyBrowseDriver>();
    ASSERT_TRUE(host->StartServer());
    host->SetServerInfo(GameDescription(1));
    std::vector<SListed> games = Browse(browser, 1);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(games[0].address.starts_with("127.0.0.1:")) << games[0].address;
    // The port given to Init must not be the one that is listed.
    EXPECT_NE(games[0].address, "127.0.0.1:" + std::to_string(NET_ONLINE_PORT));
    EXPECT_EQ(games[0].info.gameName, L"Evening");
    EXPECT_EQ(games[0].info.currentPlayers, 1);

    host->SetServerInfo(GameDescription(3));
    // The list holds one game before and after the change, so Browse alone may return the old
    // entry; the outer wait repeats it until the new count shows.
    EXPECT_TRUE(PumpUntil(DriverList(vDrivers), [&] {
        const std::vector<SListed> now = Browse(browser, 1);
        return !now.empty() && now[0].info.currentPlayers == 3;
    }));
    EXPECT_TRUE(host->IsActive());

    host->Shutdown();
    EXPECT_TRUE(Browse(browser, 0).empty());
    EXPECT_FALSE(host->IsActive());
}

TEST_F(OnlineDriversTest, AHostWhoseConnectionEndsLeavesTheList) {
    INetDriver* browser = Make<CLobbyBrowseDriver>();
    SLobbyAddress address;
    ASSERT_TRUE(ReadLobbyAddress(&address));
    // A bare link plays the host, sending the title with the key and then the announcement, so
    // that the test controls how the connection ends.
    std::unique_ptr<CLobbyLink> host = CLobbyLink::Connect(address, NET_WAIT_LIMIT);
    ASSERT_NE(host, nullptr);
    host->Send({LOBBY_TITLE, 0, {"", KEY}});
    host->Send(*MakeGameAnnouncement(GameDescription(1)));
    EXPECT_EQ(Browse(browser, 1).size(), 1u);
    // Destroying the link is all the test does to end the game; it sends no withdrawal itself.
    host.reset();
    EXPECT_TRUE(Browse(browser, 0).empty());
}

// The lobby answers a page at a time: the browser asks for the next until
// the list is whole.
TEST_F(OnlineDriversTest, EveryPageOfALongListIsListed) {
    // Two full pages and one game on a third: with 10 to a page, 21 games.
    constexpr int GAMES = 2 * static_cast<int>(LOBBY_GAMES_PER_PAGE) + 1;
    std::vector<INetDriver*> hosts;
    for (int players = 1; players <= GAMES; ++players) {
        hosts.push_back(Make<CLobbyAnnounceDriver>());
        ASSERT_TRUE(hosts.back()->StartServer());
        hosts.back()->SetServerInfo(GameDescription(players));
    }
    std::vector<int> listed;
    for (const SListed& game : Browse(Make<CLobbyBrowseDriver>(), GAMES))
        listed.push_back(game.info.currentPlayers);
    // The order of the list is not part of the test. As each game has its own count from 1 to
    // GAMES, a missing or repeated one still shows after sorting.
    std::sort(listed.begin(), listed.end());
    std::vector<int> expected(GAMES);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(listed, expected);
}

TEST_F(OnlineDriversTest, AWrongKeyOrNoLobbyLeavesTheDriversWithoutAConnection) {
    struct SCase {
        const char* name;
        std::string lobby;
        std::string key;
        bool starts;
        int error;
    };
    // With a wrong key StartServer still succeeds and the connection is lost afterwards; with
    // nobody at the address it fails at once. The two are told apart by the error.
    const SCase cases[] = {
        {"wrong key", oLobby.Address(), "wrong", true, NET_ERROR_CONNECTION_LOST},
        {"no lobby", "127.0.0.1:" + std::to_string(FreeUdpPort()), KEY, false, NET_ERROR_NO_SERVER},
    };
    for (const SCase& test : cases) {
        oEnvironment.Set("OSTENVAL_LOBBY", test.lobby);
        oEnvironment.Set("OSTENVAL_LOBBY_KEY", test.key);
        INetDriver* host = Make<CLobbyAnnounceDriver>();
        INetDriver* browser = Make<CLobbyBrowseDriver>();
        EXPECT_EQ(host->StartServer(), test.starts) << test.name;
        // Made even where StartServer has failed: both calls must be harmless on a driver without
        // a connection.
        host->SetServerInfo(GameDescription(1));
        browser->RefreshServers();
        EXPECT_TRUE(PumpUntil({host, browser}, [&] { return !host->IsActive() && !browser->IsActive(); }))
            << test.name;
        EXPECT_EQ(host->GetError(), test.error) << test.name;
        EXPECT_EQ(browser->GetError(), test.error) << test.name;
    }
}

TEST_F(OnlineDriversTest, TheLobbyListsNoGameOfAWronglyKeyedHost) {
    INetDriver* keyed = Make<CLobbyAnnounceDriver>();
    ASSERT_TRUE(keyed->StartServer());
    keyed->SetServerInfo(GameDescription(2));
    // Set after the first host has started, so only the second one gets the wrong key.
    oEnvironment.Set("OSTENVAL_LOBBY_KEY", "wrong");
    INetDriver* wrong = Make<CLobbyAnnounceDriver>();
    ASSERT_TRUE(wrong->StartServer());
    wrong->SetServerInfo(GameDescription(1));
    // Waits for the refusal before browsing, so that the list is checked after the lobby has dealt
    // with the wrong host.
    EXPECT_TRUE(PumpUntil({wrong}, [&] { return !wrong->IsActive(); }));
    oEnvironment.Set("OSTENVAL_LOBBY_KEY", KEY);
    const std::vector<SListed> games = Browse(Make<CLobbyBrowseDriver>(), 1);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].info.currentPlayers, 2);
}

TEST_F(OnlineDriversTest, AListTheBrowserDidNotAskForChangesNothing) {
    CScriptedLobby lobby;
    INetDriver* browser = AnsweredBrowser(lobby, {1});
    ASSERT_NE(browser, nullptr);
    const float ping = Listed(browser)[0].ping;

    // An end with no entries: a browser that accepted it would now list nothing.
    Answer(lobby, {});
    // Without this wait the check could pass merely because the message had not been read yet.
    ASSERT_TRUE(PumpUntil({browser}, [&] { return lobby.AllRead(); }));
    const std::vector<SListed> games = Listed(browser);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].ping, ping);
}

TEST_F(OnlineDriversTest, APassWalksTheListItStartedOn) {
    CScriptedLobby lobby;
    INetDriver* browser = AnsweredBrowser(lobby, {1, 2});
    ASSERT_NE(browser, nullptr);
    // Leaves a second request open, so that the list sent below is one the browser will accept.
    browser->RefreshServers();
    ASSERT_TRUE(PumpUntil({browser}, [&] { return lobby.ListRequests() == 2; }));

    // Asking for index 0 starts a pass, here on the old list of two games.
    EXPECT_EQ(PlayersAt(browser, 0), 1);
    Answer(lobby, {3});
    // The rest of the pass, while the new list is on its way.
    for (const auto end = std::chrono::steady_clock::now() + NET_QUIET_PERIOD;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(1ms))
        ASSERT_EQ(PlayersAt(browser, 1), 2);
    // Index 0 must be asked first, as it starts the pass on the new list; that list has one game,
    // so index 1 then finds none.
    EXPECT_TRUE(PumpUntil({}, [&] { return PlayersAt(browser, 0) == 3 && PlayersAt(browser, 1) == -1; }));
}

}  // namespace
