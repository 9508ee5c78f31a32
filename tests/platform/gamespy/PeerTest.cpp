// The online kit against a real lobby_server on a port of its own: nicks,
// the title room's messages, flags and room keys seen through the other
// kit's handlers, the enumerations, the administrator's actions and the
// loss of the server.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gamespy/LobbyLink.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/RecordingKit.h"

namespace {

// Drives kits against a server process that the fixture starts for each test. A test acts through
// the kit's peer calls or the server's Tell, then lets ThinkUntilSeen run the kits in vKits until
// an awaited line turns up in one kit's recording. Enter goes through title, connect and join in
// that order, and EnterBoth builds the two-player room several tests start from. Two tests go
// beneath the kit and send SLobbyMessage values over a raw CLobbyLink by way of Exchange.
const std::string KEY = "tK3y9x";

// Each player the kit's enumeration gives, as "index nick flags", then its closing call.
std::vector<std::string> EnumeratedPlayers(PEER peer) {
    std::vector<std::string> seen;
    // The handler has run for the last time when this call returns, which is why a pointer to the
    // local vector may be handed over and the vector returned at once.
    peerEnumPlayers(
        peer, TitleRoom,
        [](PEER, PEERBool success, RoomType, int index, const char* nick, int flags, void* param) {
            // Each line begins with the success value, so a player reads "1 0 Alice 0". The
            // closing call has index -1 and a null nick, written as "-", and gives "1 -1 - 0".
            static_cast<std::vector<std::string>*>(param)->push_back(
                std::to_string(success) + " " + std::to_string(index) + " " + (nick ? nick : "-") + " " +
                std::to_string(flags));
        },
        &seen);
    return seen;
}

// What a raw link hears after sending `sent`, until the server joins it to
// the room or ends it; whether it was ended.
std::pair<std::vector<SLobbyMessage>, bool> Exchange(CLobbyLink& link,
                                                     const std::vector<SLobbyMessage>& sent) {
    for (const SLobbyMessage& message : sent)
        link.Send(message);
    std::vector<SLobbyMessage> heard;
    bool closed = false;
    SLobbyMessage message;
    // No kits are passed, since only the raw link is being watched here.
    ThinkUntil({}, [&] {
        const CLobbyLink::EReceived received = link.Receive(&message, 1);
        if (received == CLobbyLink::MESSAGE)
            heard.push_back(message);
        closed = received == CLobbyLink::CLOSED;
        // If neither a close nor a LOBBY_JOINED comes before the wait gives up, the result is
        // closed == false with no join at the back of heard. Callers therefore check both halves
        // to tell an open link from a silent one.
        return closed || (!heard.empty() && heard.back().type == LOBBY_JOINED);
    });
    return {heard, closed};
}

class PeerTest : public testing::Test {
protected:
    // The server has to run before its address can be put in the environment, and both must be
    // done before a kit sets its title. A fatal failure here makes gtest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(oServer.Start(KEY));
        oEnvironment.Set("OSTENVAL_LOBBY", oServer.Address());
    }

    // Kits are held by unique_ptr so that the references handed out stay valid when vOwned grows.
    // Being in vKits as well is what makes a kit think during the fixture's waits.
    CRecordingKit& NewKit() {
        vOwned.push_back(std::make_unique<CRecordingKit>());
        vKits.push_back(vOwned.back().get());
        return *vOwned.back();
    }

    // A kit logged in as `nick`, in the title room.
    CRecordingKit& Enter(const std::string& nick) {
        CRecordingKit& kit = NewKit();
        // EXPECT is used in the helpers that return a value, because gtest's ASSERT macros work
        // only in functions returning void. A failed step is recorded and the test carries on.
        EXPECT_TRUE(kit.SetTitle(KEY));
        kit.Connect(nick);
        EXPECT_TRUE(ThinkUntilSeen(vKits, kit, "connected 1")) << nick;
        kit.JoinRoom();
        EXPECT_TRUE(ThinkUntilSeen(vKits, kit, "roomJoined 1 0")) << nick;
        return kit;
    }

