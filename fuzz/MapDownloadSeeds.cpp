// Writes the starting corpus of the map-download fuzz target into the folder
// given as the only argument: a whole transfer of a small map with script and
// text, one without script, and one cut in the middle of the map.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"

namespace {

// The packets in the target's form: each behind its two bytes of length.
void Append(Bytes& input, const Bytes& packet) {
    input.push_back(static_cast<uint8_t>(packet.size()));
    input.push_back(static_cast<uint8_t>(packet.size() >> 8));
    input.insert(input.end(), packet.begin(), packet.end());
}

template <class Writer>
void AppendPacket(Bytes& input, Writer write) {
    Append(input, PacketBytes(write));
}

// A host's whole answer for the map as the folder holds it; `cut` ends it
// after that many packets.
Bytes Transfer(const CDataFolder& folder, bool script, size_t cut = 1000) {
    const std::string map = folder.Read("maps\\Alpha.cvm");
    const Bytes packedMap = Deflate(map);
    const std::string lua = "-- script";
    const Bytes packedLua = Deflate(lua);
    const std::string text = "Alpha";
    std::vector<Bytes> packets;
    const auto add = [&](auto write) { packets.push_back(PacketBytes(write)); };
    add([&](IDataStream* s) {
        WriteTransferTotal(
            s, static_cast<int>(packedMap.size() + (script ? packedLua.size() : 0) + text.size()));
    });
    add([&](IDataStream* s) {
        WriteFileHeader(s, "maps\\Alpha.cvm", static_cast<int>(packedMap.size()),
                        static_cast<int>(map.size()));
    });
    add([&](IDataStream* s) { WriteFileChunk(s, packedMap); });
    add([](IDataStream* s) { WriteFileEnd(s); });
    if (script) {
        add([&](IDataStream* s) {
            WriteFileHeader(s, "maps\\alpha.lua", static_cast<int>(packedLua.size()),
                            static_cast<int>(lua.size()));
        });
        add([&](IDataStream* s) { WriteFileChunk(s, packedLua); });
        add([](IDataStream* s) { WriteFileEnd(s); });
    }
    add([&](IDataStream* s) { WriteTextHeader(s, "maps\\Alpha.txt", static_cast<int>(text.size())); });
    add([&](IDataStream* s) { WriteFileChunk(s, Bytes(text.begin(), text.end())); });
    add([](IDataStream* s) { WriteFileEnd(s); });
    add([](IDataStream* s) { WriteTransferDone(s); });
    Bytes input;
    for (size_t i = 0; i < packets.size() && i < cut; ++i)
        Append(input, packets[i]);
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    AddPacketStreamClass();
    for (bool script : {true, false}) {
        CDataFolder data;
        CMainStorageSlot main;
        main.Use(data);
        if (!WriteTestMap(data, "Alpha", {script ? "scripts\\alpha" : ""}))
            return 1;
        WriteSeed(folder, script ? "with-script" : "without-script", Transfer(data, script));
        if (script)
            WriteSeed(folder, "cut", Transfer(data, script, 3));
    }
    return 0;
}
