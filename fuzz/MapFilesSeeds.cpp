// Writes the starting corpus of the map-files fuzz target into the folder
// given as the only argument: our sample map of 2 by 2 patches and a new,
// empty map, each as a packed and as an XML map file.

#include <string>

#include "base/KavioBinding.h"
#include "fuzz/FuzzSupport.h"
#include "game/map/files/MapFiles.h"
#include "tools/maps/SampleMap.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    std::string path = folder;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    CMapInfo sample = MakeSampleMap(2, 2);
    SQuickLoadMapInfo sampleQuick = MakeSampleQuickLoad(sample);
    CMapInfo empty;
    SQuickLoadMapInfo emptyQuick;
    for (bool packed : {true, false})
        if (!SaveMapFile(path + "\\sample", packed, sample, sampleQuick) ||
            !SaveMapFile(path + "\\empty", packed, empty, emptyQuick))
            return 1;
    return 0;
}
