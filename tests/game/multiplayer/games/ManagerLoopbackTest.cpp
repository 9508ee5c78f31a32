#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/multiplayer/games/GameSpyMultiplayer.h"
#include "game/multiplayer/games/LanMultiplayer.h"
#include "tests/game/multiplayer/games/ManagerLoopbackSupport.h"

namespace {

// A join, a ready and the host's next start, under the sanitizers.
constexpr auto PLAYING_LIMIT = std::chrono::milliseconds(20000);
// The console's chat channel, where the game's chat lines are shown.
constexpr int CHAT_CHANNEL = 4;

// The screens' command, then frames until the manager is in `state`.
SScriptStep CommandStep(const char* name, CScriptedSession& session, int code, CRefPtr<IRefCount> record,
                        int state) {
    return {name, [&session, code, record, state] {
                session.Queue(code, record);
                return session.RunUntilState(state);
            }};
}

// A manager made by its class identifier, at a fresh servers list.
std::vector<SScriptStep> FreshServersList(CScriptedSession& session) {
    return {
        {"made", [&session] { return session.Manager() != nullptr; }},
        {"servers list",
         [&session] {
             session.Manager()->ResetToServersList();
             session.NoteState();
             return session.Manager()->GetState() == MULTIPLAYER_STATE_SERVERS_LIST;
         }},
    };
}

// A client in the room: ready once the host has given it its slot, then in
// the game once the host starts it.
std::vector<SScriptStep> ReadyUntilStarted(CScriptedSession& session) {
    return {
        {"own slot",
         [&session] {
             return session.RunUntil([&] { return session.Posted(NOTIFY_STAGING_ROOM_CONFIGURE); });
         }},
        CommandStep("started", session, COMMAND_SET_READY, SimpleParam(1), MULTIPLAYER_STATE_GAME_PLAYING),
        {"chat sent",
         [&session] {
             session.Manager()->SendChat(L"All", L"hello");
             return true;
         }},
    };
}

// In the game: its players and transport reported, then, at the parent's
// word, back to a servers list.
std::vector<SScriptStep> PlayThenReturn(CScriptedSession& session) {
    return {
        {"playing",
         [&session] {
             IMultiplayer* manager = session.Manager();
             session.Report("playing " + std::to_string(manager->GetNumPlayers()) +
                            (manager->GetNetDriver() != nullptr ? " with transport" : " without transport"));
             return true;
         }},
        {"leave word", [&session] { return session.AwaitWord(LEAVE_WORD); }},
        CommandStep("returned", session, COMMAND_RETURN_FROM_GAME, nullptr, MULTIPLAYER_STATE_SERVERS_LIST),
    };
}

// The LAN manager hosts the room game, with the password unless it is empty,
// and starts it once the client Tom is in its room and ready.
int RunLanHost(CLineChannel& parent, const SQuickLoadMapInfo& quick, const std::string& password) {
    CPlayerNameOption name("Host");
    CScriptedSession session(CreateCommonObject<IMultiplayer>(CLASS_ID_LAN_MULTIPLAYER), parent);
    const std::vector<SScriptStep> hosting = {
        CommandStep("created", session, COMMAND_CREATE_GAME, CreateRoomGame(quick, password),
                    MULTIPLAYER_STATE_GAME_CREATION),
        {"told created", [&] { return session.Posted(NOTIFY_GAME_CREATED); }},
        {"client shown", [&] { return session.RunUntil([&] { return session.ShowsPlayer(L"Tom"); }); }},
        // Before the client is ready the room cannot start and the command
        // does nothing: the screens' player presses again.
        {"started",
         [&] {
             return session.RepeatUntilState(COMMAND_START_GAME, SimpleParam(1),
                                             MULTIPLAYER_STATE_GAME_PLAYING, START_RETRY) &&
                    session.Posted(NOTIFY_GAME_STARTED);
         }},
        // The game's players name the sender of a line.
        {"chat shown", [&] { return session.RunUntilConsoleLine(CHAT_CHANNEL, L"(Tom): hello"); }},
    };
    return session.Run(Concat({FreshServersList(session), hosting, PlayThenReturn(session)}));
}

// The LAN manager connects to the host by the address the player typed, with
// the password given beside it.
int RunLanClient(CLineChannel& parent, const std::string& password) {
    CPlayerNameOption name("Tom");
    CScriptedSession session(CreateCommonObject<IMultiplayer>(CLASS_ID_LAN_MULTIPLAYER), parent);
    return session.Run(
        Concat({FreshServersList(session),
                {CommandStep("connected", session, COMMAND_CONNECT_ADDRESS,
                             AddressParam(HOST_ADDRESS, password), MULTIPLAYER_STATE_GAME_CREATION)},
                ReadyUntilStarted(session),
                PlayThenReturn(session)}));
}

// The online manager joins the host as a game named on the command line:
// without Init, so without its lobby, and on the port as given.
int RunDirectClient(CLineChannel& parent, int port) {
    CPlayerNameOption name("Tom");
    CScriptedSession session(new CGameSpyMultiplayer, parent);
    const SScriptStep joining = {
        "joined at once", [&] {
            const bool joined = session.Manager()->JoinGame(HOST_ADDRESS, port, false, "");
            session.NoteState();
            return joined && session.Manager()->GetState() == MULTIPLAYER_STATE_GAME_CREATION;
        }};
    return session.Run(Concat({{joining}, ReadyUntilStarted(session), PlayThenReturn(session)}));
}

// Each test's host in a child process of its own on a port free now, which
// stands for the game port on 127.0.0.1, and its client in another; both
// share the data folder that holds the room map.
class ManagerLoopbackTest : public testing::Test {
protected:
    void SetUp() override {
        AddManagerClasses();
        ASSERT_TRUE(oSetting.Prepare());
    }

