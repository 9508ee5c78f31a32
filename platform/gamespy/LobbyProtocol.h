#pragma once
// The messages between the online kit and the lobby server of ours. Each ENet
// packet holds one message: a type byte, a number (flags, a result or a
// message type), a count of text fields and the fields, each a 16-bit length
// and its bytes; numbers are little-endian. Both sides read the other's
// messages as outside data: a message that does not keep to its type's shape
// is refused whole, and the reader then ends the connection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bounds of what one message may carry.
constexpr size_t LOBBY_MAX_NICK = 32;
constexpr size_t LOBBY_MAX_TEXT = 1024;
constexpr size_t LOBBY_MAX_FIELDS = 33;
// A player's distinct room keys: all of them fit one message with the nick.
constexpr size_t LOBBY_MAX_KEYS_PER_PLAYER = (LOBBY_MAX_FIELDS - 1) / 2;
// The players of one room a kit keeps: more than a lobby of ours lets in.
constexpr size_t LOBBY_MAX_ROOM_PLAYERS = 256;
// The player flags a lobby keeps: in the chat room, in a staging room,
// playing, away.
constexpr uint32_t LOBBY_FLAG_CHAT_ROOM = 0x1;
constexpr uint32_t LOBBY_FLAG_STAGING_ROOM = 0x2;
constexpr uint32_t LOBBY_FLAG_PLAYING = 0x4;
constexpr uint32_t LOBBY_FLAG_AWAY = 0x8;
constexpr uint32_t LOBBY_FLAGS_ALL = 0xF;

enum ELobbyMessage : uint8_t {
    // Kit to server.
    LOBBY_TITLE = 1,   // game name, key
    LOBBY_LOGIN,       // nick
    LOBBY_JOIN,        //
    LOBBY_SAY_ROOM,    // text; number: message type
    LOBBY_SAY_PLAYER,  // target nick, text; number: message type
    LOBBY_SET_FLAGS,   // number: the player's flags
    LOBBY_SET_KEYS,    // key, value pairs
    // A hosted game's description, kept while the connection lasts and
    // withdrawn with it; needs a title but no login.
    LOBBY_GAME_SET,   // description
    LOBBY_GAME_DROP,  // withdraws it
    LOBBY_GAME_LIST,  // asks for a page of the title's games; number: 0, or the last page's cursor
    // Server to kit.
    LOBBY_TITLE_ANSWER = 64,  // number: 1 accepted, 0 refused
    LOBBY_LOGIN_ANSWER,       // nick; number: ELobbyLogin
    LOBBY_ROOM_PLAYER,    // nick, then key, value pairs; number: flags. One per player before LOBBY_JOINED
    LOBBY_JOINED,         // number: 0 joined
    LOBBY_PLAYER_JOINED,  // nick, then key, value pairs; number: flags
    LOBBY_PLAYER_LEFT,    // nick
    LOBBY_NICK_CHANGED,   // old nick, new nick
    LOBBY_FLAGS_CHANGED,  // nick; number: flags
    LOBBY_KEYS_CHANGED,   // nick, then key, value pairs
    LOBBY_KICKED,         //
    LOBBY_ROOM_TEXT,      // sender nick, text; number: message type
    LOBBY_PLAYER_TEXT,    // sender nick, text; number: message type
    LOBBY_PLAYER_LIST,    // ends a resent room list, the LOBBY_ROOM_PLAYER messages just before it
    // A game of the title: the host's address as the lobby saw it, the
    // description; number: the port it came from. One per game of the page
    // before LOBBY_GAMES_END.
    LOBBY_GAME_ENTRY,
    LOBBY_GAMES_END,  // number: the cursor that asks for the next page; 0 when the list is whole
};

// The most games one page of the list holds, so that a request of a few
// bytes draws a bounded answer.
constexpr size_t LOBBY_GAMES_PER_PAGE = 8;

enum ELobbyLogin : uint32_t {
    LOBBY_LOGIN_DONE = 0,
    LOBBY_LOGIN_IN_USE = 1,
    LOBBY_LOGIN_INVALID = 2,
};

struct SLobbyMessage {
    uint8_t type = 0;
    uint32_t number = 0;
    std::vector<std::string> fields;
    bool operator==(const SLobbyMessage&) const = default;
};

// What the message takes on the wire; WriteLobbyMessage's vector holds that
// much and no more, so that what waits is counted as what it takes.
size_t LobbyMessageBytes(const SLobbyMessage& message);
std::vector<uint8_t> WriteLobbyMessage(const SLobbyMessage& message);
// The server's reading of a kit's message, and the kit's of the server's;
// false (and `message` unspecified) when the bytes are not a whole message of
// that direction.
bool ReadKitMessage(const uint8_t* data, size_t size, SLobbyMessage* message);
bool ReadServerMessage(const uint8_t* data, size_t size, SLobbyMessage* message);
// A nick the lobby accepts: 1 to LOBBY_MAX_NICK bytes of printable ASCII
// other than space and '*', which stands for all players.
bool IsLobbyNick(const std::string& nick);
