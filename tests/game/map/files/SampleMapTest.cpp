#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/map/files/MapFiles.h"
#include "game/map/serial/SaverForms.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/maps/SampleMap.h"

namespace {

constexpr int SAMPLE_PATCHES = 2;
const std::string SAMPLE_MAPS = SAMPLE_DATA_FOLDER "/maps/";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample data's maps are what our map maker writes; after a change of the
// map's forms, make_sample_map data/sample/maps sample writes the sample map
// anew, and make_sample_map data/sample/maps lan lan the LAN game's.
TEST(SampleMapTest, TheSampleMapFilesAreWhatTheMapMakerWrites) {
    // Each map made in place, as the maker makes it: a copy of a map pads its
    // aviation slots.
    const struct {
        std::string name;
        CMapInfo (*make)(int patchesX, int patchesY);
    } maps[] = {{"sample", MakeSampleMap}, {"lan", MakeLanMap}};
    for (const auto& made : maps) {
        SCOPED_TRACE(made.name);
        CTempFolder folder;
        CMapInfo map = made.make(SAMPLE_PATCHES, SAMPLE_PATCHES);
        SQuickLoadMapInfo quick = MakeSampleQuickLoad(map);
        ASSERT_TRUE(SaveMapFile(folder.Windows(made.name), true, map, quick));
        ASSERT_TRUE(SaveMapFile(folder.Windows(made.name), false, map, quick));
        EXPECT_EQ(ReadFile(SAMPLE_MAPS + made.name + ".cvm"), folder.Read(made.name + ".cvm"));
        EXPECT_EQ(ReadFile(SAMPLE_MAPS + made.name + ".xml"), folder.Read(made.name + ".xml"));
    }
}

TEST(SampleMapTest, BothFormsOfTheSampleMapReadAsTheSameMap) {
    const CMapInfo made = MakeSampleMap(SAMPLE_PATCHES, SAMPLE_PATCHES);
    for (const char* name : {"maps\\sample.cvm", "maps\\sample.xml"}) {
        SCOPED_TRACE(name);
        CTempFolder copy;
        CMapInfo map;
        SQuickLoadMapInfo quick;
        // Each form alone, so that the newer-file rule picks it.
        const std::string file = ReadFile(SAMPLE_MAPS + (name + 5));
        copy.Write(std::string("maps/") + (name + 5), file);
        CRegistrySlot only(SINGLETON_MAIN_STORAGE,
                           GetKavioBinding().pSLS->CreateStorage((copy.Windows() + "\\").c_str(),
                                                                 STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER));
        std::string used;
        ASSERT_TRUE(LoadMapInfo("maps\\sample", PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, &used));
        EXPECT_EQ(used, name);
        ASSERT_TRUE(LoadQuickMapInfo("maps\\sample", PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_QUICK_LOAD,
                                     QUICK_LOAD_ELEMENT, &quick));
        EXPECT_EQ(quick.Size[0], SAMPLE_PATCHES);
        EXPECT_EQ(quick.Parties, (std::vector<std::string>{"USSR", "German"}));
        auto save = [](CMapInfo record) {
            return Save([&](IStructureSaver* saver) { SerializeRecord(saver, MAP_FILE_CHUNK_MAP, record); });
        };
        EXPECT_EQ(save(map), save(made));
    }
}

}  // namespace
