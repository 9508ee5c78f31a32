// A real lobby_server serving a full room: members whose records fill more
// than may wait for one connection, a member who floods the room, and many
// who push at once. What a member is sent goes at the pace it reads; a
// flooding sender is stopped, and the members who read stay.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/gamespy/LobbyLink.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/RecordingKit.h"

namespace {

const std::string ROOM_KEY = "fR3w9p";
// What the test's server lets wait for one connection, less than its own
// bound, which a room of full records would not pass; a room list of full
// records past it can only reach a member paced at the rate it reads.
constexpr size_t SERVER_QUEUE_BYTES = 1024 * 1024;
// A player's record with all its keys, names and values of the longest.
constexpr size_t FULL_RECORD_BYTES = LOBBY_MAX_KEYS_PER_PLAYER * 2 * (2 + LOBBY_MAX_TEXT);
constexpr size_t FULL_ROOM = SERVER_QUEUE_BYTES / FULL_RECORD_BYTES + 2;
// A burst far past what a person types, of lines near the longest.
constexpr size_t BURST_LINES = 1000;
constexpr size_t BURST_LINE_BYTES = 1000;
constexpr size_t BURST_READERS = 5;
// Members that each join with full keys and then send a few long lines, all
// at once: each within what one sender may push, together more than may wait
// for one member.
constexpr size_t PUSHERS = 32;
constexpr size_t PUSHER_LINES = 12;
constexpr size_t PUSH_READERS = 3;
// Guard of the waits for what members read: only a hang reaches it, while
// each of the pushers reads a list of the whole room's full records.
constexpr auto ROOM_WAIT_LIMIT = std::chrono::seconds(60);

// One member of the title room on a link of its own, with what it read.
struct SMember {
    std::string nick;
    std::unique_ptr<CLobbyLink> link;
    bool closed = false;
    // Records of the room list on its way, and of the last one whole.
    size_t incoming = 0;
    size_t listed = 0;
    bool joined = false;
    size_t listsEnded = 0;
    size_t keyChanges = 0;
    std::vector<std::string> lines;
};

class LobbyServerFullRoomTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(oServer.Start(ROOM_KEY, 120, CFailureBackOff::FIRST_BACK_OFF, SERVER_QUEUE_BYTES));
        oEnvironment.Set("OSTENVAL_LOBBY", oServer.Address());
        ASSERT_TRUE(ReadLobbyAddress(&oAddress));
    }

    // Every member reads all that has come for it.
    void ReadAll() {
        for (const std::unique_ptr<SMember>& member : vMembers)
            Read(*member);
    }

    static void Read(SMember& member) {
        SLobbyMessage message;
        for (;;) {
            const CLobbyLink::EReceived received = member.link->Receive(&message, 0);
            member.closed = member.closed || received == CLobbyLink::CLOSED;
            if (received != CLobbyLink::MESSAGE)
                return;
            Note(member, message);
        }
    }

    static void Note(SMember& member, const SLobbyMessage& message) {
        switch (message.type) {
            case LOBBY_ROOM_PLAYER:
                ++member.incoming;
                break;
            case LOBBY_JOINED:
            case LOBBY_PLAYER_LIST:
                member.joined = true;
                ++member.listsEnded;
                member.listed = member.incoming;
                member.incoming = 0;
                break;
            case LOBBY_KEYS_CHANGED:
                ++member.keyChanges;
                break;
            case LOBBY_ROOM_TEXT:
                member.lines.push_back(message.fields[1]);
                break;
            default:
                break;
        }
    }

    // Until `done`, every member reading; false when the guard ran out.
    template <typename F>
    bool ReadUntil(F done) {
        return ThinkUntil(
            {},
            [&] {
                ReadAll();
                return done();
            },
            ROOM_WAIT_LIMIT);
    }

    // A member logged in as `nick` and in the room, the others reading
    // meanwhile; null when it did not get in.
    SMember* Enter(const std::string& nick) {
        SMember* entering = LogIn(nick);
        if (!entering)
            return nullptr;
        entering->link->Send({LOBBY_JOIN, 0, {}});
        const bool in = ReadUntil([&] { return entering->joined || entering->closed; });
        return in && !entering->closed ? entering : nullptr;
    }

    // A member logged in as `nick`, in the chat room but not yet joined;
    // null when it could not connect.
    SMember* LogIn(const std::string& nick) {
        auto member = std::make_unique<SMember>();
        member->nick = nick;
        member->link = CLobbyLink::Connect(oAddress, KIT_WAIT_LIMIT);
        if (!member->link)
            return nullptr;
        member->link->Send({LOBBY_TITLE, 0, {TEST_TITLE, ROOM_KEY}});
        member->link->Send({LOBBY_LOGIN, 0, {nick}});
        member->link->Send({LOBBY_SET_FLAGS, LOBBY_FLAG_CHAT_ROOM, {}});
        vMembers.push_back(std::move(member));
        return vMembers.back().get();
    }

    static std::vector<std::string> FullKeys(const std::string& nick) {
        std::vector<std::string> fields;
        for (size_t i = 0; i < LOBBY_MAX_KEYS_PER_PLAYER; ++i) {
            std::string key = "key" + std::to_string(i) + " ";
            key.resize(LOBBY_MAX_TEXT, 'k');
            fields.push_back(key);
            std::string value = nick + " " + std::to_string(i) + " ";
            value.resize(LOBBY_MAX_TEXT, 'v');
            fields.push_back(value);
        }
        return fields;
    }

    size_t Closed() const {
        size_t closed = 0;
        for (const std::unique_ptr<SMember>& member : vMembers)
            closed += member->closed ? 1 : 0;
        return closed;
    }

    // A line from `speaker` reaches every other member still connected:
    // they read.
    bool LineReachesAll(SMember& speaker, const std::string& text) {
        speaker.link->Send({LOBBY_SAY_ROOM, 0, {text}});
        return ReadUntil([&] {
            for (const std::unique_ptr<SMember>& member : vMembers)
                if (!member->closed && member->nick != speaker.nick &&
                    (member->lines.empty() || member->lines.back() != text))
                    return false;
            return true;
        });
    }

    CScopedEnvironment oEnvironment;
    CLobbyServerProcess oServer;
    SLobbyAddress oAddress;
    std::vector<std::unique_ptr<SMember>> vMembers;
};