    // Alice and then Bob in the room, each having seen the other come in.
    std::pair<CRecordingKit&, CRecordingKit&> EnterBoth() {
        CRecordingKit& alice = Enter("Alice");
        // Alice's kit is in vKits by now, so it goes on thinking while Bob enters and can record
        // his arrival.
        CRecordingKit& bob = Enter("Bob");
        EXPECT_TRUE(ThinkUntilSeen(vKits, alice, "joined Bob"));
        // Dropping the lines of the entry lets a test compare Lines() exactly or check that a line
        // is absent.
        alice.Forget();
        bob.Forget();
        return {alice, bob};
    }

    // Members are destroyed in reverse order: the kits go first, then the server, then the
    // environment. Keep vOwned below oServer so that kits are torn down while the fixture's server
    // object still exists.
    CScopedEnvironment oEnvironment;
    CLobbyServerProcess oServer;
    std::vector<std::unique_ptr<CRecordingKit>> vOwned;
    std::vector<CRecordingKit*> vKits;
};

TEST_F(PeerTest, TheTitleCallNeedsTheServersKey) {
    struct SCase {
        const char* name;
        std::string key;
        std::string sbKey;
        PEERBool expected;
    };
    // Both keys must match the server's. The last row gives the right first key with a wrong
    // second one, which is why the test calls peerSetTitle itself: the recorder's SetTitle takes a
    // single key.
    const SCase cases[] = {
        {"the server's key", KEY, KEY, PEERTrue},
        {"a wrong key", "wrong!", "wrong!", PEERFalse},
        {"no key", "", "", PEERFalse},
        {"keys that differ", KEY, "other!", PEERFalse},
    };
    for (const SCase& c : cases) {
        CRecordingKit& kit = NewKit();
        const PEERBool pingRooms[NumRooms] = {PEERTrue, PEERTrue, PEERTrue};
        EXPECT_EQ(peerSetTitle(kit.Get(), TEST_TITLE, c.key.c_str(), TEST_TITLE, c.sbKey.c_str(), 10,
                               pingRooms, pingRooms),
                  c.expected)
            << c.name;
    }
}

TEST_F(PeerTest, ConnectWithoutATitleFailsInsideThink) {
    CRecordingKit& kit = NewKit();
    EXPECT_FALSE(kit.SetTitle("wrong!"));
    // The title was refused, yet Connect may still be called; the failure is reported later as
    // "connected 0", when the kit thinks.
    kit.Connect("Alice");
    EXPECT_TRUE(kit.Lines().empty()) << "handlers run inside the kit's processing only";
    EXPECT_TRUE(ThinkUntilSeen(vKits, kit, "connected 0"));
}

TEST_F(PeerTest, ABadNickGivesTheNickErrorAndARetryConnects) {
    // This kit stays in the room for the whole test and keeps the nick taken for the first row.
    Enter("Alice");
    struct SCase {
        std::string nick;
        std::string error;
    };
    // Error 0 is a nick in use and error 1 one that is not allowed. The two long rows pass the
    // nick bound and the larger text bound by one character, and the handler must still get the
    // nick back whole.
    const SCase cases[] = {
        {"Alice", "nickError 0 Alice"},
        {std::string(LOBBY_MAX_NICK + 1, 'n'), "nickError 1 " + std::string(LOBBY_MAX_NICK + 1, 'n')},
        {std::string(LOBBY_MAX_TEXT + 1, 'n'), "nickError 1 " + std::string(LOBBY_MAX_TEXT + 1, 'n')},
        {"two words", "nickError 1 two words"},
    };
    for (const SCase& c : cases) {
        CRecordingKit& kit = NewKit();
        ASSERT_TRUE(kit.SetTitle(KEY));
        kit.Connect(c.nick);
        EXPECT_TRUE(kit.Lines().empty()) << "handlers run inside the kit's processing only";
        EXPECT_TRUE(ThinkUntilSeen(vKits, kit, c.error)) << c.nick;
        // Earlier kits stay connected, so each retry needs a nick of its own. Alice's kit is the
        // first in vKits, which makes the retries Alice{2} to Alice{5}.
        peerRetryWithNick(kit.Get(), ("Alice{" + std::to_string(vKits.size()) + "}").c_str());
        EXPECT_TRUE(ThinkUntilSeen(vKits, kit, "connected 1")) << c.nick;
        // A nick error leaves the connection attempt open for the retry, so it must not also be
        // reported as a failed connect.
        EXPECT_FALSE(kit.Saw("connected 0"));
    }
}

