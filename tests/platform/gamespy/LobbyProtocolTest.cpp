// The lobby protocol's readers: every message a side may send reads back as
// written on the other side and only there, and a message that breaks its
// type's shape or reaches past its bytes is refused whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gamespy/LobbyProtocol.h"
#include "tests/support/MemoryStreams.h"

namespace {

// "Kit" names the sender here, not the reader: this is the check a server makes on bytes that came
// from a kit. ReadsAsServer is the same for the other direction.
bool ReadsAsKit(const Bytes& bytes, SLobbyMessage* message) {
    return ReadKitMessage(bytes.data(), bytes.size(), message);
}

bool ReadsAsServer(const Bytes& bytes, SLobbyMessage* message) {
    return ReadServerMessage(bytes.data(), bytes.size(), message);
}

// Each message is written once and given to both readers. The second must refuse it, so a type
// accepted in both directions would fail here.
TEST(LobbyProtocolTest, EachSidesMessagesReadBackOnTheOtherSideOnly) {
    const std::string longest(LOBBY_MAX_TEXT, 't');
    // Keys go as name and value pairs, so a kit's key change holds an even number of fields;
    // LOBBY_MAX_FIELDS - 1 is the longest such list under the bound. A login may ask for a nick
    // with spaces, which the nicks a server sends may not have.
    const SLobbyMessage fromKits[] = {
        {LOBBY_TITLE, 0, {"game", "key"}},
        {LOBBY_LOGIN, 0, {"any nick at all"}},
        {LOBBY_SAY_PLAYER, 2, {"Bob", longest}},
        {LOBBY_SET_FLAGS, LOBBY_FLAGS_ALL, {}},
        {LOBBY_SET_KEYS, 0, std::vector<std::string>(LOBBY_MAX_FIELDS - 1, "k")},
    };
    // 0x9 sets the first and the last of the four flags. An empty text is allowed where an empty
    // nick is not, and braces in a nick are taken as they stand.
    const SLobbyMessage fromServer[] = {
        {LOBBY_LOGIN_ANSWER, LOBBY_LOGIN_IN_USE, {"Alice"}},
        {LOBBY_ROOM_PLAYER, 0x9, {"Alice", "b_player_flag", "AWAY"}},
        {LOBBY_NICK_CHANGED, 0, {"Bob", std::string(LOBBY_MAX_NICK, 'r')}},
        {LOBBY_KICKED, 0, {}},
        {LOBBY_PLAYER_TEXT, 0, {"Bob{0}", ""}},
        {LOBBY_PLAYER_LIST, 0, {}},
    };
    // Shared by all the reads, so a reader must replace what the last one left: LOBBY_KICKED,
    // without fields, follows a nick change with two, and any left over would break the
    // comparison.
    SLobbyMessage read;
    for (const SLobbyMessage& message : fromKits) {
        const Bytes bytes = WriteLobbyMessage(message);
        EXPECT_TRUE(ReadsAsKit(bytes, &read)) << int(message.type);
        EXPECT_EQ(read, message) << int(message.type);
        EXPECT_FALSE(ReadsAsServer(bytes, &read)) << int(message.type);
    }
    for (const SLobbyMessage& message : fromServer) {
        const Bytes bytes = WriteLobbyMessage(message);
        EXPECT_TRUE(ReadsAsServer(bytes, &read)) << int(message.type);
        EXPECT_EQ(read, message) << int(message.type);
        EXPECT_FALSE(ReadsAsKit(bytes, &read)) << int(message.type);
    }
}

// A written message's vector takes its bytes and no more, as the server
// counts it while it waits: a key change of many short fields as well as a
// line of one long one.
TEST(LobbyProtocolTest, AWrittenMessageTakesItsBytesAndNoMore) {
    // The least a message takes is 6 bytes: one of type, four of number, one of field count. Each
    // field adds two bytes of length and its text, so a field "k" takes 3.
    const SLobbyMessage messages[] = {
        {LOBBY_JOINED, 0, {}},
        {LOBBY_KEYS_CHANGED, 0, std::vector<std::string>(LOBBY_MAX_FIELDS, "k")},
        {LOBBY_ROOM_TEXT, 0, {"Bob", std::string(LOBBY_MAX_TEXT, 't')}},
    };
    for (const SLobbyMessage& message : messages) {
        const Bytes bytes = WriteLobbyMessage(message);
        EXPECT_EQ(bytes.size(), LobbyMessageBytes(message)) << int(message.type);
        // Equal sizes alone would not show spare room: a vector grown byte by byte usually
        // reserves more than it holds.
        EXPECT_EQ(bytes.capacity(), bytes.size()) << int(message.type);
    }
}

TEST(LobbyProtocolTest, MalformedMessagesAreRefused) {
    const Bytes login = WriteLobbyMessage({LOBBY_LOGIN, 0, {"Alice"}});
    struct SCase {
        const char* name;
        Bytes bytes;
        // Picks the reader for the message's own direction. The other would refuse it for its type
        // alone, and the broken shape would go untested.
        bool toServer;
    };
    // The short cases are spelled out byte by byte: "a length past the end" claims 9 bytes of text
    // where one follows. The others rely on WriteLobbyMessage writing what it is given unchecked.
    // LOBBY_MAX_FIELDS + 1 is even, so pairing is not what refuses "too many fields".
    const SCase cases[] = {
        {"no bytes", {}, true},
        {"a header cut short", {LOBBY_JOIN, 0, 0, 0, 0}, true},
        {"a field cut short", Bytes(login.begin(), login.end() - 1), true},
        {"a length past the end", {LOBBY_LOGIN, 0, 0, 0, 0, 1, 9, 0, 'A'}, true},
        {"a field count past the fields", {LOBBY_JOIN, 0, 0, 0, 0, 1}, true},
        {"bytes left over",
         [&] {
             // The login stays whole and readable up to its last byte; only the one after it is
             // wrong.
             Bytes b = login;
             b.push_back(0);
             return b;
         }(),
         true},
        {"too many fields",
         WriteLobbyMessage({LOBBY_SET_KEYS, 0, std::vector<std::string>(LOBBY_MAX_FIELDS + 1)}), true},
        {"a text above the bound",
         WriteLobbyMessage({LOBBY_SAY_ROOM, 0, {std::string(LOBBY_MAX_TEXT + 1, 'x')}}), true},
        {"an unknown type", WriteLobbyMessage({200, 0, {}}), true},
        {"a missing field", WriteLobbyMessage({LOBBY_TITLE, 0, {"game"}}), true},
        {"a key without its value", WriteLobbyMessage({LOBBY_SET_KEYS, 0, {"key"}}), true},
        {"flags beyond the four", WriteLobbyMessage({LOBBY_SET_FLAGS, 0x10, {}}), true},
        {"a nick too long", WriteLobbyMessage({LOBBY_PLAYER_LEFT, 0, {std::string(LOBBY_MAX_NICK + 1, 'n')}}),
         false},
        {"an empty nick", WriteLobbyMessage({LOBBY_ROOM_TEXT, 0, {"", "text"}}), false},
        {"a nick with a space", WriteLobbyMessage({LOBBY_NICK_CHANGED, 0, {"Bob", "B b"}}), false},
        {"all players as a nick", WriteLobbyMessage({LOBBY_PLAYER_JOINED, 0, {"*"}}), false},
    };
    for (const SCase& c : cases) {
        SLobbyMessage read;
        EXPECT_FALSE(c.toServer ? ReadsAsKit(c.bytes, &read) : ReadsAsServer(c.bytes, &read)) << c.name;
    }
}

}  // namespace
