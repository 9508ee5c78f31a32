/*
 * Turns lobby messages into bytes and back, refusing bytes that break the protocol. Reading has
 * two steps: the plain wire form with its bounds, then the type's row in a table, which fixes the
 * field count, the fields that must be nicks and whether the number is a flags word. Each
 * direction has its own table, so a server's type is refused when read as a kit's. Writing applies
 * none of these bounds; its caller keeps them.
 */
#include "platform/gamespy/LobbyProtocol.h"

#include <algorithm>
#include <iterator>

namespace {

// One byte of type, four of number and one of field count.
constexpr size_t HEADER_BYTES = 6;
constexpr size_t FIELD_LENGTH_BYTES = 2;

// What a type's message holds: so many fixed fields, of which those in
// `nickFields` (a bit per field) are nicks, then key and value pairs when
// `pairs` is set; `flags` when its number is a flags word.
struct SShape {
    uint8_t type;
    uint8_t fixedFields;
    // LOBBY_NICK_CHANGED has 3, binary 11, so fields 0 and 1 must both be nicks; LOBBY_SAY_PLAYER
    // has 1, so its text is free.
    uint8_t nickFields;
    bool pairs;
    bool flags;
};

// The nick of LOBBY_LOGIN is not marked as one, so a malformed nick still reads as a whole
// message.
constexpr SShape KIT_SHAPES[] = {
    {LOBBY_TITLE, 2, 0, false, false},      {LOBBY_LOGIN, 1, 0, false, false},
    {LOBBY_JOIN, 0, 0, false, false},       {LOBBY_SAY_ROOM, 1, 0, false, false},
    {LOBBY_SAY_PLAYER, 2, 1, false, false}, {LOBBY_SET_FLAGS, 0, 0, false, true},
    {LOBBY_SET_KEYS, 0, 0, true, false},    {LOBBY_GAME_SET, 1, 0, false, false},
    {LOBBY_GAME_DROP, 0, 0, false, false},  {LOBBY_GAME_LIST, 0, 0, false, false},
};

constexpr SShape SERVER_SHAPES[] = {
    {LOBBY_TITLE_ANSWER, 0, 0, false, false}, {LOBBY_LOGIN_ANSWER, 1, 0, false, false},
    {LOBBY_ROOM_PLAYER, 1, 1, true, true},    {LOBBY_JOINED, 0, 0, false, false},
    {LOBBY_PLAYER_JOINED, 1, 1, true, true},  {LOBBY_PLAYER_LEFT, 1, 1, false, false},
    {LOBBY_NICK_CHANGED, 2, 3, false, false}, {LOBBY_FLAGS_CHANGED, 1, 1, false, true},
    {LOBBY_KEYS_CHANGED, 1, 1, true, false},  {LOBBY_KICKED, 0, 0, false, false},
    {LOBBY_ROOM_TEXT, 2, 1, false, false},    {LOBBY_PLAYER_TEXT, 2, 1, false, false},
    {LOBBY_PLAYER_LIST, 0, 0, false, false},  {LOBBY_GAME_ENTRY, 2, 0, false, false},
    {LOBBY_GAMES_END, 0, 0, false, false},
};

// The wire form without regard to types: false when a length or a count
// reaches past the end or past its bound, or bytes are left over.
bool ReadFields(const uint8_t* data, size_t size, SLobbyMessage* message) {
    if (size < HEADER_BYTES)
        return false;
    message->type = data[0];
    message->number = static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                      static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24;
    const size_t count = data[5];
    if (count > LOBBY_MAX_FIELDS)
        return false;
    // Callers reuse one message for many reads, so the old fields must go.
    message->fields.clear();
    size_t at = HEADER_BYTES;
    for (size_t i = 0; i < count; ++i) {
        // `at` never passes `size`, so the subtraction cannot wrap.
        if (size - at < FIELD_LENGTH_BYTES)
            return false;
        const size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
        at += FIELD_LENGTH_BYTES;
        // With 10 bytes in all and `at` at 8, a length of 3 is refused, as only 2 bytes are left.
        if (length > LOBBY_MAX_TEXT || length > size - at)
            return false;
        message->fields.emplace_back(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    return at == size;
}

template <size_t N>
bool ReadShaped(const SShape (&shapes)[N], const uint8_t* data, size_t size, SLobbyMessage* message) {
    if (!ReadFields(data, size, message))
        return false;
    const auto shape = std::find_if(std::begin(shapes), std::end(shapes),
                                    [message](const SShape& s) { return s.type == message->type; });
    if (shape == std::end(shapes))
        return false;
    const size_t count = message->fields.size();
    // A type with one fixed field and pairs takes 1, 3 or 5 fields; 4 is refused, since 4 - 1 is
    // odd. The first test keeps the subtraction from wrapping.
    if (count < shape->fixedFields || (!shape->pairs && count != shape->fixedFields) ||
        (count - shape->fixedFields) % 2 != 0)
        return false;
    for (size_t i = 0; i < shape->fixedFields; ++i)
        if ((shape->nickFields >> i & 1) != 0 && !IsLobbyNick(message->fields[i]))
            return false;
    return !shape->flags || (message->number & ~LOBBY_FLAGS_ALL) == 0;
}

}  // namespace

// A login with a nick of 5 bytes takes 6 + 2 + 5 = 13.
size_t LobbyMessageBytes(const SLobbyMessage& message) {
    size_t bytes = HEADER_BYTES;
    for (const std::string& field : message.fields)
        bytes += FIELD_LENGTH_BYTES + field.size();
    return bytes;
}

std::vector<uint8_t> WriteLobbyMessage(const SLobbyMessage& message) {
    std::vector<uint8_t> bytes(LobbyMessageBytes(message));
    uint8_t* at = bytes.data();
    *at++ = message.type;
    // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        *at++ = static_cast<uint8_t>(message.number >> shift);
    *at++ = static_cast<uint8_t>(message.fields.size());
    for (const std::string& field : message.fields) {
        *at++ = static_cast<uint8_t>(field.size());
        *at++ = static_cast<uint8_t>(field.size() >> 8);
        at = std::copy(field.begin(), field.end(), at);
    }
    return bytes;
}

bool ReadKitMessage(const uint8_t* data, size_t size, SLobbyMessage* message) {
    return ReadShaped(KIT_SHAPES, data, size, message);
}

bool ReadServerMessage(const uint8_t* data, size_t size, SLobbyMessage* message) {
    return ReadShaped(SERVER_SHAPES, data, size, message);
}

bool IsLobbyNick(const std::string& nick) {
    // Bytes above 0x7F fail whether char is signed or not: as negative values they are below the
    // space, as positive ones above the limit.
    return !nick.empty() && nick.size() <= LOBBY_MAX_NICK &&
           std::all_of(nick.begin(), nick.end(), [](char c) { return c > ' ' && c < 0x7F && c != '*'; });
}
