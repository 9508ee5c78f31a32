/*
 * Checks how a map's name leads to its script and text files and how LoadGameMapInfo fills a room
 * with checksums, quick information, file names and sides. The tests write small maps into a data
 * folder that serves as the main storage, load them by the name in the game information and
 * compare the room. Checksums, quick information and the room are optional, and the tests seed
 * values first to show what a load without them, or a failed one, leaves alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/checksum/MapCheckSum.h"
#include "game/map/creations/UnitCreationList.h"
#include "game/multiplayer/staging/LoadGameMapInfo.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"

namespace {

// A data folder of its own as the main storage, and a client room to load into.
class LoadGameMapInfoTest : public testing::Test {
protected:
    // Has to run before a test loads a map, since names such as maps\Alpha.cvm are looked up in
    // the main storage.
    void SetUp() override { oMain.Use(oFolder); }

    // Declared before the slot that uses it, so it is destroyed after it.
    CDataFolder oFolder;
    CMainStorageSlot oMain;
    CRefPtr<CDownloadRoom> pRoom = new CDownloadRoom("Alpha");
};

TEST_F(LoadGameMapInfoTest, TheScriptAndTextLieBesideTheMap) {
    struct SCase {
        const char* mapFile;
        const char* scripts;
        const char* script;
        const char* text;
    };
    // The script's name keeps the last part of its path and goes into the map's folder:
    // scripts\alpha gives maps\alpha.lua. Without a script the result is empty, while the text's
    // name depends on the map file alone.
    const SCase cases[] = {
        {"maps\\Alpha.cvm", "scripts\\alpha", "maps\\alpha.lua", "maps\\Alpha.txt"},
        {"maps\\Alpha.xml", "alpha", "maps\\alpha.lua", "maps\\Alpha.txt"},
        {"maps\\Alpha.cvm", "", "", "maps\\Alpha.txt"},
        // A folder in either spelling, or one that climbs, is not followed.
        {"maps\\Alpha.cvm", "..\\..\\consts", "maps\\consts.lua", "maps\\Alpha.txt"},
        {"maps\\Alpha.cvm", "a/b/beta", "maps\\beta.lua", "maps\\Alpha.txt"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.scripts);
        EXPECT_EQ(GetMapScriptFileName(c.mapFile, c.scripts), c.script);
        EXPECT_EQ(GetMapTextFileName(c.mapFile), c.text);
    }
}

TEST_F(LoadGameMapInfoTest, OnlyAPlainNameNamesAMap) {
    struct SCase {
        const char* name;
        bool plain;
    };
    // A dot within a name is allowed, as in "Alpha 2.v1". An empty name, one or two dots alone, a
    // slash of either kind and a colon are not.
    const SCase cases[] = {{"Alpha", true}, {"Alpha 2.v1", true}, {"", false},
                           {"..", false},   {".", false},         {"..\\x", false},
                           {"a/b", false},  {"c:x", false},       {"maps\\x", false}};
    for (const SCase& c : cases)
        EXPECT_EQ(IsPlainMapName(c.name), c.plain) << c.name;
}

TEST_F(LoadGameMapInfoTest, LoadsTheQuickInformationChecksumsNamesAndSides) {
    ASSERT_TRUE(WriteTestMap(oFolder, "Alpha", {"scripts\\alpha"}));
    SMultiplayerGameInfo& game = pRoom->oGameInfo;
    ASSERT_TRUE(LoadGameMapInfo(&game, &pRoom->oQuickMapInfo, &pRoom->oTransferData, true, pRoom));

    CMapInfo map;
    // Reads the whole map again and works out its checksums apart from the room, so the expected
    // values follow the test map and need no fixed numbers.
    ASSERT_TRUE(LoadMapInfo("maps\\Alpha", ".cvm", MAP_FILE_CHUNK_MAP, &map, nullptr));
    int res = 0;
    int mapSum = 0;
    CalcCheckSums(map, &res, &mapSum);
    EXPECT_EQ(game.resCheckSum, static_cast<uint32_t>(res));
    EXPECT_EQ(game.mapCheckSum, static_cast<uint32_t>(mapSum));
    EXPECT_EQ(pRoom->oQuickMapInfo.GameType, 1);
    EXPECT_EQ(pRoom->oTransferData.map.fileName, "maps\\Alpha.cvm");
    EXPECT_EQ(pRoom->oTransferData.script.fileName, "maps\\alpha.lua");
    EXPECT_EQ(pRoom->oTransferData.textFileName, "maps\\Alpha.txt");
    // The default map's two parties and Random.
    EXPECT_EQ(pRoom->vSides.size(), 3u);
    EXPECT_EQ(game.maxPlayers, 2);
}

TEST_F(LoadGameMapInfoTest, AMapClaimingManyPartiesGivesNoMoreSidesThanAMapHas) {
    // Four times the limit and all different, so the number of sides cannot stay low because
    // parties repeat.
    std::vector<std::string> parties;
    for (size_t i = 0; i < 4 * MAX_UNIT_CREATIONS; ++i)
        parties.push_back("Party " + std::to_string(i));
    for (const bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "XML");
        const std::string name = packed ? "Packed" : "Described";
        ASSERT_TRUE(WriteTestMap(oFolder, name, {.packed = packed, .quickParties = parties}));
        // The room was made for Alpha; this name picks the map that is loaded.
        pRoom->oGameInfo.mapName = name;
        ASSERT_TRUE(
            LoadGameMapInfo(&pRoom->oGameInfo, &pRoom->oQuickMapInfo, &pRoom->oTransferData, true, pRoom));
        EXPECT_EQ(pRoom->oQuickMapInfo.Parties.size(), MAX_UNIT_CREATIONS);
        // Each distinct party a side, and Random.
        EXPECT_EQ(pRoom->vSides.size(), MAX_UNIT_CREATIONS + 1);
    }
}

TEST_F(LoadGameMapInfoTest, WithoutChecksumsOrQuickInformationThoseAreKept) {
    ASSERT_TRUE(WriteTestMap(oFolder, "Alpha", {}));
    SMultiplayerGameInfo& game = pRoom->oGameInfo;
    game.mapCheckSum = 11;
    game.resCheckSum = 12;
    pRoom->oQuickMapInfo.GameType = 7;
    // With no quick information, checksums or room wanted, the file names are still filled in. The
    // script's is empty because this map names no script.
    ASSERT_TRUE(LoadGameMapInfo(&game, nullptr, &pRoom->oTransferData, false, nullptr));
    EXPECT_EQ(game.mapCheckSum, 11u);
    EXPECT_EQ(game.resCheckSum, 12u);
    EXPECT_EQ(pRoom->oQuickMapInfo.GameType, 7);
    EXPECT_EQ(pRoom->oTransferData.script.fileName, "");
}

TEST_F(LoadGameMapInfoTest, AMapThatDoesNotLoadKeepsTheChecksumsNamesAndSides) {
    ASSERT_TRUE(WriteTestMap(oFolder, "Alpha", {}));
    // The map writer cannot leave a file outside the maps folder.
    oFolder.Write("Outside.cvm", std::string());
    oFolder.Write("maps\\Junk.cvm", "junkcvm");
    // Three parties and Random make four sides, where Alpha would give three, so a room changed by
    // a failed load would show.
    pRoom->SetMap({"A", "B", "C"});
    struct SCase {
        const char* name;
        bool outOfMemory;  // the checksums run out of memory
    };
    // The names fail at different points: Outside exists but its name climbs out of the maps
    // folder, Junk is found but holds no map, and Alpha fails when its checksums are worked out.
    const SCase cases[] = {
        {"Missing", false}, {"..\\Outside", false}, {"", false}, {"Junk", false}, {"Alpha", true},
    };
    for (const auto& [name, outOfMemory] : cases) {
        SCOPED_TRACE(name);
        CRegistrySlot database(GetSingletonGlobal_Hook(), SINGLETON_OBJECTS_DB);
        if (outOfMemory)
            database.Set(new COutOfMemoryObjects);
        SMultiplayerGameInfo& game = pRoom->oGameInfo;
        game.mapName = name;
        game.mapCheckSum = 11;
        game.resCheckSum = 12;
        // Alpha fails that late and this name must still survive, so the load may store its
        // results only after the checksums have succeeded.
        pRoom->oTransferData.map.fileName = "kept";
        EXPECT_FALSE(LoadGameMapInfo(&game, &pRoom->oQuickMapInfo, &pRoom->oTransferData, true, pRoom));
        EXPECT_EQ(game.mapCheckSum, 11u);
        EXPECT_EQ(game.resCheckSum, 12u);
        EXPECT_EQ(pRoom->oTransferData.map.fileName, "kept");
        EXPECT_EQ(pRoom->vSides.size(), 4u);
    }
}

}  // namespace
