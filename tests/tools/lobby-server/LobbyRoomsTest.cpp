#include "tools/lobby-server/LobbyRooms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/lobby-server/SendAllowance.h"

namespace {

const std::string ROOMS_KEY = "k3y";
const std::string ROOMS_TITLE = "ostenval";

// What a kit makes of the messages it reads: the room list on its way, the
// room, and each message about a player it does not know, or a join of one
// it knows already; and the type of every message it read.
struct SView {
    std::map<std::string, std::map<std::string, std::string>> incoming;
    std::map<std::string, std::map<std::string, std::string>> room;
    std::vector<std::string> stray;
    std::vector<uint8_t> types;

    static std::map<std::string, std::string> Keys(const SLobbyMessage& message) {
        std::map<std::string, std::string> keys;
        for (size_t i = 1; i + 1 < message.fields.size(); i += 2)
            keys[message.fields[i]] = message.fields[i + 1];
        return keys;
    }

    void Take(const SLobbyMessage& message) {
        types.push_back(message.type);
        const std::string nick = message.fields.empty() ? "" : message.fields[0];
        const bool known = room.count(nick) == 1;
        switch (message.type) {
            case LOBBY_ROOM_PLAYER:
                incoming[nick] = Keys(message);
                break;
            case LOBBY_JOINED:
            case LOBBY_PLAYER_LIST:
                room = std::exchange(incoming, {});
                break;
            case LOBBY_PLAYER_JOINED:
                if (known)
                    stray.push_back("joined again " + nick);
                room[nick] = Keys(message);
                break;
            case LOBBY_PLAYER_LEFT:
            case LOBBY_KEYS_CHANGED:
            case LOBBY_NICK_CHANGED:
                if (!known) {
                    stray.push_back("unknown " + nick);
                } else if (message.type == LOBBY_PLAYER_LEFT) {
                    room.erase(nick);
                } else if (message.type == LOBBY_KEYS_CHANGED) {
                    for (const auto& [key, value] : Keys(message))
                        room[nick][key] = value;
                } else {
                    room[message.fields[1]] = room[nick];
                    room.erase(nick);
                }
                break;
            default:
                break;
        }
    }
};

// Rooms whose lists are taken by the test, as the server takes them when a
// connection reads: what is sent to a connection waits in its outbox behind
// the lists due before it.
class CReadRooms {
public:
    // A logged-in player with the key "k" set to `value`, in the room;
    // false when the rooms would not have it.
    bool Enter(int connection, const std::string& nick, const std::string& value) {
        oRooms.Connect(connection);
        const SLobbyMessage steps[] = {{LOBBY_TITLE, 0, {ROOMS_TITLE, ROOMS_KEY}},
                                       {LOBBY_LOGIN, 0, {nick}},
                                       {LOBBY_SET_KEYS, 0, {"k", value}},
                                       {LOBBY_JOIN, 0, {}}};
        for (const SLobbyMessage& step : steps)
            if (oRooms.Take(connection, step) != CLobbyRooms::KEEP)
                return false;
        return true;
    }

    // The connection reads `count` messages, or all that wait when fewer do.
    void Read(int connection, size_t count, SView* view) {
        std::deque<std::optional<SLobbyMessage>>& outbox = mOutboxes[connection];
        for (size_t read = 0; read < count && !outbox.empty(); ++read) {
            if (outbox.front()) {
                view->Take(*outbox.front());
                outbox.pop_front();
                continue;
            }
            SLobbyMessage message;
            const CLobbyRooms::EListed listed = oRooms.NextListed(connection, &message);
            if (listed != CLobbyRooms::LISTED_RECORD)
                outbox.pop_front();
            if (listed != CLobbyRooms::LISTED_NONE)
                view->Take(message);
        }
    }

    CLobbyRooms& Rooms() { return oRooms; }

    // The connection's outbox is full of its room's changes from now on: as
    // the server does then, they give way to the room's list sent again,
    // and a message that is no such change is sent after that list.
    void Fill(int connection) { mFull.insert(connection); }

private:
    void Send(int connection, const SLobbyMessage& message) {
        const bool change = oRooms.IsRoomChange(connection, message);
        if (mFull.count(connection) && oRooms.ResendRoom(connection) && change)
            return;
        mOutboxes[connection].push_back(message);
    }

