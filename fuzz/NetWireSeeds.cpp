// Writes the starting corpus of the network's wire forms fuzz target: the
// probe, answers with and without settings, and each control kind, one per
// file, into the folder given as the only argument.

#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "outside/network/wire/ControlMessage.h"
#include "outside/network/wire/ServerAnswer.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    WriteSeed(folder, "probe.bin", EncodeProbe());

    SNetServerInfo full;
    full.gameName = L"Schlacht um K\u00F6ln \U0001F600";
    full.port = NET_GAME_PORT;
    full.mapName = L"\u041A\u0430\u0440\u0442\u0430";
    full.gameType = "dm";
    full.currentPlayers = 3;
    full.maxPlayers = 8;
    full.state = 3;
    full.passwordRequired = 1;
    full.modName = "mod";
    full.modVersion = "1.2";
    full.settings = MemoryStream(Bytes{0, 1, 2, 0xFF, 0x80});
    SNetServerInfo bare;
    int index = 0;
    for (const SNetServerInfo* info : {&full, &bare}) {
        const std::optional<std::vector<uint8_t>> answer = EncodeAnswer(*info);
        if (!answer)
            return 1;
        WriteSeed(folder, "answer" + std::to_string(index++) + ".bin", *answer);
    }

    const SControlMessage messages[] = {
        {CONTROL_INTRODUCE, 0x0100007F, 50123, 0x0123456789ABCDEFull},
        {CONTROL_EXPECT, 0, 0, 0x0123456789ABCDEFull},
        {CONTROL_HELLO, 0, 0, 42},
        {CONTROL_WELCOME, 0, 0, 0},
        {CONTROL_GONE, 0, 0, 42},
    };
    for (const SControlMessage& message : messages)
        WriteSeed(folder, "control" + std::to_string(message.kind) + ".bin", EncodeControl(message));
    return 0;
}