// Members whose records together fill more than may wait for one
// connection: a newcomer is listed them all and gets in, and a member back
// in the chat room is listed them again; nobody is ended.
TEST_F(LobbyServerFullRoomTest, FullKeysAreListedToNewcomersAndReturningMembers) {
    for (size_t i = 0; i < FULL_ROOM; ++i) {
        SMember* member = Enter("full" + std::to_string(i));
        ASSERT_NE(member, nullptr) << i;
        member->link->Send({LOBBY_SET_KEYS, 0, FullKeys(member->nick)});
        // Every member so far has heard the keys before the next comes:
        // member k those of members k to i.
        ASSERT_TRUE(ReadUntil([&] {
            for (size_t k = 0; k <= i; ++k)
                if (!vMembers[k]->closed && vMembers[k]->keyChanges < i - k + 1)
                    return false;
            return true;
        })) << i;
        ASSERT_EQ(Closed(), 0u) << i;
    }
    SMember* newcomer = Enter("newcomer");
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->listed, FULL_ROOM + 1);

    SMember& returning = *vMembers.front();
    const size_t listsBefore = returning.listsEnded;
    returning.link->Send({LOBBY_SET_FLAGS, 0, {}});
    returning.link->Send({LOBBY_SET_FLAGS, LOBBY_FLAG_CHAT_ROOM, {}});
    ASSERT_TRUE(ReadUntil([&] { return returning.listsEnded > listsBefore || returning.closed; }));
    EXPECT_FALSE(returning.closed);
    EXPECT_EQ(returning.listed, FULL_ROOM + 1);

    EXPECT_EQ(Closed(), 0u);
    EXPECT_TRUE(LineReachesAll(*newcomer, "all here"));
}

// One member's burst of long room lines ends that member; every other
// member stays, reads, and was not handed the whole burst.
TEST_F(LobbyServerFullRoomTest, ABurstOfRoomLinesStopsItsSenderAlone) {
    for (size_t i = 0; i <= BURST_READERS; ++i)
        ASSERT_NE(Enter("room" + std::to_string(i)), nullptr) << i;
    SMember& sender = *vMembers.front();
    const std::string line(BURST_LINE_BYTES, 'x');
    for (size_t i = 0; i < BURST_LINES; ++i)
        sender.link->Send({LOBBY_SAY_ROOM, 0, {std::to_string(i) + line}});
    // The others read at their own pace, slower than a flood comes: here
    // only once the sender has been ended or has seen its whole burst back.
    const std::string last = std::to_string(BURST_LINES - 1) + line;
    ASSERT_TRUE(ThinkUntil({}, [&] {
        Read(sender);
        return sender.closed || (!sender.lines.empty() && sender.lines.back() == last);
    }));
    EXPECT_TRUE(sender.closed);
    // Only once the others have read all that came for them do their lines
    // and their connections tell what the burst did to them.
    EXPECT_TRUE(LineReachesAll(*vMembers[1], "still here"));
    EXPECT_EQ(Closed(), 1u);
    for (size_t i = 1; i < vMembers.size(); ++i)
        EXPECT_LT(vMembers[i]->lines.size(), BURST_LINES) << vMembers[i]->nick;
}

// Many members that join with full keys and send their lines at once push
// more at each of the others than may wait for one: the members who read
// all stay, whoever of the pushers is ended for it.
TEST_F(LobbyServerFullRoomTest, ManyMembersPushingAtOnceEndNoMemberThatReads) {
    for (size_t i = 0; i < PUSH_READERS; ++i)
        ASSERT_NE(Enter("reader" + std::to_string(i)), nullptr) << i;
    std::vector<SMember*> pushers;
    for (size_t i = 0; i < PUSHERS; ++i) {
        pushers.push_back(LogIn("pusher" + std::to_string(i)));
        ASSERT_NE(pushers.back(), nullptr) << i;
        pushers.back()->link->Send({LOBBY_SET_KEYS, 0, FullKeys(pushers.back()->nick)});
        ReadAll();
    }
    const std::string line(BURST_LINE_BYTES, 'p');
    for (SMember* pusher : pushers) {
        pusher->link->Send({LOBBY_JOIN, 0, {}});
        for (size_t i = 0; i < PUSHER_LINES; ++i)
            pusher->link->Send({LOBBY_SAY_ROOM, 0, {pusher->nick + " " + std::to_string(i) + line}});
    }
    // Every pusher has been taken whole once it is ended or has seen its own
    // last line.
    ASSERT_TRUE(ReadUntil([&] {
        for (const SMember* pusher : pushers) {
            const std::string last = pusher->nick + " " + std::to_string(PUSHER_LINES - 1) + line;
            if (!pusher->closed &&
                std::find(pusher->lines.begin(), pusher->lines.end(), last) == pusher->lines.end())
                return false;
        }
        return true;
    }));
    EXPECT_TRUE(LineReachesAll(*vMembers.front(), "after the push"));
    for (size_t i = 0; i < PUSH_READERS; ++i)
        EXPECT_FALSE(vMembers[i]->closed) << vMembers[i]->nick;
}

}  // namespace
