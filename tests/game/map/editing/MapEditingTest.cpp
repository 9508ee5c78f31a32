/*
 * Checks the operations that clear, create and query a whole map record. FilledMap makes a map
 * whose lists and strings differ from their cleared state, and the clear test and the main create
 * test start from it to see what is reset and what stays. Creating clears first and then lays out
 * the terrain, whose tile and height sizes follow from the size in patches. The other tests cover
 * the season, the search for rivers and roads by ID, and the tile under a point.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/TileConstants.h"
#include "game/map/editing/MapEditing.h"
#include "game/map/info/MapInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

SVectorStripeObject NamedStripe(int id, const std::string& descName) {
    SVectorStripeObject stripe;
    stripe.ID = id;
    stripe.DescName = descName;
    return stripe;
}

// A map with something in every member.
CMapInfo FilledMap() {
    CMapInfo map;
    const int size[2] = {1, 1};
    // Create has to come first because it clears the map: lists filled before it would be lost.
    map.Create(size, 2, "terrain\\sets\\3\\", 3, 1);
    map.Terrain.Rivers = {NamedStripe(0, "river")};
    map.Terrain.Roads = {NamedStripe(0, "road")};
    map.Objects.resize(2);
    map.ScenarioObjects.resize(1);
    map.Entrenchments.resize(1);
    map.Bridges = {{1, 2}};
    map.ReinforcementGroup.Reinforcements[4].Groups = {5};
    map.Scripts = "script";
    map.ScriptAreas.resize(1);
    map.CameraAnchor = {1, 2, 3};
    // Clearing resets the anchors, the unit creations and the AI sides to two entries, so they get
    // three here to make a missed reset visible.
    map.PlayerCameraAnchors = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    map.UnitCreations.Resize(3);
    map.UnitCreations.Units[0].PartyName = "German";
    map.StartCommands.resize(1);
    map.ReservePositions.resize(1);
    map.NamedPoints = {{"point", {1, 2, 3}}};
    map.ForestCircleSounds = "circle";
    map.ForestAmbientSounds = "ambient";
    map.ChapterName = "chapter";
    map.MissionIndex = 7;
    map.AttackingSide = 1;
    map.MapSounds.Sounds.resize(2);
    map.MapSounds.Sounds[1].Sound = "wind";
    map.AIGeneral.Sides.resize(3);
    map.MODName = "mod";
    map.MODVersion = "1.0";
    return map;
}

// Covers the lists that are not simply empty after a clear. A map created without players must
// show the same values.
void ExpectDefaultLists(const SLoadMapInfo& map) {
    EXPECT_EQ(map.Diplomacies, Bytes({0, 1, 2}));
    ASSERT_EQ(map.UnitCreations.Units.size(), 2u);
    EXPECT_EQ(map.UnitCreations.Units[0].PartyName, DEFAULT_PARTY_NAME);
    EXPECT_EQ(map.AIGeneral.Sides.size(), 2u);
    ASSERT_EQ(map.PlayerCameraAnchors.size(), 2u);
    for (const CVec3& anchor : map.PlayerCameraAnchors)
        EXPECT_TRUE(anchor.x == 0 && anchor.y == 0 && anchor.z == 0);
}

TEST(MapEditingTest, ClearEmptiesAllButChapterMissionAttackerAndSounds) {
    CMapInfo map = FilledMap();
    ClearMapInfo(map);
    EXPECT_EQ(map.ChapterName, "chapter");
    EXPECT_EQ(map.MissionIndex, 7);
    EXPECT_EQ(map.AttackingSide, 1);
    ASSERT_EQ(map.MapSounds.Sounds.size(), 2u);
    EXPECT_EQ(map.MapSounds.Sounds[1].Sound, "wind");

    const STerrainInfo& terrain = map.Terrain;
    // Joining the strings lets one comparison check several, as the result is empty only if the
    // parts are.
    EXPECT_EQ(terrain.tileset + terrain.crosset + terrain.noise, "");
    EXPECT_EQ(terrain.patches.GetSizeX() + terrain.patches.GetSizeY(), 0);
    EXPECT_EQ(terrain.tiles.GetSizeX() + terrain.tiles.GetSizeY(), 0);
    EXPECT_EQ(terrain.Altitudes.GetSizeX() + terrain.Altitudes.GetSizeY(), 0);
    EXPECT_TRUE(terrain.patches.IsEmpty() && terrain.tiles.IsEmpty() && terrain.Altitudes.IsEmpty());
    EXPECT_TRUE(terrain.Rivers.empty() && terrain.Roads.empty());
    EXPECT_TRUE(map.Objects.empty() && map.ScenarioObjects.empty() && map.Entrenchments.empty());
    EXPECT_TRUE(map.Bridges.empty() && map.ScriptAreas.empty() && map.StartCommands.empty());
    EXPECT_TRUE(map.ReservePositions.empty() && map.NamedPoints.empty());
    EXPECT_EQ(map.ReinforcementGroup.Reinforcements.GetCount(), 0u);
    EXPECT_EQ(map.Scripts + map.SeasonFolder + map.ForestCircleSounds + map.ForestAmbientSounds, "");
    EXPECT_EQ(map.MODName + map.MODVersion, "");
    EXPECT_TRUE(map.CameraAnchor.x == 0 && map.CameraAnchor.y == 0 && map.CameraAnchor.z == 0);
    EXPECT_EQ(map.Season, 0);
    EXPECT_EQ(map.GameType, 0);
    ExpectDefaultLists(map);
}

// A patch is 16 tiles wide and high, so 2 by 3 patches give 32 by 48 tiles, and patch (1, 2)
// starts at tile (16, 32). The heights have one more in each direction, 33 by 49.
TEST(MapEditingTest, CreateLaysOutPatchesTilesAndHeights) {
    CMapInfo map = FilledMap();
    const int size[2] = {2, 3};
    EXPECT_TRUE(CreateMapInfo(map, size, 1, "terrain\\sets\\2\\", 4, 2));
    EXPECT_EQ(map.Season, 1);
    EXPECT_EQ(map.SeasonFolder, "terrain\\sets\\2\\");
    EXPECT_EQ(map.GameType, 2);
    // The names are appended to the folder as plain text, so the folder has to end with its own
    // backslash.
    EXPECT_EQ(map.Terrain.tileset, "terrain\\sets\\2\\tileset");
    EXPECT_EQ(map.Terrain.crosset, "terrain\\sets\\2\\crosset");
    EXPECT_EQ(map.Terrain.noise, "terrain\\sets\\2\\noise");
    EXPECT_TRUE(map.Objects.empty());  // cleared first
    EXPECT_EQ(map.ChapterName, "chapter");

    const CTArray2D<STerrainPatchInfo>& patches = map.Terrain.patches;
    ASSERT_EQ(patches.GetSizeX(), 2);
    ASSERT_EQ(patches.GetSizeY(), 3);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            const STerrainPatchInfo& patch = patches(i, j);
            EXPECT_EQ(patch.start_x, 16 * i) << i << " " << j;
            EXPECT_EQ(patch.start_y, 16 * j) << i << " " << j;
            EXPECT_TRUE(patch.BaseCrosses.empty() && patch.LayerCrosses.empty() &&
                        patch.NoiseCrosses.empty());
        }
    }
    const CTArray2D<uint16_t>& tiles = map.Terrain.tiles;
    ASSERT_EQ(tiles.GetSizeX(), 32);
    ASSERT_EQ(tiles.GetSizeY(), 48);
    EXPECT_EQ(tiles.Count(), 32u * 48u);
    // ASSERT stops at the first wrong tile instead of reporting up to 1,536 of them.
    for (size_t i = 0; i < tiles.Count(); ++i)
        ASSERT_EQ(tiles.Data()[i], 256) << i;
    const CTArray2D<SAltitude>& altitudes = map.Terrain.Altitudes;
    ASSERT_EQ(altitudes.GetSizeX(), 33);
    ASSERT_EQ(altitudes.GetSizeY(), 49);
    EXPECT_EQ(altitudes.Count(), 33u * 49u);
    for (size_t i = 0; i < altitudes.Count(); ++i)
        ASSERT_EQ(altitudes.Data()[i], (SAltitude{0.0f, 0})) << i;
    // One entry per player, four here, takes the place of the three bytes that clearing leaves.
    EXPECT_EQ(map.Diplomacies, Bytes({2, 2, 2, 2}));
}

// Zero and a negative count act alike: the list is not sized from them and keeps its three default
// bytes.
TEST(MapEditingTest, CreateWithoutPlayersKeepsTheDefaultDiplomacies) {
    for (int players : {0, -3}) {
        CMapInfo map;
        const int size[2] = {1, 1};
        map.Create(size, 0, "terrain\\sets\\1\\", players, 0);
        ExpectDefaultLists(map);
    }
}

// Sizes are clamped, not refused: -1 becomes 0, and one past the limit becomes the limit. Zero
// patches across still leave 16 * 0 + 1 = 1 column of heights, so the height count is not zero.
TEST(MapEditingTest, CreateTakesSizesWithinWhatAMapCanHold) {
    CMapInfo map;
    const int size[2] = {-1, MAX_MAP_PATCHES + 1};
    map.Create(size, 0, "", 2, 0);
    EXPECT_EQ(map.Terrain.patches.GetSizeX(), 0);
    EXPECT_EQ(map.Terrain.patches.GetSizeY(), MAX_MAP_PATCHES);
    EXPECT_EQ(map.Terrain.tiles.GetSizeY(), 16 * MAX_MAP_PATCHES);
    EXPECT_EQ(map.Terrain.Altitudes.GetSizeX(), 1);
    EXPECT_EQ(map.Terrain.Altitudes.GetSizeY(), 16 * MAX_MAP_PATCHES + 1);
    EXPECT_EQ(map.Terrain.Altitudes.Count(), 16u * MAX_MAP_PATCHES + 1);
}

// Season 0 is kept only for the first terrain set's folder, compared without regard to case but
// with its final backslash; the other folders tried, the empty one included, turn it into 3.
// Seasons 1 and 2 pass through whatever the folder.
TEST(MapEditingTest, SeasonZeroOnAnotherTerrainSetIsSpring) {
    const struct {
        int season;
        const char* folder;
        int expected;
    } cases[] = {
        {0, "terrain\\sets\\1\\", 0}, {0, "TERRAIN\\Sets\\1\\", 0}, {0, "terrain\\sets\\2\\", 3}, {0, "", 3},
        {0, "terrain\\sets\\1", 3},   {2, "terrain\\sets\\1\\", 2}, {2, "anything", 2},           {1, "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMapSeason(c.season, c.folder), c.expected) << c.season << " " << c.folder;
        CMapInfo map;
        map.Season = c.season;
        map.SeasonFolder = c.folder;
        EXPECT_EQ(map.GetSeason(), c.expected) << c.season << " " << c.folder;
    }
}

// Comparing addresses shows that the result points into the map's own vector and is not a copy, so
// it must not be used after that vector is cleared or reallocated. Rivers and roads are searched
// apart: ID 5 is b in one and d in the other.
TEST(MapEditingTest, FindsTheFirstStripeOfAnID) {
    CMapInfo map;
    map.Terrain.Rivers = {NamedStripe(3, "a"), NamedStripe(5, "b"), NamedStripe(5, "c")};
    map.Terrain.Roads = {NamedStripe(5, "d"), NamedStripe(3, "e")};
    EXPECT_EQ(map.FindRiver(5), &map.Terrain.Rivers[1]);
    EXPECT_EQ(map.FindRoad(5), &map.Terrain.Roads[0]);
    EXPECT_EQ(map.FindRoad(3)->DescName, "e");
    EXPECT_EQ(map.FindRiver(4), nullptr);
    const SLoadMapInfo& constant = map;
    EXPECT_EQ(FindMapRiver(constant, 3), &map.Terrain.Rivers[0]);
    EXPECT_EQ(FindMapRoad(constant, -1), nullptr);
    map.Terrain.Roads.clear();
    EXPECT_EQ(map.FindRoad(5), nullptr);
}

// Two patches make 32 rows, so the row is 31 minus the row counted from y 0. A y of 1.5 cells is
// row 1 and gives 30; a y of -1 is row -1 and gives 32, which is outside.
TEST(MapEditingTest, TileRowsCountFromTheFarEdgeOfTheMap) {
    CMapInfo map;
    const int size[2] = {2, 2};
    map.Create(size, 0, "", 0, 0);
    const float s = fMapCellSize;
    // One unit short of the border, which still falls in the last tile, 31.
    const float far = 32 * s - 1;
    const struct {
        float x, y;
        int tileX, tileY;
        bool inside;
    } cases[] = {
        {0, 0, 0, 31, true},
        {far, 0, 31, 31, true},
        {0, far, 0, 0, true},
        {far, far, 31, 0, true},
        {s * 2.5f, s * 1.5f, 2, 30, true},
        {32 * s + 1, 0, 32, 31, false},
        {0, 32 * s + 1, 0, -1, false},
        {-1, 0, -1, 31, false},
        {0, -1, 0, 32, false},
    };
    for (const auto& c : cases) {
        const float point[2] = {c.x, c.y};
        int tile[2] = {99, 99};
        EXPECT_EQ(map.GetTile(point, tile), c.inside) << c.x << " " << c.y;
        EXPECT_EQ(tile[0], c.tileX) << c.x << " " << c.y;
        EXPECT_EQ(tile[1], c.tileY) << c.x << " " << c.y;
    }
}

}  // namespace
