// Tile filling on small maps: the bands of the tile shells, holes, the tile
// word's two bytes, the data that leaves a tile as it is, the variants drawn
// from the C runtime's rand and the draws of the weighted choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/IntRect.h"
#include "game/map/terrain/TerrainInfo.h"
#include "platform/crt/Rand.h"
#include "tests/game/mapgen/fill/FillTestSupport.h"

namespace {

// The low byte 0 is no variant of MakeTileset, and the high byte 1 shows whether a fill keeps it:
// variant 10 laid over this word reads 0x010A.
constexpr uint16_t UNTOUCHED = 0x0100;

// Terrain type i has the one variant 10·(i + 1) over the whole range.
STilesetDesc MakeTileset(int types) {
    STilesetDesc tileset;
    for (int i = 0; i < types; ++i) {
        STerrTypeDesc& type = tileset.terrtypes.emplace_back();
        // The range 0 to 100 takes in whatever place the C runtime's rand gives, so the tile laid
        // depends on the terrain type alone.
        type.tiles.push_back({10 * (i + 1), 0.0f, 100.0f});
    }
    return tileset;
}

// A shell laying terrain type `type` with weight `weight`.
SRMTileSetShell Shell(float width, int32_t type, int32_t weight = 1) {
    SRMTileSetShell shell;
    shell.Width = width;
    // With a single element the weighted choice has one possible outcome, yet a positive weight
    // still costs one draw, which the tests count.
    shell.Tiles.Elements = {type};
    shell.Tiles.Weights = {weight};
    return shell;
}

// Googletest builds a new fixture for each test, so a changed tileset or script does not reach the
// next test, though it does last through the cases of a loop within one.
class TileFillTest : public testing::Test {
protected:
    CScriptedRandomSlot oRandom;
    STilesetDesc oTileset = MakeTileset(3);
    std::vector<CPolygon> vNoHoles;
};

TEST_F(TileFillTest, ShellsOfWidthsTwoAndThreeCoverTwoThenThreeTilesInwards) {
    CMapInfo map = MakeFillMap(16, 16, UNTOUCHED);
    // Widths add up from the outline inwards: depths 0.5 and 1.5 fall below 2 and take type 0,
    // depths 2.5 to 4.5 fall below 2 + 3 and take type 1, and what lies deeper gets nothing.
    const std::vector<SRMTileSetShell> shells = {Shell(2, 0), Shell(3, 1)};

    ASSERT_TRUE(FillTiles(map, oTileset, TileRect(0, 0, 14, 14), vNoHoles, shells, nullptr));
    size_t filled = 0;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            // The tile centre lies ring + 0.5 tiles deep.
            const int ring = c < 14 && r < 14 ? std::min({c, r, 13 - c, 13 - r}) : -1;
            const uint16_t expected = ring < 0 || ring >= 5 ? UNTOUCHED : ring < 2 ? 0x010A : 0x0114;
            EXPECT_EQ(TileAt(map, c, r), expected) << "column " << c << ", row " << r;
            filled += expected != UNTOUCHED ? 1 : 0;
        }
    }
    // One weighted choice a filled tile.
    EXPECT_EQ(oRandom.pRandom->Draws(), filled);
}

TEST_F(TileFillTest, TheNearRowOfTheRegionIsTheLastRowOfTheGrid) {
    CMapInfo map = MakeFillMap(4, 3, UNTOUCHED);

    ASSERT_TRUE(FillTiles(map, oTileset, TileRect(0, 0, 2, 1), vNoHoles, {Shell(9, 0)}, nullptr));
    // Region y grows from the near edge while grid rows count from the far one, so region row 0 of
    // 3 is grid row 2. The grid is read directly here to pin that flip down.
    EXPECT_EQ(map.Terrain.tiles(0, 2), 0x010A);
    EXPECT_EQ(map.Terrain.tiles(1, 2), 0x010A);
    EXPECT_EQ(map.Terrain.tiles(2, 2), UNTOUCHED);
    EXPECT_EQ(map.Terrain.tiles(0, 0), UNTOUCHED);
}

TEST_F(TileFillTest, AHoleReceivesNothing) {
    CMapInfo map = MakeFillMap(8, 8, UNTOUCHED);
    const std::vector<CPolygon> holes = {TileRect(2, 2, 6, 6)};

    // No tile lies 99 deep, so only the hole can leave a tile untouched.
    ASSERT_TRUE(FillTiles(map, oTileset, TileRect(0, 0, 8, 8), holes, {Shell(99, 0)}, nullptr));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool inHole = c >= 2 && c < 6 && r >= 2 && r < 6;
            EXPECT_EQ(TileAt(map, c, r), inHole ? UNTOUCHED : 0x010A) << "column " << c << ", row " << r;
        }
}

