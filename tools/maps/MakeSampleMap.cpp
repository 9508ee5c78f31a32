// Writes the sample map in both forms: make_sample_map <folder> <base name>
// gives <folder>/<base name>.cvm and <folder>/<base name>.xml.

#include <cstdio>
#include <string>

#include "game/map/files/MapFiles.h"
#include "tools/maps/SampleMap.h"

namespace {

constexpr int SAMPLE_PATCHES = 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_sample_map <folder> <base name>\n", stdout);
        return 2;
    }
    std::string path = argv[1];
    for (char& c : path)
        if (c == '/')
            c = '\\';
    path += std::string("\\") + argv[2];
    CMapInfo map = MakeSampleMap(SAMPLE_PATCHES, SAMPLE_PATCHES);
    SQuickLoadMapInfo quick = MakeSampleQuickLoad(map);
    const bool written = SaveMapFile(path, true, map, quick) && SaveMapFile(path, false, map, quick);
    return written ? 0 : 1;
}
