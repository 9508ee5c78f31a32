#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/multiplayer/chat/GameSpyPeerChat.h"
#include "game/multiplayer/servers/GameSpyServersList.h"
#include "game/multiplayer/servers/InternetServersList.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "outside/network/online/LobbyAnnounceDriver.h"
#include "outside/network/online/LobbyBrowseDriver.h"
#include "tests/game/multiplayer/chat/ChatTestSupport.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"
#include "tests/game/multiplayer/servers/ListMessageTexts.h"
#include "tests/game/multiplayer/staging/StagingLoopbackSupport.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/support/RegistrySlot.h"

namespace {

constexpr const char* LOBBY_KEY = "Vb3Tn8";
// How often the browsing side asks again while it waits for a change.
constexpr auto REFRESH_INTERVAL = std::chrono::milliseconds(300);

// The network module's classes in the common factory, as its module puts them.
void AddNetworkClasses() {
    static CBasicObjectFactory network;
    static const bool added = (network.RegisterType<CNetDriver>(CLASS_ID_NET_DRIVER),
                               network.RegisterType<CNetAddress>(CLASS_ID_NET_ADDRESS),
                               network.RegisterType<CLobbyAnnounceDriver>(CLASS_ID_NET_ANNOUNCE_DRIVER),
                               network.RegisterType<CLobbyBrowseDriver>(CLASS_ID_NET_BROWSE_DRIVER),
                               GetKavioBinding().pSLS->AddFactory(&network), true);
    (void)added;
}

// A global variable set for the object's life.
class CGlobalVarOption {
public:
    CGlobalVarOption(const char* name, const char* value) : sName(name) { Vars()->SetVar(name, value); }
    ~CGlobalVarOption() { Vars()->RemoveVar(sName.c_str()); }
    CGlobalVarOption(const CGlobalVarOption&) = delete;
    CGlobalVarOption& operator=(const CGlobalVarOption&) = delete;

private:
    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }
    std::string sName;
};

// A hosted or joined game: its room and its chat slot.
struct SGame {
    CRefPtr<IGameCreation> room;
    CRefPtr<IChat> chat;
};

// Games hosted and joined through servers lists over the real transport, on
// one test port that stands for the game port on 127.0.0.1 and 127.0.0.2,
// in a data folder that holds the room map. The game timer's real time
// follows the steady clock.
class ServersListLoopbackTest : public testing::Test {
protected:
    ServersListLoopbackTest() : pTimer(InitedGameTimer()), oTimerSlot(SINGLETON_GAME_TIMER, pTimer.Get()) {}