TEST_F(TileFillTest, APointOnTheOutlineTakesTheFirstShellWithAWidth) {
    CMapInfo map = MakeFillMap(8, 8, UNTOUCHED);
    // On the outline the depth is 0, which is not below the first shell's width 0, so the second
    // shell takes it. Tile (2, 2) lies 2 tiles deep, past 0 + 1, and falls to the third.
    const std::vector<SRMTileSetShell> shells = {Shell(0, 0), Shell(1, 1), Shell(9, 2)};

    // The region's left side runs through the centres of column 0.
    ASSERT_TRUE(FillTiles(map, oTileset, TileRect(0.5f, 0.5f, 6.5f, 6.5f), vNoHoles, shells, nullptr));
    // Rows 0 and 6 are left out because their centres lie on the region's corners.
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(TileAt(map, 0, r), 0x0114) << "row " << r;
    EXPECT_EQ(TileAt(map, 2, 2), 0x011E);
}

TEST_F(TileFillTest, OnlyTheLowByteOfTheTileWordChanges) {
    struct SWordCase {
        uint16_t before;
        int index;
        uint16_t after;
    };
    // The high byte survives, as 0x3C does in the second case. An index wider than a byte loses
    // its upper part: 0x1207 lays 0x07 and does not carry 0x12 into the word.
    const SWordCase cases[] = {{0x0100, 5, 0x0105}, {0x3CAB, 5, 0x3C05}, {0x0000, 0x1207, 0x0007}};
    for (const SWordCase& tested : cases) {
        SCOPED_TRACE(tested.before);
        CMapInfo map = MakeFillMap(1, 1, tested.before);
        oTileset.terrtypes[0].tiles = {{tested.index, 0.0f, 100.0f}};

        ASSERT_TRUE(FillTiles(map, oTileset, TileRect(0, 0, 1, 1), vNoHoles, {Shell(9, 0)}, nullptr));
        EXPECT_EQ(map.Terrain.tiles(0, 0), tested.after);
    }
}

TEST_F(TileFillTest, DataWithNothingToLayLeavesTheTileAndDrawsNoChoiceWithoutWeights) {
    struct SNothingCase {
        const char* name;
        SRMTileSetShell shell;
        size_t draws;
    };
    SRMTileSetShell noTiles = Shell(9, 0);
    noTiles.Tiles = {};
    oTileset.terrtypes[2].tiles.clear();
    // The choice is drawn before the chosen type is checked. Without elements or weight there is
    // nothing to choose from and no draw; a bad type is found only after its one draw. The tileset
    // has types 0 to 2, so 3 is the first past it.
    const SNothingCase cases[] = {
        {"no tiles", noTiles, 0},
        {"total weight 0", Shell(9, 0, 0), 0},
        {"terrain type past the tileset", Shell(9, 3), 1},
        {"negative terrain type", Shell(9, -1), 1},
        {"terrain type without variants", Shell(9, 2), 1},
    };
    for (const SNothingCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        // This also restarts the draw count; otherwise the last case would see 3 draws instead of
        // 1.
        oRandom.pRandom->SetScript({0});
        CMapInfo map = MakeFillMap(1, 1, UNTOUCHED);

        ASSERT_TRUE(FillTiles(map, oTileset, TileRect(0, 0, 1, 1), vNoHoles, {tested.shell}, nullptr));
        EXPECT_EQ(map.Terrain.tiles(0, 0), UNTOUCHED);
        EXPECT_EQ(oRandom.pRandom->Draws(), tested.draws);
    }
}

TEST_F(TileFillTest, ARegionOffTheMapOrThinnerThanARowChangesNothing) {
    struct SRegionCase {
        const char* name;
        CPolygon region;
        bool result;
    };
    // False means the region is empty or has no part on the map. A strip from y = 1.1 to 1.4 is on
    // the map and gives true, but it misses the row centres at 0.5 and 1.5, so no tile is laid.
    const SRegionCase cases[] = {
        {"left of the map", TileRect(-3, 0, -1, 2), false},
        {"below the map", TileRect(0, -3, 2, -1), false},
        {"right of the map", TileRect(4, 0, 6, 2), false},
        {"above the map", TileRect(0, 4, 2, 6), false},
        {"between two row centres", TileRect(0, 1.1f, 4, 1.4f), true},
        {"empty", {}, false},
    };
    for (const SRegionCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CMapInfo map = MakeFillMap(4, 4, UNTOUCHED);
        CDistanceCache cache(tested.region, fMapCellSize, 4, 4);

        EXPECT_EQ(FillTiles(map, oTileset, tested.region, vNoHoles, {Shell(9, 0)}, &cache), tested.result);
        EXPECT_EQ(map.Terrain.tiles, MakeFillMap(4, 4, UNTOUCHED).Terrain.tiles);
        // Depths are kept only for tiles that were measured, and here no row yields one.
        EXPECT_EQ(CountKeptDepths(cache, 4, 4), 0u);
        EXPECT_EQ(oRandom.pRandom->Draws(), 0u);
    }
}