TEST_F(PeerTest, RoomMessagesReachTheRoomAndPrivateOnesTheirTarget) {
    auto [alice, bob] = EnterBoth();
    peerMessageRoom(alice.Get(), TitleRoom, "hello, room", NormalMessage);
    EXPECT_TRUE(ThinkUntilSeen(vKits, bob, "room Alice hello, room"));
    EXPECT_TRUE(ThinkUntilSeen(vKits, alice, "room Alice hello, room")) << "the sender hears its own line";
    peerMessagePlayer(bob.Get(), "Alice", "just you", NormalMessage);
    peerMessagePlayer(bob.Get(), "Nobody", "lost", NormalMessage);
    peerMessageRoom(bob.Get(), TitleRoom, std::string(LOBBY_MAX_TEXT + 1, 'x').c_str(), NormalMessage);
    EXPECT_TRUE(ThinkUntilSeen(vKits, alice, "player Bob just you"));
    // A line that should not come cannot be waited for, so the kits think for a quiet period
    // before its absence is checked.
    ThinkFor(vKits, NET_QUIET_PERIOD);
    EXPECT_FALSE(bob.Saw("player Bob just you"));
    // The exact list also shows that the message to Nobody left no trace with Alice.
    const std::vector<std::string> expected = {"room Alice hello, room", "player Bob just you"};
    EXPECT_EQ(alice.Lines(), expected) << "a text above the bound is not sent";
}

TEST_F(PeerTest, FlagsAndRoomKeysSetByOneReachTheOther) {
    auto [alice, bob] = EnterBoth();
    struct SCase {
        const char* name;
        std::function<void(PEER)> act;
        std::string seen;
        int flags;
    };
    // The rows run in order on one kit and each starts from the flags the last one left;
    // reordering them breaks the expected lines. A line gives the old flags and then the new:
    // being away adds 8 to the chat room's 1, giving 9, and playing adds 4 to the staging room's
    // 2, giving 6. For peerSwitchChatRoom, PEERFalse enters the chat room and PEERTrue leaves it.
    const SCase cases[] = {
        {"in the chat room", [](PEER p) { peerSwitchChatRoom(p, PEERFalse); }, "flags Alice 0 1", 0x1},
        {"away", [](PEER p) { peerSetAwayMode(p, "away"); }, "flags Alice 1 9", 0x9},
        {"back", [](PEER p) { peerSetAwayMode(p, nullptr); }, "flags Alice 9 1", 0x1},
        {"out of the chat room", [](PEER p) { peerSwitchChatRoom(p, PEERTrue); }, "flags Alice 1 0", 0x0},
        {"staging room", [](PEER p) { peerSetStagingRoomFlag(p, PEERTrue); }, "flags Alice 0 2", 0x2},
        {"playing", [](PEER p) { peerSetPlaying(p); }, "flags Alice 2 6", 0x6},
        {"stopped playing", [](PEER p) { peerClearPlaying(p); }, "flags Alice 6 2", 0x2},
    };
    for (const SCase& c : cases) {
        c.act(alice.Get());
        EXPECT_TRUE(ThinkUntilSeen(vKits, bob, c.seen)) << c.name;
        // No row expects -1, so a call that succeeds without writing the flags is caught.
        int flags = -1;
        EXPECT_TRUE(peerGetPlayerFlags(bob.Get(), "Alice", TitleRoom, &flags)) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
    }
    int flags = -1;
    EXPECT_FALSE(peerGetPlayerFlags(bob.Get(), "Nobody", TitleRoom, &flags));

    const char* keys[] = {PRESENCE_KEY};
    const char* values[] = {"AWAY"};
    // The attempt on Bob's key goes out before Alice sets her own. Once Bob has seen the second,
    // the first would have reached him too, so its absence can be checked without a quiet period.
    peerSetRoomKeys(alice.Get(), TitleRoom, "Bob", 1, keys, values);
    peerSetRoomKeys(alice.Get(), TitleRoom, "Alice", 1, keys, values);
    EXPECT_TRUE(ThinkUntilSeen(vKits, bob, "key Alice b_player_flag AWAY"));
    EXPECT_FALSE(bob.Saw("key Bob b_player_flag AWAY")) << "only one's own keys may be set";
}

