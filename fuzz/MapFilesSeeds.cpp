// Writes the starting corpus of the map-files fuzz target into the folder
// given as the only argument: our sample map of 2 by 2 patches, a new, empty
// map and a map of more sides than a map has players, each as a packed and
// as an XML map file; an XML map whose few bytes claim the largest grids;
// and a few bytes of junk.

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
    CMapInfo manySides;
    manySides.UnitCreations.Resize(4 * MAX_UNIT_CREATIONS);
    for (bool packed : {true, false})
        if (!SaveMapFile(path + "\\sample", packed, sample, sampleQuick) ||
            !SaveMapFile(path + "\\empty", packed, empty, emptyQuick) ||
            !SaveMapFile(path + "\\many-sides", packed, manySides, emptyQuick))
            return 1;
    const std::string claim = "<item size_x=\"4096\" size_y=\"4096\"/><item/>";
    WriteSeed(folder, "grids-claimed.xml",
              "<base><Terrain><patches>" + claim + "</patches><tiles>" + claim + "</tiles><Altitudes>" +
                  claim + "</Altitudes></Terrain></base>");
    WriteSeed(folder, "junk.cvm", "junkcvm");
    return 0;
}
