// The online kit against a lobby that floods it: the room's players and
// each player's keys the kit keeps stay within their bounds, and the room
// goes on working.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gamespy/LobbyProtocol.h"
#include "platform/gamespy/Peer.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/RecordingKit.h"
#include "tests/platform/gamespy/ScriptedLobby.h"

namespace {

constexpr size_t FLOODING_PLAYERS = 4 * LOBBY_MAX_ROOM_PLAYERS;

std::string Nick(size_t index) { return "p" + std::to_string(index); }

std::string Key(size_t index) { return "k" + std::to_string(index); }

// The nicks the kit's enumeration gives.
std::vector<std::string> RoomNicks(PEER peer) {
    std::vector<std::string> nicks;
    peerEnumPlayers(
        peer, TitleRoom,
        [](PEER, PEERBool, RoomType, int index, const char* nick, int, void* param) {
            if (index >= 0)
                static_cast<std::vector<std::string>*>(param)->push_back(nick);
        },
        &nicks);
    return nicks;
}

// The values of keys 0 to count-1 of `nick` that the kit gives.
std::vector<std::string> KeyValues(PEER peer, const std::string& nick, size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(Key(i));
    std::vector<const char*> keys;
    for (const std::string& name : names)
        keys.push_back(name.c_str());
    std::vector<std::string> values;
    peerGetRoomKeys(
        peer, TitleRoom, nick.c_str(), static_cast<int>(keys.size()), keys.data(),
        [](PEER, PEERBool success, RoomType, const char*, int num, const char**, const char** got,
           void* param) {
            for (int i = 0; success && i < num; ++i)
                static_cast<std::vector<std::string>*>(param)->push_back(got[i]);
        },
        &values, PEERFalse);
    return values;
}

size_t LinesStarting(const CRecordingKit& kit, const std::string& start) {
    return static_cast<size_t>(
        std::count_if(kit.Lines().begin(), kit.Lines().end(),
                      [&](const std::string& line) { return line.starts_with(start); }));
}

// Every field pair a message holds: the keys from `first`, each with "v".
SLobbyMessage KeysMessage(const std::string& nick, size_t first) {
    SLobbyMessage message{LOBBY_KEYS_CHANGED, 0, {nick}};
    for (size_t i = first; i < first + LOBBY_MAX_KEYS_PER_PLAYER; ++i) {
        message.fields.push_back(Key(i));
        message.fields.push_back("v");
    }
    return message;
}

TEST(PeerRoomBoundsTest, AFloodingLobbyGrowsTheRoomOnlyToItsBounds) {
    CScriptedLobby lobby;
    ASSERT_FALSE(lobby.Address().empty());
    CScopedEnvironment environment;
    environment.Set("OSTENVAL_LOBBY", lobby.Address());
    CRecordingKit kit;
    ASSERT_TRUE(kit.SetTitle("anyKey"));
    kit.Connect("Alice");
    ASSERT_TRUE(ThinkUntilSeen({&kit}, kit, "connected 1"));
    kit.JoinRoom();
    ASSERT_TRUE(ThinkUntilSeen({&kit}, kit, "roomJoined 1 0"));

    for (size_t i = 0; i < FLOODING_PLAYERS; ++i)
        lobby.Send({LOBBY_PLAYER_JOINED, LOBBY_FLAG_CHAT_ROOM, {Nick(i)}});
    // Two messages of new keys for one player, and changes for players the
    // kit does not keep.
    lobby.Send(KeysMessage(Nick(0), 0));
    lobby.Send(KeysMessage(Nick(0), LOBBY_MAX_KEYS_PER_PLAYER));
    lobby.Send(KeysMessage(Nick(FLOODING_PLAYERS - 1), 0));
    lobby.Send({LOBBY_FLAGS_CHANGED, LOBBY_FLAG_AWAY, {Nick(FLOODING_PLAYERS - 1)}});
    lobby.Send({LOBBY_ROOM_TEXT, 0, {"Marker", "end"}});
    ASSERT_TRUE(ThinkUntilSeen({&kit}, kit, "room Marker end"));

    std::vector<std::string> expectedNicks;
    for (size_t i = 0; i < LOBBY_MAX_ROOM_PLAYERS; ++i)
        expectedNicks.push_back(Nick(i));
    std::vector<std::string> nicks = RoomNicks(kit.Get());
    std::sort(nicks.begin(), nicks.end());
    std::sort(expectedNicks.begin(), expectedNicks.end());
    EXPECT_EQ(nicks, expectedNicks);
    EXPECT_EQ(LinesStarting(kit, "joined "), LOBBY_MAX_ROOM_PLAYERS);

    std::vector<std::string> expectedValues(2 * LOBBY_MAX_KEYS_PER_PLAYER, "");
    std::fill_n(expectedValues.begin(), LOBBY_MAX_KEYS_PER_PLAYER, "v");
    EXPECT_EQ(KeyValues(kit.Get(), Nick(0), 2 * LOBBY_MAX_KEYS_PER_PLAYER), expectedValues);
    EXPECT_EQ(LinesStarting(kit, "key "), LOBBY_MAX_KEYS_PER_PLAYER);
    EXPECT_EQ(LinesStarting(kit, "key " + Nick(FLOODING_PLAYERS - 1)), 0u);
    EXPECT_EQ(LinesStarting(kit, "flags "), 0u);

    // A player who leaves makes room for one who comes.
    lobby.Send({LOBBY_PLAYER_LEFT, 0, {Nick(0)}});
    lobby.Send({LOBBY_PLAYER_JOINED, LOBBY_FLAG_CHAT_ROOM, {"Late"}});
    ASSERT_TRUE(ThinkUntilSeen({&kit}, kit, "joined Late"));
    nicks = RoomNicks(kit.Get());
    EXPECT_EQ(nicks.size(), LOBBY_MAX_ROOM_PLAYERS);
    EXPECT_EQ(std::count(nicks.begin(), nicks.end(), "Late"), 1);
}

}  // namespace
