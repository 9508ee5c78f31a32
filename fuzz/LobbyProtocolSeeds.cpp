// Writes one seed for each lobby message of either side.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gamespy/LobbyProtocol.h"

// Turns a table of sample messages into bytes with WriteLobbyMessage and stores each in a file of
// its own. The folder must exist beforehand, since opening a file stream creates no folders.
int main(int argc, char** argv) {
    // The program's own name counts as an argument, so 2 means exactly one folder was given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    // Each row gives type, number and text fields, in that order. Keep one row per type, because
    // the type alone names the file and a second row would overwrite the first.
    const SLobbyMessage messages[] = {
        {LOBBY_TITLE, 0, {"game", "key"}},
        {LOBBY_LOGIN, 0, {"Bob"}},
        {LOBBY_JOIN, 0, {}},
        {LOBBY_SAY_ROOM, 0, {"hello"}},
        {LOBBY_SAY_PLAYER, 0, {"Alice", "hi"}},
        {LOBBY_SET_FLAGS, LOBBY_FLAG_AWAY, {}},
        {LOBBY_SET_KEYS, 0, {"b_player_flag", "AWAY"}},
        {LOBBY_GAME_SET, 0, {"description"}},
        {LOBBY_GAME_DROP, 0, {}},
        {LOBBY_GAME_LIST, 0, {}},
        {LOBBY_TITLE_ANSWER, 1, {}},
        {LOBBY_LOGIN_ANSWER, LOBBY_LOGIN_DONE, {"Bob"}},
        {LOBBY_ROOM_PLAYER, LOBBY_FLAG_CHAT_ROOM, {"Alice", "b_player_flag", "IN_GS_CHAT"}},
        {LOBBY_JOINED, 0, {}},
        {LOBBY_PLAYER_JOINED, 0, {"Carol"}},
        {LOBBY_PLAYER_LEFT, 0, {"Carol"}},
        {LOBBY_NICK_CHANGED, 0, {"Bob", "Robert"}},
        {LOBBY_FLAGS_CHANGED, LOBBY_FLAG_PLAYING, {"Alice"}},
        {LOBBY_KEYS_CHANGED, 0, {"Alice", "b_player_flag", "IN_GAME"}},
        {LOBBY_KICKED, 0, {}},
        {LOBBY_ROOM_TEXT, 0, {"Alice", "hello"}},
        {LOBBY_PLAYER_TEXT, 0, {"Alice", "hi"}},
        {LOBBY_PLAYER_LIST, 0, {}},
        {LOBBY_GAME_ENTRY, 40000, {"127.0.0.1", "description"}},
        {LOBBY_GAMES_END, 0, {}},
    };
    for (const SLobbyMessage& message : messages) {
        const std::vector<uint8_t> bytes = WriteLobbyMessage(message);
        // Binary mode keeps a byte of value 10 from being translated as a line end. The temporary
        // stream closes at the end of the statement, which flushes the file before the next
        // message.
        std::ofstream(std::string(argv[1]) + "/message-" + std::to_string(message.type), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}
