// Reads arbitrary bytes as the packets a host sends to a client that lacks
// the map "Alpha": each packet is two little-endian bytes of length and that
// many bytes, handed to the client's download in order from the host's peer
// as events of its transfer queue. The download writes into a temporary data
// folder, emptied after each input; whatever it wrote must lie inside that
// folder under a name of the map's, and no partial file may stay behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"

namespace {

constexpr int HOST_PEER = 1;

// One data folder for every input, as the main storage.
struct SFuzzData {
    SFuzzData() {
        AddPacketStreamClass();
        oMain.Use(oFolder);
    }
    CDataFolder oFolder;
    CMainStorageSlot oMain;
};

// The map's own three names; a script lies beside the map under the name the
// stored map gives it, which the input chooses.
bool IsExpectedFile(const std::string& name) {
    const std::string maps = "data\\maps\\";
    if (name.rfind(maps, 0) != 0 || name.find('\\', maps.size()) != std::string::npos)
        return false;
    const std::string file = name.substr(maps.size());
    return file == "Alpha.cvm" || file == "Alpha.xml" || file == "Alpha.txt" ||
           (file.size() > 4 && file.compare(file.size() - 4, 4, ".lua") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SFuzzData fuzz;
    CRefPtr<CScriptedNetDriver> driver = new CScriptedNetDriver;
    for (size_t at = 0; at + 2 <= size;) {
        const size_t length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        driver->Add(Bytes(data + at + 2, data + at + 2 + length), HOST_PEER);
        at += 2 + length;
    }
    {
        CRefPtr<CDownloadRoom> room = new CDownloadRoom("Alpha");
        room->oDownload.hostPeer = HOST_PEER;
        StartMapDownload(&room->oDownload, room.Get(), driver.Get());
        SegmentMapDownload(&room->oDownload);
        SegmentMapDownload(&room->oDownload);
        room->TakeMessages();
        // As the client's game creation does when it goes: a download cut
        // short leaves none of its staged files.
        DropMapDownload(&room->oDownload);
    }
    for (const std::string& file : fuzz.oFolder.ListAll()) {
        if (!IsExpectedFile(file))
            std::abort();
    }
    std::error_code ignored;
    std::filesystem::remove_all(fuzz.oFolder.Root() / "maps", ignored);
    return 0;
}
