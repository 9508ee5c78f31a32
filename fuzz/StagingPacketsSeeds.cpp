// Writes the starting corpus of the staging packets fuzz target: every
// packet of the staging room and of the map transfer, and a chat line, one
// per file, into the folder given as the only argument.

#include <functional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/multiplayer/chat/ChatPacket.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/protocol/TransferPackets.h"
#include "tests/game/multiplayer/protocol/ProtocolSamples.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    // Without a folder the program ends with 2 before it writes anything.
    if (folder.empty())
        return 2;
    // The writers below capture these values by reference, so they have to live until the loop has
    // run.
    const SMultiplayerPlayerInfo player = SamplePlayer();
    const SMultiplayerGameInfo game = SampleGame();
    // 300 bytes is a length that does not fit in a single byte.
    const std::vector<uint8_t> chunk(300, 0x5A);
    // The order here names the files, from packet0.bin for the slot given to packet19.bin for the
    // chat line. Add new packets at the end, or every later seed changes its name.
    const std::vector<std::function<void(IDataStream*)>> packets = {
        [](IDataStream* s) { WriteSlotGiven(s, 1); },
        [&](IDataStream* s) { WritePlayerAnnounce(s, player); },
        [&](IDataStream* s) { WritePlayerAnswer(s, player); },
        [](IDataStream* s) { WritePlayerLeft(s, 2); },
        [](IDataStream* s) { WritePlayerKicked(s, 3); },
        [&](IDataStream* s) { WriteGameInfoPacket(s, game); },
        [](IDataStream* s) {
            // Two old IDs, 0 and 2, go with two places, as the fuzz target traps on an accepted
            // packet whose counts differ.
            WriteStartData(s, {{0, 2}, {{3, 0}, {1, 1}}});
        },
        [](IDataStream* s) { WriteNameRequest(s, 1, L"Anna", "pw"); },
        [](IDataStream* s) { WriteNameGiven(s, L"Anna(1)"); },
        [](IDataStream* s) { WriteKeepAlive(s); },
        [](IDataStream* s) { WriteGameRunning(s); },
        [&](IDataStream* s) { WriteSettingsPacket(s, game.settings); },
        [](IDataStream* s) { WriteTransferRequest(s); },
        [](IDataStream* s) { WriteTransferTotal(s, 14001); },
        [](IDataStream* s) { WriteFileHeader(s, "maps\\Alpha.cvm", 900, 5000); },
        [](IDataStream* s) { WriteTextHeader(s, "maps\\Alpha.txt", 12); },
        [&](IDataStream* s) { WriteFileChunk(s, chunk); },
        [](IDataStream* s) { WriteTransferDone(s); },
        [](IDataStream* s) { WriteFileEnd(s); },
        [](IDataStream* s) { WriteChatPacket(s, L"gg \u00fc \U0001F600", L"Anna"); },
    };
    int index = 0;
    for (const auto& write : packets) {
        // A fresh stream for each packet keeps one file to one packet, as the fuzz target reads a
        // single code from the front of its input.
        CRefPtr<IDataStream> stream = MemoryStream(Bytes{});
        write(stream);
        WriteSeed(folder, "packet" + std::to_string(index++) + ".bin", stream.Get());
    }
    return 0;
}
