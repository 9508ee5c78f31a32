// Writes the starting corpus of the map-files fuzz target into the folder
// given as the only argument: our sample map of 2 by 2 patches, a new, empty
// map, a map of more sides than a map has players and one whose description
// lists more parties than a map has sides, each as a packed and as an XML
// map file; an XML map whose few bytes claim the largest grids; a
// few bytes of junk; and a small map whose roads and river are laid from the
// description "input", the target's input itself: as XML it also holds that
// description, once with a few layers and once with more than a road may
// take from one; and a packed map whose roads are so many empty elements
// that they would take more memory than its bytes can stand for.

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ReadBudget.h"
#include "fuzz/FuzzSupport.h"
#include "game/map/files/MapFiles.h"
#include "game/map/stripes/VSODescriptionCache.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/SaverTestSupport.h"
#include "tools/maps/SampleMap.h"

namespace {

// The map as an XML map file with `description` before the end of its root.
std::string XMLMapHolding(CMapInfo map, const std::string& description) {
    SQuickLoadMapInfo quick = MakeSampleQuickLoad(map);
    CRefPtr<IDataStream> stream = MemoryStream("");
    if (!WriteMapFile(stream, false, map, quick))
        return {};
    std::string text = StreamText(stream);
    const size_t end = text.rfind("</base>");
    if (end == std::string::npos)
        return {};
    return text.insert(end, "<VSODescription>" + description + "</VSODescription>");
}

// A packed map file whose terrain's roads are enough empty elements, two
// bytes each, to pass what a read of their bytes may create.
Bytes RoadsPastTheReadBudget() {
    constexpr uint8_t CHUNK_TERRAIN = 1;
    constexpr uint8_t CHUNK_TERRAIN_ROADS = 8;
    constexpr size_t ELEMENT_FILE_BYTES = 2;
    const size_t elementBytes = sizeof(decltype(STerrainInfo::Roads)::value_type);
    const size_t count =
        CReadBudget::FLOOR_BYTES / (elementBytes - CReadBudget::BYTES_PER_BYTE_READ * ELEMENT_FILE_BYTES) +
        1024;
    Bytes roads(ELEMENT_FILE_BYTES * count, 0);
    for (size_t i = 0; i < count; ++i)
        roads[ELEMENT_FILE_BYTES * i] = 1;
    return SavedStream(Chunk(MAP_FILE_CHUNK_MAP, Chunk(CHUNK_TERRAIN, Chunk(CHUNK_TERRAIN_ROADS, roads))));
}

std::string Layers(size_t count) {
    std::string layers = "<Layers>";
    for (size_t i = 0; i < count; ++i)
        layers += "<item NumCells=\"2\"><Texture>roads\\dirt</Texture></item>";
    return layers + "</Layers>";
}

}  // namespace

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
    SQuickLoadMapInfo manyParties;
    for (size_t i = 0; i < 4 * MAX_UNIT_CREATIONS; ++i)
        manyParties.Parties.push_back("Party " + std::to_string(i));
    for (bool packed : {true, false})
        if (!SaveMapFile(path + "\\sample", packed, sample, sampleQuick) ||
            !SaveMapFile(path + "\\empty", packed, empty, emptyQuick) ||
            !SaveMapFile(path + "\\many-sides", packed, manySides, emptyQuick) ||
            !SaveMapFile(path + "\\many-parties", packed, empty, manyParties))
            return 1;
    CMapInfo laid = MakeSampleMap(1, 1);
    for (auto* stripes : {&laid.Terrain.Roads, &laid.Terrain.Rivers})
        for (SVectorStripeObject& stripe : *stripes)
            stripe.DescName = "input";
    SQuickLoadMapInfo laidQuick = MakeSampleQuickLoad(laid);
    if (!SaveMapFile(path + "\\laid", true, laid, laidQuick))
        return 1;
    const size_t tooMany = CVSODescriptionCache::MAX_DESCRIPTION_BYTES / sizeof(SVSOLayer) + 1;
    const std::vector<std::pair<const char*, std::string>> described = {
        {"laid-few.xml", XMLMapHolding(laid, "<AmbientSound>river</AmbientSound>" + Layers(2))},
        {"laid-many.xml", XMLMapHolding(laid, Layers(tooMany))},
    };
    for (const auto& [name, text] : described) {
        if (text.empty())
            return 1;
        WriteSeed(folder, name, text);
    }
    const std::string claim = "<item size_x=\"4096\" size_y=\"4096\"/><item/>";
    WriteSeed(folder, "grids-claimed.xml",
              "<base><Terrain><patches>" + claim + "</patches><tiles>" + claim + "</tiles><Altitudes>" +
                  claim + "</Altitudes></Terrain></base>");
    WriteSeed(folder, "junk.cvm", "junkcvm");
    WriteSeed(folder, "roads-claimed.cvm", RoadsPastTheReadBudget());
    return 0;
}