TEST_F(PeerTest, EnumerationsCallTheirHandlersOncePerPlayer) {
    auto [alice, bob] = EnterBoth();
    const char* keys[] = {PRESENCE_KEY};
    const char* values[] = {"IN_GS_CHAT"};
    peerSetAwayMode(bob.Get(), "away");
    peerSetRoomKeys(alice.Get(), TitleRoom, "Alice", 1, keys, values);
    // Enumerations answer from what Bob's kit has heard so far, so both changes must have arrived
    // before they are compared.
    ASSERT_TRUE(ThinkUntilSeen(vKits, bob, "key Alice b_player_flag IN_GS_CHAT"));
    ASSERT_TRUE(ThinkUntilSeen(vKits, bob, "flags Bob 0 8"));

    EXPECT_EQ(EnumeratedPlayers(bob.Get()),
              (std::vector<std::string>{"1 0 Alice 0", "1 1 Bob 8", "1 -1 - 0"}));

    // The closing call has a null nick and no keys, so the loop does not touch the arrays and the
    // line becomes "1 -".
    const auto record = [](PEER, PEERBool success, RoomType, const char* nick, int num, const char** names,
                           const char** values, void* param) {
        std::string line = std::to_string(success) + " " + (nick ? nick : "-");
        for (int i = 0; i < num; ++i)
            line += std::string(" ") + names[i] + "=" + values[i];
        static_cast<std::vector<std::string>*>(param)->push_back(line);
    };
    std::vector<std::string> seen;
    // "*" asks for each player in the room and ends with a closing call. Bob never set the key, so
    // his value comes back empty rather than his line being left out.
    peerGetRoomKeys(bob.Get(), TitleRoom, "*", 1, keys, record, &seen, PEERFalse);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"1 Alice b_player_flag=IN_GS_CHAT", "1 Bob b_player_flag=", "1 -"}));
    seen.clear();
    peerGetRoomKeys(bob.Get(), TitleRoom, "Alice", 1, keys, record, &seen, PEERFalse);
    // A single nick gets one call and no closing one; a nick not in the room gets that call with
    // success 0.
    peerGetRoomKeys(bob.Get(), TitleRoom, "Nobody", 1, keys, record, &seen, PEERFalse);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 Alice b_player_flag=IN_GS_CHAT", "0 Nobody"}));
}

