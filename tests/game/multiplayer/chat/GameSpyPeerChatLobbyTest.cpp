// The lobby chat's connection against a real lobby_server: nicks taken by
// others, the loss of the lobby and the wait before a new attempt, kicks and
// refusals with the notices they give, and two chats that meet and talk.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/multiplayer/chat/GameSpyPeerChatTestSupport.h"

namespace {

// The notices of a lobby lost while in the chat room: the loss, then the shutdown.
const std::vector<int> LOST_NOTICES = {CHAT_LOBBY_CONNECTION_LOST, CHAT_LOBBY_CONNECTION_LOST};
constexpr Milliseconds RECONNECT_DELAY = 5000;

constexpr int PLAYING_FLAG = 0x4;
constexpr int AWAY_FLAG = 0x8;

class GameSpyPeerChatLobbyTest : public CPeerChatFixture {
protected:
    // The new flags of the last change of `nick`'s flags that `kit` saw; -1 for none.
    static int LastFlags(const CRecordingKit& kit, const std::string& nick) {
        const std::string prefix = "flags " + nick + " ";
        const auto last = std::find_if(kit.Lines().rbegin(), kit.Lines().rend(),
                                       [&](const std::string& line) { return line.starts_with(prefix); });
        return last == kit.Lines().rend() ? -1 : std::stoi(last->substr(last->rfind(' ') + 1));
    }

