// Writes the starting corpus of the lobby's game list as the browse driver
// reads it: entries with a full and a bare description, and the list's end.

#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "outside/network/online/LobbyGameEntry.h"
#include "tests/support/MemoryStreams.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    SNetServerInfo full;
    full.gameName = L"Schlacht um K\u00F6ln";
    full.port = NET_GAME_PORT;
    full.mapName = L"Alpha";
    full.currentPlayers = 3;
    full.maxPlayers = 8;
    full.state = 3;
    full.modName = "mod";
    full.settings = MemoryStream(Bytes{0, 1, 2, 0xFF});
    int index = 0;
    for (const SNetServerInfo& info : {full, SNetServerInfo{}}) {
        std::optional<SLobbyMessage> entry = MakeGameAnnouncement(info);
        if (!entry)
            return 1;
        entry->type = LOBBY_GAME_ENTRY;
        entry->number = 40000;
        entry->fields.insert(entry->fields.begin(), "127.0.0.2");
        WriteSeed(folder, "entry" + std::to_string(index++) + ".bin", WriteLobbyMessage(*entry));
    }
    WriteSeed(folder, "end.bin", WriteLobbyMessage({LOBBY_GAMES_END, 0, {}}));
    return 0;
}