TEST_F(PeerTest, ComingBackIntoTheChatRoomReplacesThePlayerList) {
    auto [alice, bob] = EnterBoth();
    peerSwitchChatRoom(alice.Get(), PEERFalse);
    ASSERT_TRUE(ThinkUntilSeen(vKits, alice, "playerList"));
    EXPECT_EQ(EnumeratedPlayers(alice.Get()),
              (std::vector<std::string>{"1 0 Alice 1", "1 1 Bob 0", "1 -1 - 0"}));
    peerSetAwayMode(alice.Get(), "away");
    // Alice is already in the chat room, so this second switch must not bring another list.
    peerSwitchChatRoom(alice.Get(), PEERFalse);
    // The room hears the line after whatever the two calls before it brought.
    peerMessageRoom(alice.Get(), TitleRoom, "after", NormalMessage);
    ASSERT_TRUE(ThinkUntilSeen(vKits, alice, "room Alice after"));
    ASSERT_TRUE(ThinkUntilSeen(vKits, bob, "room Alice after"));
    EXPECT_EQ(std::count(alice.Lines().begin(), alice.Lines().end(), "playerList"), 1)
        << "only coming into the chat room brings the list";
    EXPECT_FALSE(bob.Saw("playerList")) << "the others' lists stay as they are";
}

TEST_F(PeerTest, ANewTitleForgetsThePlayersFlags) {
    auto [alice, bob] = EnterBoth();
    peerSetAwayMode(alice.Get(), "away");
    ASSERT_TRUE(ThinkUntilSeen(vKits, bob, "flags Alice 0 8"));
    // Setting the title again takes Alice out of the room, so she has to connect and join anew
    // before she can act there.
    ASSERT_TRUE(alice.SetTitle(KEY));
    ASSERT_TRUE(ThinkUntilSeen(vKits, bob, "left Alice"));
    alice.Connect("Alice");
    ASSERT_TRUE(ThinkUntilSeen(vKits, alice, "connected 1"));
    alice.JoinRoom();
    ASSERT_TRUE(ThinkUntilSeen(vKits, bob, "joined Alice"));
    peerSetPlaying(alice.Get());
    // The old flags must read 0. Had the away flag of 8 outlived the new title, the line would be
    // "flags Alice 8 12".
    EXPECT_TRUE(ThinkUntilSeen(vKits, bob, "flags Alice 0 4"));
}

TEST_F(PeerTest, TheAdministratorKicksAndRenames) {
    auto [alice, bob] = EnterBoth();
    EXPECT_EQ(oServer.Tell("rename Bob Robert"), "ok");
    EXPECT_TRUE(ThinkUntilSeen(vKits, alice, "nick Bob Robert"));
    EXPECT_TRUE(ThinkUntilSeen(vKits, bob, "nick Bob Robert"));
    EXPECT_EQ(oServer.Tell("rename Robert Alice"), "no") << "nicks stay unique";
    EXPECT_EQ(oServer.Tell("kick Robert"), "ok");
    EXPECT_TRUE(ThinkUntilSeen(vKits, bob, "kicked"));
    EXPECT_TRUE(ThinkUntilSeen(vKits, alice, "left Robert"));
    EXPECT_EQ(oServer.Tell("kick Robert"), "no") << "no longer in the room";
    // A kick removes the player from the room but not from the server, so joining is enough
    // without a new connect, and the nick given by the rename still holds.
    bob.JoinRoom();
    EXPECT_TRUE(ThinkUntilSeen(vKits, alice, "joined Robert")) << "a kicked player may come back";
}