    void SetUp() override {
        NPlayingTest::AddGameClasses();
        AddNetworkClasses();
        oMain.Use(oFolder);
        const std::optional<SQuickLoadMapInfo> quick = WriteRoomMap(oFolder);
        ASSERT_TRUE(quick.has_value());
        oQuick = *quick;
        const int port = FreeUdpPortOnAll({"127.0.0.1", "127.0.0.2"});
        ASSERT_NE(port, 0);
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(port));
        oEnvironment.Set("OSTENVAL_NET_BROWSE", "127.0.0.1,127.0.0.2");
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        pTimer->Update(1);
    }
    void TearDown() override {
        for (SGame& game : vGames) {
            if (!game.room)
                continue;
            game.room->Close();
            if (INetDriver* driver = game.room->GetNetDriver())
                driver->Shutdown();
        }
        vGames.clear();
        vLists.clear();
    }

    template <class TList>
    IServersList* MakeList() {
        vLists.push_back(new TList);
        return vLists.back();
    }
    // Hosts the room game under `name` with the transport bound to `bind`;
    // the chat slot holds `chat` before.
    SGame& Host(IServersList* list, const wchar_t* name, const char* bind, IChat* chat = nullptr) {
        oEnvironment.Set("OSTENVAL_NET_BIND", bind);
        SMultiplayerGameInfo game = RoomGame();
        game.gameName = name;
        SGame& hosted = vGames.emplace_back();
        hosted.chat = chat;
        hosted.room = list->CreateGame(game, oQuick, &hosted.chat);
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        return hosted;
    }

    // Every room's segment and every list's step, with the real time moved
    // on, until `done` holds or the time limit passes.
    template <class F>
    bool RunUntil(F done) {
        return PumpUntil({}, [&] {
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - oStart);
            pTimer->Update(1 + static_cast<uint32_t>(elapsed.count()));
            for (SGame& game : vGames) {
                if (!game.room)
                    continue;
                game.room->Segment();
                TakeMessageIDs(game.room);
                if (game.chat)
                    game.chat->Step();
            }
            for (IServersList* list : vLists)
                list->Step();
            return done();
        });
    }
    // Takes the list's messages, refreshing it now and then, until `done`
    // holds or the time limit passes.
    template <class F>
    bool WatchList(IServersList* list, F done) {
        auto refreshed = std::chrono::steady_clock::now();
        list->Refresh();
        return RunUntil([&] {
            for (const std::string& taken : TakeListTexts(list))
                vSeen.push_back(taken);
            if (std::chrono::steady_clock::now() - refreshed > REFRESH_INTERVAL) {
                refreshed = std::chrono::steady_clock::now();
                list->Refresh();
            }
            return done();
        });
    }
    bool SeeListText(IServersList* list, const std::string& text) {
        return WatchList(list, [&] { return std::ranges::find(vSeen, text) != vSeen.end(); });
    }
    // Joins `id` from the list; whether the room gave this machine a slot.
    bool JoinFromList(IServersList* list, uint16_t id, SGame** joined) {
        SGame& game = vGames.emplace_back();
        *joined = &game;
        if (!list->CanJoin(id))
            return false;
        game.room = list->Join(id, &game.chat, false, "");
        if (!game.room)
            return false;
        IGameCreation* room = game.room;
        return RunUntil([room] {
            SMultiplayerPlayerInfo own;
            return room->GetOwnPlayer(&own) && own.state == PLAYER_SLOT_JOINED;
        });
    }
    // Starts the test's lobby and points the online drivers at it.
    void UseLobby() {
        ASSERT_TRUE(oLobby.Start(LOBBY_KEY));
        oEnvironment.Set("OSTENVAL_LOBBY", oLobby.Address());
        oEnvironment.Set("OSTENVAL_LOBBY_KEY", LOBBY_KEY);
    }
    // Whether the host's room shows the player of that name.
    static bool HostShows(IGameCreation* host, const wchar_t* name) {
        SMultiplayerPlayerInfo player;
        return host->FindPlayerByName(name, &player) && player.state == PLAYER_SLOT_JOINED;
    }

    CScopedEnvironment oEnvironment;
    CDataFolder oFolder;
    CMainStorageSlot oMain;
    CPlayerNameOption oName{"Host"};
    CGlobalVarOption oTitle{"GameSpyGameName", "ostenval"};
    CRefPtr<CGameTimer> pTimer;
    CRegistrySlot oTimerSlot;
    const std::chrono::steady_clock::time_point oStart = std::chrono::steady_clock::now();
    // Started by the online test alone; it outlives the games' lobby chats.
    CLobbyServerProcess oLobby;
    SQuickLoadMapInfo oQuick;
    std::vector<CRefPtr<IServersList>> vLists;
    // Stable: joined games are added while others are held.
    std::deque<SGame> vGames;
    // Every list message taken so far.
    std::vector<std::string> vSeen;
};

// The id under which the texts list the game name; -1 when none.
int ListedID(const std::vector<std::string>& seen, const std::string& name) {
    for (const std::string& text : seen)
        if (text[0] == '+' && text.ends_with(" " + name))
            return std::stoi(text.substr(1));
    return -1;
}

TEST_F(ServersListLoopbackTest, LanHostsAreListedRemovedAndJoined) {
    SGame& evening = Host(MakeList<CLanServersList>(), L"Evening", "127.0.0.1");
    SGame& night = Host(MakeList<CLanServersList>(), L"Night", "127.0.0.2");
    ASSERT_TRUE(evening.room && night.room);
    EXPECT_NE(dynamic_cast<CLanChat*>(evening.chat.Get()), nullptr);
    IServersList* list = MakeList<CLanServersList>();
    ASSERT_TRUE(
        WatchList(list, [&] { return ListedID(vSeen, "Evening") >= 0 && ListedID(vSeen, "Night") >= 0; }));
    const int eveningID = ListedID(vSeen, "Evening");
    const int nightID = ListedID(vSeen, "Night");
    EXPECT_EQ(eveningID + nightID, 1);

    evening.room->Close();
    EXPECT_TRUE(SeeListText(list, "-" + std::to_string(eveningID)));
    EXPECT_EQ(std::ranges::count(vSeen, "-" + std::to_string(nightID)), 0);

    oName.Set("Tom");
    SGame* joined = nullptr;
    ASSERT_TRUE(JoinFromList(list, static_cast<uint16_t>(nightID), &joined));
    EXPECT_TRUE(RunUntil([&] { return HostShows(night.room, L"Tom"); }));
    EXPECT_NE(dynamic_cast<CLanChat*>(joined->chat.Get()), nullptr);
}