    void StartHost(const std::string& password = "") {
        ASSERT_TRUE(oHost.Start([this, password](CLineChannel& parent) {
            return RunLanHost(parent, oSetting.Quick(), password);
        }));
        ASSERT_TRUE(oHost.WaitForLine("state 1")) << "the host did not serve: " << oHost.Lines();
    }

    // Both sides in a game of two players, then both back at their lists,
    // each child ending with every step done.
    void PlayAndReturn(CSessionProcess& client) {
        const std::optional<std::string> hostPlaying = oHost.WaitForLine("playing", PLAYING_LIMIT);
        ASSERT_TRUE(hostPlaying) << "host: " << oHost.Lines() << " client: " << client.Lines();
        const std::optional<std::string> clientPlaying = client.WaitForLine("playing", PLAYING_LIMIT);
        ASSERT_TRUE(clientPlaying) << "host: " << oHost.Lines() << " client: " << client.Lines();
        EXPECT_EQ(*hostPlaying, "playing 2 with transport");
        EXPECT_EQ(*clientPlaying, "playing 2 with transport");
        // Only now may the host drop its game: the client has its start.
        EXPECT_TRUE(oHost.Tell(LEAVE_WORD));
        EXPECT_TRUE(client.Tell(LEAVE_WORD));
        EXPECT_EQ(oHost.WaitForExit(), 0) << oHost.Lines();
        EXPECT_EQ(client.WaitForExit(), 0) << client.Lines();
    }

    CLoopbackSetting oSetting;
    // Ends before the folder it reads.
    CSessionProcess oHost;
};

const std::vector<std::string> LIST_ROOM_GAME_LIST = {"state 0", "state 1", "state 2", "state 0"};

TEST_F(ManagerLoopbackTest, ALanClientConnectsByAddressPlaysAndBothReturnToTheirLists) {
    ASSERT_NO_FATAL_FAILURE(StartHost());
    CSessionProcess client;
    ASSERT_TRUE(client.Start([](CLineChannel& parent) { return RunLanClient(parent, ""); }));
    ASSERT_NO_FATAL_FAILURE(PlayAndReturn(client));
    EXPECT_EQ(oHost.LinesStarting("state"), LIST_ROOM_GAME_LIST);
    EXPECT_EQ(client.LinesStarting("state"), LIST_ROOM_GAME_LIST);
}

// "-connect<address> -password<password>": the password goes with the address.
TEST_F(ManagerLoopbackTest, APasswordGivenWithTheAddressOpensTheRoom) {
    const std::string password = "s3cret \"pass\"";
    ASSERT_NO_FATAL_FAILURE(StartHost(password));
    CSessionProcess client;
    ASSERT_TRUE(client.Start([password](CLineChannel& parent) { return RunLanClient(parent, password); }));
    ASSERT_NO_FATAL_FAILURE(PlayAndReturn(client));
    EXPECT_EQ(client.LinesStarting("state"), LIST_ROOM_GAME_LIST);
}

TEST_F(ManagerLoopbackTest, TheOnlineManagerJoinsByAddressWithoutItsLobbyAndPlays) {
    // Without a title key the online chat that the join makes asks no lobby.
    oSetting.Environment().Set("OSTENVAL_LOBBY_KEY", "");
    ASSERT_NO_FATAL_FAILURE(StartHost());
    CSessionProcess client;
    const int port = oSetting.Port();
    ASSERT_TRUE(client.Start([port](CLineChannel& parent) { return RunDirectClient(parent, port); }));
    ASSERT_NO_FATAL_FAILURE(PlayAndReturn(client));
    EXPECT_EQ(oHost.LinesStarting("state"), LIST_ROOM_GAME_LIST);
    EXPECT_EQ(client.LinesStarting("state"), (std::vector<std::string>{"state 1", "state 2", "state 0"}));
}

}  // namespace
