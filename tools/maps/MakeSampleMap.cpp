// Writes a map of the sample data in both forms:
// make_sample_map <folder> <base name> [lan] gives <folder>/<base name>.cvm
// and <folder>/<base name>.xml, the sample map or, with "lan", the LAN
// game's map.

#include <cstdio>
#include <string>

#include "game/map/files/MapFiles.h"
#include "tools/maps/SampleMap.h"

namespace {

constexpr int SAMPLE_PATCHES = 2;
constexpr char LAN_MAP_WORD[] = "lan";

}  // namespace

int main(int argc, char** argv) {
    const bool lan = argc == 4 && std::string(argv[3]) == LAN_MAP_WORD;
    if (argc != 3 && !lan) {
        std::fputs("usage: make_sample_map <folder> <base name> [lan]\n", stdout);
        return 2;
    }
    std::string path = argv[1];
    for (char& c : path)
        if (c == '/')
            c = '\\';
    path += std::string("\\") + argv[2];
    CMapInfo map =
        lan ? MakeLanMap(SAMPLE_PATCHES, SAMPLE_PATCHES) : MakeSampleMap(SAMPLE_PATCHES, SAMPLE_PATCHES);
    SQuickLoadMapInfo quick = MakeSampleQuickLoad(map);
    const bool written = SaveMapFile(path, true, map, quick) && SaveMapFile(path, false, map, quick);
    return written ? 0 : 1;
}
