/*
 * Checks that tileset and crosset descriptions are read from XML files in the main data storage. A
 * temporary folder is mounted as that storage for each test that needs files, and the loaders
 * report by their result whether the file could be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/KavioBinding.h"
#include "game/map/info/TerrainSetLoading.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

namespace {

// A data folder with a tileset and a crosset description, mounted as the
// main data storage while the object lives.
class CTerrainSets {
public:
    CTerrainSets()
        : oSlot(SINGLETON_MAIN_STORAGE,
                GetKavioBinding().pSLS->CreateStorage((oFolder.Windows() + "\\").c_str(), STREAM_ACCESS_READ,
                                                      STORAGE_TYPE_FOLDER)) {
        // The files are written after the storage has been opened on the folder, so the loaders
        // must find files added later.
        oFolder.Write("terrain/sets/1/tileset.xml",
                      "<base><tileset><name>summer</name>"
                      "<terrtypes><item><name>grass</name></item></terrtypes></tileset></base>");
        oFolder.Write("terrain/sets/1/crosset.xml",
                      "<base><crosset><crosses><item/><item/></crosses></crosset></base>");
        oFolder.Write("terrain/sets/1/other.xml", "<base><something/></base>");
        oFolder.Write("terrain/sets/1/broken.xml", "<base><tileset>");
    }

private:
    // The order of these two members matters: the slot's storage is created from the folder's
    // path, so the folder must be built first. Destruction runs the other way, so the slot goes
    // before the folder.
    CTempFolder oFolder;
    CRegistrySlot oSlot;
};

TEST(TerrainSetLoadingTest, DescriptionsAreReadFromTheirFiles) {
    CTerrainSets sets;
    STilesetDesc tileset;
    // The name is given without its extension, and the file read is tileset.xml. The second
    // argument names the element to look for inside the root.
    ASSERT_TRUE(LoadTilesetDesc("terrain\\sets\\1\\tileset", "tileset", tileset));
    EXPECT_EQ(tileset.name, "summer");
    ASSERT_EQ(tileset.terrtypes.size(), 1u);
    EXPECT_EQ(tileset.terrtypes[0].name, "grass");
    SCrossetDesc crosset;
    ASSERT_TRUE(LoadCrossetDesc("terrain\\sets\\1\\crosset", "crosset", crosset));
    EXPECT_EQ(crosset.crosses.size(), 2u);
}

TEST(TerrainSetLoadingTest, OnlyAFileThatIsMissingOrDamagedFails) {
    struct SCase {
        const char* name;
        bool result;
    };
    // A well-formed file without the wanted element still counts as loaded. The failures are a
    // file that does not exist, one whose tags are never closed and a path that leads out of the
    // folder.
    const SCase cases[] = {
        {"terrain\\sets\\1\\other", true},  // no tileset element: left as it was
        {"terrain\\sets\\1\\missing", false},
        {"terrain\\sets\\1\\broken", false},
        {"..\\outside", false},
    };
    CTerrainSets sets;
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        STilesetDesc tileset;
        tileset.name = "kept";
        EXPECT_EQ(LoadTilesetDesc(test.name, "tileset", tileset), test.result);
        // The old name is checked only after a success; what a failed load leaves in the
        // description is not laid down here.
        if (test.result) {
            EXPECT_EQ(tileset.name, "kept");
        }
    }
}

TEST(TerrainSetLoadingTest, WithoutAMainStorageNothingLoads) {
    CRegistrySlot main(GetKavioBinding().pSingleton, SINGLETON_MAIN_STORAGE);
    // With no main storage registered there is nothing to open the file from, and the loader must
    // answer false.
    GetKavioBinding().pSingleton->Remove(SINGLETON_MAIN_STORAGE);
    SCrossetDesc crosset;
    EXPECT_FALSE(LoadCrossetDesc("terrain\\sets\\1\\crosset", "crosset", crosset));
}

}  // namespace
