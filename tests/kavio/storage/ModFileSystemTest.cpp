/*
 * Exercises a storage made of named layers, each a storage of its own. The constructor creates the
 * base layer from its path, and AddStorage puts further ones on top or replaces the one with the
 * same name. A lookup asks the newest layer first and falls through to older ones until a layer
 * has the name. Enumeration merges all layers into one sorted list taken at the moment the
 * enumerator is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Strings.h"
#include "kavio/storage/CommonFileSystem.h"
#include "kavio/storage/ModFileSystem.h"
#include "tests/support/StorageFixtures.h"

namespace {

// A game folder and a mod folder, each with an archive and loose files, with
// names in both.
class ModFileSystemTest : public ::testing::Test {
protected:
    // Both archives contain the tank file under different spellings, so which text comes back
    // tells which layer answered. The other names exist in one folder only.
    void SetUp() override {
        WriteArchive(game, "data/data.pak", {{"units/tank.xml", "game tank"}, {"consts.xml", "game consts"}},
                     OLD);
        WriteLoose(game, "data/maps/a.xml", "game map", OLD);
        WriteArchive(mod, "data/mod.pak", {{"Units/Tank.xml", "mod tank"}}, OLD);
        WriteLoose(mod, "data/maps/b.xml", "mod map", NEW);
        // Created last, since the base layer indexes its folder when it is built. The mod layer is
        // left for each test to add.
        storage = new CModFileSystem((game.Windows() + "\\data\\*.pak").c_str(), STREAM_ACCESS_READ);
    }
    CRefPtr<IDataStorage> ModLayer() {
        return new CCommonFileSystem((mod.Windows() + "\\data\\*.pak").c_str(), STREAM_ACCESS_READ);
    }

    CTempFolder game;
    CTempFolder mod;
    CRefPtr<CModFileSystem> storage;
};

TEST_F(ModFileSystemTest, TheNewestLayerServesANameFirst) {
    // Copied into a string so that the comparison at the end is by contents and does not rest on a
    // pointer into the storage.
    const std::string baseName = storage->GetName();
    EXPECT_EQ(OpenText(storage, "units\\tank.xml"), "game tank");
    EXPECT_FALSE(storage->IsExist("maps\\b.xml"));

    ASSERT_TRUE(storage->AddStorage(ModLayer(), "MOD"));
    EXPECT_EQ(OpenText(storage, "units\\tank.xml"), "mod tank");
    // The mod has no consts.xml, so the lookup falls through to the base layer.
    EXPECT_EQ(OpenText(storage, "consts.xml"), "game consts");
    EXPECT_EQ(OpenText(storage, "maps\\b.xml"), "mod map");
    EXPECT_TRUE(storage->IsExist("MAPS\\A.XML"));
    EXPECT_EQ(OpenText(storage, "missing.xml"), "<null>");
    EXPECT_FALSE(storage->IsExist("missing.xml"));
    SStorageElementStats stats{};
    ASSERT_TRUE(storage->GetStreamStats("maps\\b.xml", &stats));
    EXPECT_EQ(stats.mtime, NEW);
    EXPECT_FALSE(storage->GetStreamStats("missing.xml", &stats));
    EXPECT_EQ(storage->GetName(), baseName);  // the base layer's, whatever is on top
}

TEST_F(ModFileSystemTest, LayersAreReplacedAndRemovedByNameInAnyCase) {
    ASSERT_TRUE(storage->AddStorage(ModLayer(), "MOD"));
    // The same layer again, under another spelling: replaced, not added.
    CRefPtr<IDataStorage> other = new CCommonFileSystem((game.Windows() + "\\data\\*.pak").c_str(), 1);
    // This layer reads the game folder, so replacing the mod with it brings "game tank" back. That
    // it was no addition shows further down, where one RemoveStorage takes the layer away and a
    // second finds nothing.
    ASSERT_TRUE(storage->AddStorage(other, "Mod"));
    EXPECT_EQ(OpenText(storage, "units\\tank.xml"), "game tank");
    ASSERT_TRUE(storage->AddStorage(ModLayer(), "mod"));
    EXPECT_EQ(OpenText(storage, "units\\tank.xml"), "mod tank");

    CRefPtr<IDataStream> kept = storage->OpenStream("maps\\b.xml", STREAM_ACCESS_READ);
    EXPECT_FALSE(storage->RemoveStorage("nothing"));
    EXPECT_TRUE(storage->RemoveStorage("MOD"));
    EXPECT_FALSE(storage->RemoveStorage("MOD"));
    EXPECT_EQ(OpenText(storage, "units\\tank.xml"), "game tank");
    EXPECT_FALSE(storage->IsExist("maps\\b.xml"));
    ASSERT_TRUE(kept);  // a stream opened through a removed layer lives on
    char text[7] = {};
    EXPECT_EQ(kept->Read(text, 7), 7);
    EXPECT_EQ(std::string(text, 7), "mod map");

    EXPECT_FALSE(storage->AddStorage(nullptr, "MOD"));
    // The base layer can be removed by its name like the others. With no layer left, lookups fail,
    // the list is empty and the name falls back to the current folder.
    EXPECT_TRUE(storage->RemoveStorage(MAIN_BASE_STORAGE));
    EXPECT_EQ(OpenText(storage, "units\\tank.xml"), "<null>");
    EXPECT_STREQ(storage->GetName(), ".\\");
    EXPECT_TRUE(ListNames(storage).empty());
}

TEST_F(ModFileSystemTest, EnumerationMergesTheLayersInNameOrder) {
    ASSERT_TRUE(storage->AddStorage(ModLayer(), "MOD"));
    std::vector<std::string> names;
    const std::vector<SStorageElementStats> records = ListRecords(storage, names);
    // The game layer has four names and the mod three; units\tank.xml is in both and listed once,
    // which leaves six.
    EXPECT_EQ(names, (std::vector<std::string>{"consts.xml", "data.pak", "maps\\a.xml", "maps\\b.xml",
                                               "mod.pak", "units\\tank.xml"}));
    for (const SStorageElementStats& record : records)
        EXPECT_EQ(record.nType, SET_STREAM);
    EXPECT_EQ(records[3].mtime, NEW);  // maps\b.xml, the mod's

    // A snapshot: later changes of the layers do not show.
    CRefPtr<IStorageEnumerator> snapshot = storage->CreateEnumerator();
    // Removed between creating the enumerator and walking it. The walk still yields all six names,
    // while a new listing shows the game's four.
    storage->RemoveStorage("MOD");
    snapshot->Reset("*.*");
    int count = 0;
    while (snapshot->Next())
        ++count;
    EXPECT_EQ(count, 6);
    EXPECT_EQ(ListNames(storage).size(), 4u);
}

TEST_F(ModFileSystemTest, TheBaseLayerKeepsItsCaseBesideASiblingThatDiffersOnlyInCase) {
    CTempFolder local;
    if (!WriteCaseSiblings(local))
        GTEST_SKIP() << "the temporary folder does not keep case apart";
    CRefPtr<CModFileSystem> cased =
        new CModFileSystem(local.Windows("Game\\Data\\*.pak").c_str(), STREAM_ACCESS_READ);
    // The layered storage has to pass the root's exact case on to its base layer, or the
    // lower-case sibling's "lower" could be served here.
    EXPECT_EQ(OpenText(cased, "a.txt"), "upper");
    EXPECT_FALSE(cased->IsExist("b.txt"));
    EXPECT_EQ(ListNames(cased), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(cased->GetName(), local.Windows("Game\\Data\\"));
}

}  // namespace
