// Reads arbitrary bytes as a lobby message, as the server takes a kit's and
// as the kit takes the server's. What a reader accepts must write back to the
// very same bytes; what the server's reader accepts then goes to the rooms of
// a server with one player logged in, in the room and hosting a game, as
// from that player and from a stranger, which must take or refuse it without
// harm.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gamespy/LobbyProtocol.h"
#include "tools/lobby-server/LobbyRooms.h"

namespace {

constexpr int PLAYER = 1;
constexpr int STRANGER = 2;

void WritesBackTheSame(const SLobbyMessage& message, const uint8_t* data, size_t size) {
    if (WriteLobbyMessage(message) != std::vector<uint8_t>(data, data + size))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SLobbyMessage message;
    if (ReadServerMessage(data, size, &message))
        WritesBackTheSame(message, data, size);
    if (!ReadKitMessage(data, size, &message))
        return 0;
    WritesBackTheSame(message, data, size);
    CLobbyRooms rooms("key", [](int, const SLobbyMessage&) {});
    rooms.Connect(PLAYER);
    rooms.Connect(STRANGER);
    if (rooms.Take(PLAYER, {LOBBY_TITLE, 0, {"game", "key"}}) != CLobbyRooms::KEEP ||
        rooms.Take(PLAYER, {LOBBY_LOGIN, 0, {"Alice"}}) != CLobbyRooms::KEEP ||
        rooms.Take(PLAYER, {LOBBY_JOIN, 0, {}}) != CLobbyRooms::KEEP ||
        rooms.Take(PLAYER, {LOBBY_GAME_SET, 0, {"game"}}) != CLobbyRooms::KEEP)
        std::abort();
    rooms.Take(PLAYER, message);
    rooms.Take(STRANGER, message);
    return 0;
}