    // Whether an item starting with `prefix` was shown.
    static bool SawStarting(const SChatSeen& chat, const std::string& prefix) {
        return std::any_of(chat.vShown.begin(), chat.vShown.end(),
                           [&](const std::string& item) { return item.starts_with(prefix); });
    }
};

TEST_F(GameSpyPeerChatLobbyTest, ANickInUseTwiceGetsTheNextSuffixInPlaceOfTheFirst) {
    CRecordingKit& watcher = EnterKit("Alice");
    EnterKit("Alice{0}");
    SChatSeen& chat = NewChat();
    chat.pChat->Connect(L"Alice");
    ASSERT_TRUE(PumpUntilShown(chat, PlayerItem(15, 6, "Alice{1}")));
    EXPECT_TRUE(PumpUntil([&] { return watcher.Saw("joined Alice{1}"); }));
    EXPECT_FALSE(SawStarting(chat, "15: chat player 0,6,'Alice{0}{")) << "the earlier suffix is removed";
}

TEST_F(GameSpyPeerChatLobbyTest, ALostConnectionIsRetriedWithTheFirstNickAfter5000MsOfRealTime) {
    // The nick is taken, so the chat comes in with a suffix.
    EnterKit("Alice");
    SetRealTime(2000);
    SChatSeen& chat = NewChat();
    chat.pChat->Connect(L"Alice");
    chat.pChat->SetPresence(CHAT_PRESENCE_IN_GS_CHAT);
    ASSERT_TRUE(PumpUntilShown(chat, PlayerItem(15, 0, "Alice{0}")));
    ASSERT_EQ(oServer.Tell("drop"), "ok");
    // In the chat room the loss gives one notice and the shutdown another.
    ASSERT_TRUE(PumpUntil([&] { return chat.vNoticeKinds == LOST_NOTICES; }));

    SetRealTime(2000 + RECONNECT_DELAY);
    PumpFor(CHAT_QUIET_PERIOD);
    EXPECT_FALSE(SawStarting(chat, "15: chat player 0,6,'Alice")) << "no attempt before the delay has passed";

    SetRealTime(2000 + RECONNECT_DELAY + 1);
    EXPECT_TRUE(PumpUntilShown(chat, PlayerItem(15, 6, "Alice"))) << "the first nick, and no presence";
    EXPECT_EQ(chat.vNoticeKinds, LOST_NOTICES);
}

TEST_F(GameSpyPeerChatLobbyTest, FailuresGiveNoticesOnlyInTheChatRoomAndTheChatComesBack) {
    struct SCase {
        const char* name;
        std::wstring nick;
        CHAT_PRESENCE presence;
        int status;
        std::function<void(CLobbyServerProcess&)> fail;
        std::vector<int> notices;
    };
    const auto kick = [](const char* nick) {
        return [nick](CLobbyServerProcess& server) {
            EXPECT_EQ(server.Tell(std::string("kick ") + nick), "ok");
        };
    };
    const auto drop = [](CLobbyServerProcess& server) { EXPECT_EQ(server.Tell("drop"), "ok"); };
    const std::vector<int> kicked = {CHAT_LOBBY_KICKED, CHAT_LOBBY_CONNECTION_LOST};
    const SCase cases[] = {
        {"kicked from the chat room", L"Kim", CHAT_PRESENCE_IN_GS_CHAT, 0, kick("Kim"), kicked},
        {"kicked while away", L"Kay", CHAT_PRESENCE_AWAY, 1, kick("Kay"), kicked},
        {"kicked in the servers list", L"Kurt", CHAT_PRESENCE_IN_SERVERS_LIST, 2, kick("Kurt"), {}},
        {"lost in the chat room", L"Lou", CHAT_PRESENCE_IN_GS_CHAT, 0, drop, LOST_NOTICES},
        {"lost in a game", L"Gus", CHAT_PRESENCE_IN_GAME, 3, drop, {}},
    };
    for (const SCase& c : cases) {
        SChatSeen& chat = EnterChat(c.nick, c.presence, c.status);
        c.fail(oServer);
        const std::string nick(c.nick.begin(), c.nick.end());
        // The real time moves on until the chat is back, with no presence.
        EXPECT_TRUE(PumpUntil([&] {
            SetRealTime(pTimer->GetRealTime() + 100);
            return SawStarting(chat, "15: chat player 0,6,'" + nick);
        })) << c.name;
        EXPECT_EQ(chat.vNoticeKinds, c.notices) << c.name;
        vChats.clear();
    }
}

TEST_F(GameSpyPeerChatLobbyTest, ARefusedNickGivesANoticeOnlyInTheChatRoom) {
    struct SCase {
        const char* name;
        bool inChatRoom;
        std::vector<int> notices;
    };
    const SCase cases[] = {
        {"in the chat room", true, {CHAT_LOBBY_CONNECT_FAILED, CHAT_LOBBY_CONNECTION_LOST}},
        {"with no presence", false, {}},
    };
    for (const SCase& c : cases) {
        SChatSeen& chat = NewChat();
        chat.pChat->Connect(L"two words");
        if (c.inChatRoom)
            chat.pChat->SetPresence(CHAT_PRESENCE_IN_GS_CHAT);
        // Disconnected again only once the refusal came and the chat shut down;
        // the real time stands still, so no new attempt follows.
        EXPECT_TRUE(PumpUntil([&] { return chat.pChat->GetConnection() == CHAT_DISCONNECTED; })) << c.name;
        EXPECT_EQ(chat.vNoticeKinds, c.notices) << c.name;
        vChats.clear();
    }
}

TEST_F(GameSpyPeerChatLobbyTest, TwoChatsMeetTalkAndSeeEachOthersPresence) {
    SChatSeen& alice = EnterChat(L"Alice", CHAT_PRESENCE_NOT_AWAY, 0);
    SChatSeen& bob = EnterChat(L"Bob", CHAT_PRESENCE_NOT_AWAY, 0);
    EXPECT_TRUE(PumpUntilShown(alice, PlayerItem(15, 0, "Bob")));

    bob.pChat->SendLobbyMessage(L"hello, room", L"", false);
    EXPECT_TRUE(PumpUntilShown(alice, "line 0,'Bob','hello, room'"));
    EXPECT_TRUE(PumpUntilShown(bob, "line 0,'Bob','hello, room'")) << "the lobby sends the line back";
    alice.pChat->SendLobbyMessage(L"just you", L"Bob", true);
    EXPECT_TRUE(PumpUntilShown(alice, "line 1,'Alice','just you'")) << "a private line is echoed";
    EXPECT_TRUE(PumpUntilShown(bob, "line 1,'Alice','just you'"));

    // Each presence is published after its flags, so once a watcher has the
    // key, it has the flags too; the flag of the presence left must be gone.
    CRecordingKit& carol = EnterKit("Carol");
    struct SCase {
        CHAT_PRESENCE presence;
        int status;
        const char* key;
        int clearedFlag;
    };
    const SCase cases[] = {{CHAT_PRESENCE_AWAY, 1, "AWAY", 0},
                           {CHAT_PRESENCE_IN_SERVERS_LIST, 2, "IN_SERVERS_LIST", AWAY_FLAG},
                           {CHAT_PRESENCE_IN_STAGING_ROOM, 4, "IN_STAGING_ROOM", 0},
                           {CHAT_PRESENCE_IN_GAME, 3, "IN_GAME", 0},
                           {CHAT_PRESENCE_IN_GS_CHAT, 0, "IN_GS_CHAT", PLAYING_FLAG}};
    for (const SCase& c : cases) {
        const std::string key = std::string("key Bob b_player_flag ") + c.key;
        const auto published = std::count(carol.Lines().begin(), carol.Lines().end(), key);
        bob.pChat->SetPresence(c.presence);
        EXPECT_TRUE(PumpUntilShown(bob, PlayerItem(15, c.status, "Bob"))) << c.key;
        ASSERT_TRUE(PumpUntil([&] {
            return std::count(carol.Lines().begin(), carol.Lines().end(), key) > published;
        })) << c.key;
        EXPECT_EQ(LastFlags(carol, "Bob") & c.clearedFlag, 0) << c.key;
        EXPECT_TRUE(PumpUntilShown(alice, PlayerItem(15, c.status, "Bob"))) << c.key;
    }
}

}  // namespace