TEST_F(TileFillTest, VariantsComeFromTheSeededCRuntimeRandInRowOrder) {
    // Variant 1 for a draw up to 50, variant 2 above.
    oTileset.terrtypes[0].tiles = {{1, 0.0f, 50.0f}, {2, 50.0f, 100.0f}};
    const auto fill = [this] {
        CMapInfo map = MakeFillMap(4, 4);
        // The runtime's rand keeps its state between calls, so each fill needs the same seed to
        // lay the same tiles.
        NCrt::srand(77);
        EXPECT_TRUE(FillTiles(map, oTileset, TileRect(0, 0, 4, 4), vNoHoles, {Shell(9, 0)}, nullptr));
        return map.Terrain.tiles;
    };
    const CTArray2D<uint16_t> first = fill();
    EXPECT_EQ(fill(), first);

    // Replays the sequence: one rand per tile, column by column within a row, starting at the near
    // row. The weighted choice must not take from it, or the two would drift apart.
    NCrt::srand(77);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The place runs from 0 to 99.99 in steps of 0.01: 5000 gives 50 and the first
            // variant, 5001 gives 50.01 and the second.
            const auto place = static_cast<float>(NCrt::rand() % 10000 * 0.01);
            EXPECT_EQ(first(c, 3 - r), place <= 50.0f ? 1 : 2) << "column " << c << ", row " << r;
        }
}

TEST_F(TileFillTest, TheCacheKeepsTheDistancesOfTheFilledTiles) {
    CMapInfo map = MakeFillMap(4, 4, UNTOUCHED);
    const CPolygon region = TileRect(0, 0, 3, 1);
    CDistanceCache cache(region, fMapCellSize, 4, 4);
    // A distance already held wins over the region's.
    cache.Get(1, 0, [] { return -1.0f; });

    ASSERT_TRUE(FillTiles(map, oTileset, region, vNoHoles, {Shell(9, 0)}, &cache));
    EXPECT_EQ(TileAt(map, 0, 0), 0x010A);
    EXPECT_EQ(TileAt(map, 1, 0), UNTOUCHED);
    EXPECT_EQ(TileAt(map, 2, 0), 0x010A);
    const std::optional<float> corner = KeptDepth(cache, 0, 0);
    ASSERT_TRUE(corner);
    // Depths are kept in map units, not in tiles.
    EXPECT_NEAR(*corner, fMapCellSize / 2, 1e-3);
    // Three tiles are covered, but the right side at x = 3 tiles falls in column 3, so that tile
    // is measured and kept too. The planted depth is one of the four.
    EXPECT_EQ(CountKeptDepths(cache, 4, 4), 4u);
}

// The ring of tiles, counted from 0 at the border, a tile lies on in the
// band of whole tiles [x1, x2) by [y1, y2); -1 outside it.
int BandRing(const SIntRect& band, int column, int row) {
    if (column < band.x1 || column >= band.x2 || row < band.y1 || row >= band.y2)
        return -1;
    return std::min({column - band.x1, band.x2 - 1 - column, row - band.y1, band.y2 - 1 - row});
}

TEST_F(TileFillTest, TheLargestMapIsFilledUnderOutlinesOfManyPoints) {
    constexpr int SIDE = MAX_MAP_PATCHES * PATCH_TILES;
    constexpr int BAND = 7;
    CMapInfo map = MakeFillMap(SIDE, SIDE, UNTOUCHED);
    // Two areas along the whole map, one across its near edge, the other up
    // its right edge, each 0.3 tiles inside its band of whole tiles and cut
    // into steps of eight tiles, as a roughened outline is cut.
    const SIntRect bands[] = {{0, 0, SIDE, BAND}, {SIDE - BAND, BAND, SIDE, SIDE}};
    // Ring 0 lies 0.2 deep, under the first width 1; ring 1 at 1.2 already belongs to the second
    // shell, which is wide enough for all the rest.
    const std::vector<SRMTileSetShell> shells = {Shell(1, 0), Shell(static_cast<float>(SIDE), 1)};
    for (const SIntRect& band : bands) {
        const float inset = 0.3f;
        const CPolygon region = SteppedRect((static_cast<float>(band.x1) + inset) * fMapCellSize,
                                            (static_cast<float>(band.y1) + inset) * fMapCellSize,
                                            (static_cast<float>(band.x2) - inset) * fMapCellSize,
                                            (static_cast<float>(band.y2) - inset) * fMapCellSize,
                                            std::max(band.x2 - band.x1, band.y2 - band.y1) / 8);
        // Depths belong to one region, so each band gets a cache of its own.
        CDistanceCache cache(region, fMapCellSize, SIDE, SIDE);
        ASSERT_TRUE(FillTiles(map, oTileset, region, vNoHoles, shells, &cache));
    }
    // Mismatches are counted and checked once, so that a broken fill does not report a failure for
    // every tile of the map.
    size_t differing = 0;
    size_t filled = 0;
    for (int r = 0; r < SIDE; ++r) {
        for (int c = 0; c < SIDE; ++c) {
            // The tile centre lies ring + 0.2 tiles deep.
            const int ring = std::max(BandRing(bands[0], c, r), BandRing(bands[1], c, r));
            const uint16_t expected = ring < 0 ? UNTOUCHED : ring < 1 ? 0x010A : 0x0114;
            differing += TileAt(map, c, r) == expected ? 0 : 1;
            filled += ring < 0 ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(oRandom.pRandom->Draws(), filled);
}

}  // namespace