TEST_F(ServersListLoopbackTest, ConnectReachesTheHostOnTheGamePortWhateverPortIsNamed) {
    SGame& host = Host(MakeList<CLanServersList>(), L"Evening", "127.0.0.1");
    ASSERT_TRUE(host.room);
    IServersList* list = MakeList<CInternetServersList>();
    CRefPtr<INetAddress> address = new CNetAddress;
    ASSERT_TRUE(address->Resolve("127.0.0.1", 5555));
    oName.Set("Tom");
    SGame& joined = vGames.emplace_back();
    joined.room = list->Connect(address, &joined.chat, 5555, false, "");
    ASSERT_TRUE(joined.room);
    EXPECT_NE(dynamic_cast<CLanChat*>(joined.chat.Get()), nullptr);
    EXPECT_TRUE(RunUntil([&] { return HostShows(host.room, L"Tom"); }));

    // An address that never resolved names no host.
    CRefPtr<INetAddress> nowhere = new CNetAddress;
    SGame& failed = vGames.emplace_back();
    EXPECT_EQ(list->Connect(nowhere, &failed.chat, 5555, false, ""), nullptr);
    EXPECT_EQ(failed.chat, nullptr);
    vGames.pop_back();
}

TEST_F(ServersListLoopbackTest, AnOnlineGameIsAnnouncedFoundJoinedAndWithdrawn) {
    ASSERT_NO_FATAL_FAILURE(UseLobby());
    SGame& host = Host(MakeList<CGameSpyServersList>(), L"Evening", "127.0.0.1");
    ASSERT_TRUE(host.room);
    EXPECT_NE(dynamic_cast<CGameSpyPeerChat*>(host.chat.Get()), nullptr);
    IServersList* list = MakeList<CGameSpyServersList>();
    ASSERT_TRUE(WatchList(list, [&] { return ListedID(vSeen, "Evening") >= 0; }));
    const int id = ListedID(vSeen, "Evening");

    oName.Set("Tom");
    SGame* joined = nullptr;
    ASSERT_TRUE(JoinFromList(list, static_cast<uint16_t>(id), &joined));
    EXPECT_TRUE(RunUntil([&] { return HostShows(host.room, L"Tom"); }));
    EXPECT_NE(dynamic_cast<CGameSpyPeerChat*>(joined->chat.Get()), nullptr);

    host.room->Close();
    EXPECT_TRUE(SeeListText(list, "-" + std::to_string(id)));
}

TEST_F(ServersListLoopbackTest, TheLobbyChatAlreadyInTheSlotNamesTheSendersOfTheGamesLines) {
    ASSERT_NO_FATAL_FAILURE(UseLobby());
    CRefPtr<CInterfaceNotifications> screens = new CInterfaceNotifications;
    CRegistrySlot screensSlot(SINGLETON_INTERFACE_NOTIFICATIONS, screens.Get());
    // As the manager keeps it: made before the game, without the room's players.
    CRefPtr<IChat> lobbyChat = new CGameSpyPeerChat;
    SGame& host = Host(MakeList<CGameSpyServersList>(), L"Evening", "127.0.0.1", lobbyChat);
    ASSERT_TRUE(host.room);
    EXPECT_EQ(host.chat, lobbyChat);
    CRefPtr<INetAddress> address = new CNetAddress;
    ASSERT_TRUE(address->Resolve("127.0.0.1", NET_GAME_PORT));
    oName.Set("Tom");
    SGame& joined = vGames.emplace_back();
    joined.room = MakeList<CInternetServersList>()->Connect(address, &joined.chat, NET_GAME_PORT, false, "");
    ASSERT_TRUE(joined.room && joined.chat);
    ASSERT_TRUE(RunUntil([&] { return HostShows(host.room, L"Tom"); }));

    SMultiplayerPlayerInfo tom;
    ASSERT_TRUE(joined.room->GetOwnPlayer(&tom));
    joined.chat->SendToAll(L"hello", tom);
    const std::string line = "line 0," + Quoted("Tom") + "," + Quoted("hello");
    std::string shown;
    EXPECT_TRUE(RunUntil([&] {
        while (CRefPtr<IMultiplayerMessage> message = host.chat->GetNextMessage())
            message->Deliver();
        shown += TakeShown(screens) + " | ";
        return shown.find(line) != std::string::npos;
    })) << shown;
}

}  // namespace