TEST_F(PeerTest, LosingTheServerCallsDisconnected) {
    struct SCase {
        const char* name;
        std::function<void(CLobbyServerProcess&)> lose;
        int seconds;
    };
    // The last row does nothing and waits for the server's 5 seconds to run out, a time that must
    // also cover Enter. The others get 120 so that their own action comes first.
    const SCase cases[] = {
        {"every connection dropped", [](CLobbyServerProcess& s) { EXPECT_EQ(s.Tell("drop"), "ok"); }, 120},
        {"the server stopped", [](CLobbyServerProcess& s) { s.End(SIGTERM); }, 120},
        {"the server killed", [](CLobbyServerProcess& s) { s.End(SIGKILL); }, 120},
        {"the server's time up", [](CLobbyServerProcess&) {}, 5},
    };
    for (const SCase& c : cases) {
        // Each row loses a server of its own and leaves the fixture's alone. The environment must
        // name it before Enter, and the nick "Lost" can be used again because no two rows share a
        // server.
        CLobbyServerProcess server;
        ASSERT_TRUE(server.Start(KEY, c.seconds));
        oEnvironment.Set("OSTENVAL_LOBBY", server.Address());
        CRecordingKit& kit = Enter("Lost");
        c.lose(server);
        EXPECT_TRUE(ThinkUntilSeen(vKits, kit, "disconnected")) << c.name;
        // The lost kit leaves the thinking list so that later rows do not run it; vOwned still
        // keeps it until the test ends.
        vKits.pop_back();
    }
}

TEST_F(PeerTest, AMessageOutOfShapeOrOrderEndsOnlyItsConnection) {
    const SLobbyMessage title{LOBBY_TITLE, 0, {TEST_TITLE, KEY}};
    const SLobbyMessage login{LOBBY_LOGIN, 0, {"Alice"}};
    const SLobbyMessage join{LOBBY_JOIN, 0, {}};
    struct SCase {
        const char* name;
        std::vector<SLobbyMessage> sent;
        bool ended;
    };
    // Each ends with a join: only a link still open hears it answered.
    const SCase cases[] = {
        {"a title without its key", {{LOBBY_TITLE, 0, {TEST_TITLE}}, join}, true},
        {"a login before the title", {login, join}, true},
        {"a second title", {title, title, login, join}, true},
        {"flags beyond the four", {title, login, {LOBBY_SET_FLAGS, LOBBY_FLAGS_ALL + 1, {}}, join}, true},
        {"the four flags", {title, login, {LOBBY_SET_FLAGS, LOBBY_FLAGS_ALL, {}}, join}, false},
    };
    SLobbyAddress address;
    ASSERT_TRUE(ReadLobbyAddress(&address));
    for (const SCase& c : cases) {
        // A new link for each row keeps a connection the server ended from affecting the next. It
        // closes at the end of the row, which frees the nick Alice for the rows after it.
        std::unique_ptr<CLobbyLink> link = CLobbyLink::Connect(address, KIT_WAIT_LIMIT);
        ASSERT_TRUE(link) << c.name;
        const auto [heard, closed] = Exchange(*link, c.sent);
        EXPECT_EQ(closed, c.ended) << c.name;
        // Checked besides closed, because a wait that ran out also leaves closed false.
        EXPECT_EQ(!heard.empty() && heard.back().type == LOBBY_JOINED, !c.ended) << c.name;
    }
    // A full entry and a kick show that the server still serves others after ending those links.
    Enter("Alice");
    EXPECT_EQ(oServer.Tell("kick Alice"), "ok") << "the server goes on";
}

TEST_F(PeerTest, ARefusedTitleIsAnsweredAndEndsItsLink) {
    SLobbyAddress address;
    ASSERT_TRUE(ReadLobbyAddress(&address));
    std::unique_ptr<CLobbyLink> link = CLobbyLink::Connect(address, KIT_WAIT_LIMIT);
    ASSERT_TRUE(link);
    // Both titles are sent before anything is read, so the right key is already on its way when
    // the first is refused. One answer with flags 0, followed by the close, shows that the second
    // title was not answered.
    const std::vector<SLobbyMessage> guesses = {{LOBBY_TITLE, 0, {TEST_TITLE, KEY + "x"}},
                                                {LOBBY_TITLE, 0, {TEST_TITLE, KEY}}};
    const auto [heard, closed] = Exchange(*link, guesses);
    EXPECT_TRUE(closed);
    EXPECT_EQ(heard, (std::vector<SLobbyMessage>{{LOBBY_TITLE_ANSWER, 0, {}}})) << "no second guess";
}

}  // namespace