    // Each message, or a list due (none).
    std::map<int, std::deque<std::optional<SLobbyMessage>>> mOutboxes;
    std::set<int> mFull;
    CLobbyRooms oRooms{ROOMS_KEY,
                       [this](int connection, const SLobbyMessage& message) { Send(connection, message); },
                       [this](int connection) { mOutboxes[connection].push_back(std::nullopt); }};
};

using CRoomKeys = std::map<std::string, std::map<std::string, std::string>>;

// Whatever changes while a newcomer's list is half read, the room it ends
// with is the room as it is, and no message speaks of a player it does not
// know or brings one it knows again.
TEST(LobbyRoomsTest, ChangesDuringAListLeaveTheNewcomerWithTheRoomAsItIs) {
    constexpr int NEWCOMER = 4;
    constexpr int LATE = 5;
    constexpr size_t LISTED_BEFORE = 2;
    constexpr size_t READ_AT_MOST = 16;
    struct SCase {
        const char* change;
        std::function<bool(CReadRooms&)> make;
        CRoomKeys room;
    };
    // Members 1 and 2 are listed before the change, 3 and the newcomer after.
    const SCase cases[] = {
        {"a listed member's keys",
         [](CReadRooms& rooms) {
             return rooms.Rooms().Take(1, {LOBBY_SET_KEYS, 0, {"k", "new"}}) == CLobbyRooms::KEEP;
         },
         {{"a", {{"k", "new"}}}, {"b", {{"k", "b"}}}, {"c", {{"k", "c"}}}, {"n", {{"k", "n"}}}}},
        {"keys of a member yet to be listed",
         [](CReadRooms& rooms) {
             return rooms.Rooms().Take(3, {LOBBY_SET_KEYS, 0, {"k", "new"}}) == CLobbyRooms::KEEP;
         },
         {{"a", {{"k", "a"}}}, {"b", {{"k", "b"}}}, {"c", {{"k", "new"}}}, {"n", {{"k", "n"}}}}},
        {"a listed member leaves",
         [](CReadRooms& rooms) {
             rooms.Rooms().Disconnect(1);
             return true;
         },
         {{"b", {{"k", "b"}}}, {"c", {{"k", "c"}}}, {"n", {{"k", "n"}}}}},
        {"a member yet to be listed leaves",
         [](CReadRooms& rooms) {
             rooms.Rooms().Disconnect(3);
             return true;
         },
         {{"a", {{"k", "a"}}}, {"b", {{"k", "b"}}}, {"n", {{"k", "n"}}}}},
        {"a listed member is renamed",
         [](CReadRooms& rooms) { return rooms.Rooms().Rename("a", "aa"); },
         {{"aa", {{"k", "a"}}}, {"b", {{"k", "b"}}}, {"c", {{"k", "c"}}}, {"n", {{"k", "n"}}}}},
        {"a member yet to be listed is renamed",
         [](CReadRooms& rooms) { return rooms.Rooms().Rename("c", "cc"); },
         {{"a", {{"k", "a"}}}, {"b", {{"k", "b"}}}, {"cc", {{"k", "c"}}}, {"n", {{"k", "n"}}}}},
        {"another player joins",
         [](CReadRooms& rooms) { return rooms.Enter(LATE, "late", "l"); },
         {{"a", {{"k", "a"}}},
          {"b", {{"k", "b"}}},
          {"c", {{"k", "c"}}},
          {"late", {{"k", "l"}}},
          {"n", {{"k", "n"}}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.change);
        CReadRooms rooms;
        const std::string members[] = {"a", "b", "c"};
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(rooms.Enter(i, members[i - 1], members[i - 1]));
            SView seen;
            rooms.Read(i, SIZE_MAX, &seen);
        }
        ASSERT_TRUE(rooms.Enter(NEWCOMER, "n", "n"));
        SView view;
        // Its answers first, then the records one by one.
        for (size_t read = 0; read < READ_AT_MOST && view.incoming.size() < LISTED_BEFORE; ++read)
            rooms.Read(NEWCOMER, 1, &view);
        ASSERT_EQ(view.incoming.size(), LISTED_BEFORE);
        ASSERT_TRUE(c.make(rooms));
        rooms.Read(NEWCOMER, SIZE_MAX, &view);
        EXPECT_EQ(view.room, c.room);
        EXPECT_EQ(view.stray, std::vector<std::string>{});
    }
}

// A connection that asks for lists faster than it reads them is ended
// before they pile up.
TEST(LobbyRoomsTest, ListsWaitingUnreadAreBounded) {
    CReadRooms rooms;
    ASSERT_TRUE(rooms.Enter(1, "a", "a"));
    SView view;
    rooms.Read(1, SIZE_MAX, &view);
    CLobbyRooms::ETaken taken = CLobbyRooms::KEEP;
    size_t asked = 0;
    while (taken == CLobbyRooms::KEEP && asked <= CLobbyRooms::MAX_WAITING_LISTS) {
        rooms.Rooms().Take(1, {LOBBY_SET_FLAGS, 0, {}});
        taken = rooms.Rooms().Take(1, {LOBBY_SET_FLAGS, LOBBY_FLAG_CHAT_ROOM, {}});
        ++asked;
    }
    EXPECT_EQ(taken, CLobbyRooms::END_NOW);
    EXPECT_EQ(asked, CLobbyRooms::MAX_WAITING_LISTS + 1);
}

// A member kicked while its outbox is full is out of its room when it is
// told: no room list sent again, empty since it left, comes before the
// notice.
TEST(LobbyRoomsTest, AMemberKickedWhileFullIsToldOnceOutOfItsRoom) {
    CReadRooms rooms;
    ASSERT_TRUE(rooms.Enter(1, "a", "a"));
    ASSERT_TRUE(rooms.Enter(2, "b", "b"));
    SView joined;
    rooms.Read(2, SIZE_MAX, &joined);
    rooms.Fill(2);
    ASSERT_TRUE(rooms.Rooms().Kick("b"));
    SView view;
    rooms.Read(2, SIZE_MAX, &view);
    EXPECT_EQ(view.types, std::vector<uint8_t>{LOBBY_KICKED});
    SView other;
    rooms.Read(1, SIZE_MAX, &other);
    EXPECT_EQ(other.room.count("b"), 0u) << "the others are told it left";
}

// A player's keys, names and values of the longest.
std::vector<std::string> LongestKeys() {
    std::vector<std::string> fields;
    for (size_t i = 0; i < LOBBY_MAX_KEYS_PER_PLAYER; ++i) {
        fields.push_back(std::to_string(i) + std::string(LOBBY_MAX_TEXT - 1, 'k'));
        fields.push_back(std::string(LOBBY_MAX_TEXT, 'v'));
    }
    return fields;
}

// What a player may push is spent on what the others are sent for it: keys
// set out of the room reach no one, a join sends every member the whole
// record. A LOBBY_KICKED step is the administrator's kick.
TEST(LobbyRoomsTest, APlayerSpendsWhatItsMessagesSendTheOthers) {
    const SLobbyMessage keys{LOBBY_SET_KEYS, 0, LongestKeys()};
    const SLobbyMessage join{LOBBY_JOIN, 0, {}};
    const SLobbyMessage kick{LOBBY_KICKED, 0, {}};
    const struct {
        const char* name;
        std::vector<SLobbyMessage> steps;
        CLobbyRooms::ETaken last;
    } cases[] = {
        {"longest keys set twice, then a join", {keys, keys, join}, CLobbyRooms::KEEP},
        {"a join with the longest keys again at once after a kick",
         {keys, join, kick, join},
         CLobbyRooms::END_NOW},
    };
    for (const auto& c : cases) {
        CLobbyRooms rooms(ROOMS_KEY, [](int, const SLobbyMessage&) {});
        rooms.Connect(1);
        ASSERT_EQ(rooms.Take(1, {LOBBY_TITLE, 0, {ROOMS_TITLE, ROOMS_KEY}}), CLobbyRooms::KEEP) << c.name;
        ASSERT_EQ(rooms.Take(1, {LOBBY_LOGIN, 0, {"a"}}), CLobbyRooms::KEEP) << c.name;
        CLobbyRooms::ETaken taken = CLobbyRooms::KEEP;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (c.steps[i].type == LOBBY_KICKED) {
                ASSERT_TRUE(rooms.Kick("a")) << c.name;
                continue;
            }
            taken = rooms.Take(1, c.steps[i]);
            if (i + 1 < c.steps.size()) {
                ASSERT_EQ(taken, CLobbyRooms::KEEP) << c.name << " step " << i;
            }
        }
        EXPECT_EQ(taken, c.last) << c.name;
    }
}

// A page of games costs its asker what a message to the others costs for
// each of its messages: one that asks for page after page is ended as any
// sender past its allowance is, after about a burst's worth.
TEST(LobbyRoomsTest, AskingForGamesPastTheAllowanceEndsTheAsker) {
    constexpr size_t BURST_PAGES = CSendAllowance::BURST_BYTES / CSendAllowance::MESSAGE_BYTES;
    CLobbyRooms rooms(ROOMS_KEY, [](int, const SLobbyMessage&) {});
    rooms.Connect(1);
    ASSERT_EQ(rooms.Take(1, {LOBBY_TITLE, 0, {ROOMS_TITLE, ROOMS_KEY}}), CLobbyRooms::KEEP);
    CLobbyRooms::ETaken taken = CLobbyRooms::KEEP;
    size_t asked = 0;
    // Far past the burst: what grows back while the test runs is no matter.
    while (taken == CLobbyRooms::KEEP && asked < 10 * BURST_PAGES) {
        taken = rooms.Take(1, {LOBBY_GAME_LIST, 0, {}});
        ++asked;
    }
    EXPECT_EQ(taken, CLobbyRooms::END_NOW);
    EXPECT_GT(asked, BURST_PAGES);
}

}  // namespace
