// Reads arbitrary bytes as the commands history's outside data: a replay file
// loaded and played back on a silent AI logic, and a saved game's history
// chunks.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "kavio/serial/StructureSaver2.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace {

// The replays are read from a folder of this run. It is made current only
// while a replay is written and loaded: the fuzzer itself reads and writes
// its corpus by paths relative to the folder it was started in.
const std::filesystem::path& ReplayFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = std::filesystem::temp_directory_path() /
                                     ("replay_fuzz_" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

class CCurrentFolder {
public:
    explicit CCurrentFolder(const std::filesystem::path& folder)
        : oPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CCurrentFolder() { std::filesystem::current_path(oPrevious); }

private:
    std::filesystem::path oPrevious;
};

// Plays every segment the replay holds.
void PlayAll(CCommandsHistory* history, ITransceiver* transceiver) {
    for (const auto& [segment, commands] : history->GetLoaded())
        history->PlaySegment(segment, transceiver);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CSinglePlayerGame game;
    {
        CCurrentFolder inFolder(ReplayFolder());
        std::ofstream("replay.xml", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        game.pHistory->Load("replay.xml");
    }
    PlayAll(game.pHistory, game.pTransceiver);

    CRefPtr<CCommandsHistory> saved = new CCommandsHistory;
    saved->Serialize(CRefPtr<IStructureSaver>(new CStructureSaver2(
        MemoryStream(data, size), SSM_READ, nullptr, CommonFactoryWithGameClasses(), nullptr)));
    PlayAll(saved, game.pTransceiver);
    for (int i = -1; i <= saved->GetNumPlayers(); ++i)
        saved->GetPlayerSide(i);
    return 0;
}
