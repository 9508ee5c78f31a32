/*
 * Runs UpdateTerrainTiles on whole terrains and checks what ends up in the patches and the tile
 * grid. Here the solver's steps act together: smoothing, micro texture states, crosses for each
 * cell, and storage per patch. The rectangle passed in is counted in patches, while the checks on
 * the grid are counted in tiles, 16 to a patch side. Several tests fill the patches with junk or
 * keep a copy of the terrain, to tell what was rewritten from what was left alone.
 */
#include "game/map/tiles/TerrainUpdate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/crt/Rand.h"
#include "tests/game/map/tiles/TileFixtures.h"

namespace NTileFixtures {

namespace {

// Stands for crosses of an earlier update; none of the tests expects a cross like it in a patch
// that was updated.
const SCrossInfo JUNK = {9, 9, 9, 9, 9};

// The default flag 1 is that of a plain cross. Layer crosses of a type with a micro texture are
// given 3 instead.
SCrossInfo Cross(int x, int y, uint8_t tile, int type, int kind, uint8_t flags = 1) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), tile, CrossVariant(type, kind), flags};
}

SCrossInfo Noise(int x, int y) { return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 0, 2}; }

// All three lists are filled, so a list that the update should leave empty must really have been
// cleared.
void FillPatchesWithJunk(STerrainInfo& terrain) {
    for (int j = 0; j < terrain.patches.GetSizeY(); ++j) {
        for (int i = 0; i < terrain.patches.GetSizeX(); ++i) {
            STerrainPatchInfo& patch = terrain.patches(i, j);
            patch.BaseCrosses = {JUNK};
            patch.LayerCrosses = {{JUNK}, {JUNK}};
            patch.NoiseCrosses = {JUNK};
        }
    }
}

std::vector<std::string> SandRows(int size) {
    return std::vector<std::string>(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.'));
}

// Each neighbour sees the grass from its own side: (4, 4) has it at the lower right and takes kind
// 8, (5, 4) has it below and takes kind 0. Crosses are listed row by row, and from left to right
// within a row.
TEST(TerrainUpdateTest, OneHigherCellIsRingedByEightCrosses) {
    std::vector<std::string> rows = SandRows(16);
    rows[5][5] = 'G';
    STerrainInfo terrain = MakeTerrain(1, 1, rows);
    FillPatchesWithJunk(terrain);
    EXPECT_TRUE(UpdateTerrainTiles(terrain, {0, 0, 1, 1}, MakeTileset(), MakeCrosset()));

    const STerrainPatchInfo& patch = terrain.patches(0, 0);
    const std::vector<SCrossInfo> base = {
        Cross(4, 4, GRASS, TYPE_GRASS, 8), Cross(5, 4, GRASS, TYPE_GRASS, 0),
        Cross(6, 4, GRASS, TYPE_GRASS, 1), Cross(4, 5, GRASS, TYPE_GRASS, 9),
        Cross(6, 5, GRASS, TYPE_GRASS, 6), Cross(4, 6, GRASS, TYPE_GRASS, 7),
        Cross(5, 6, GRASS, TYPE_GRASS, 3), Cross(6, 6, GRASS, TYPE_GRASS, 2),
    };
    EXPECT_EQ(patch.BaseCrosses, base);
    EXPECT_TRUE(patch.LayerCrosses.empty());
    // All types have micro textures here, so each cell of the ring gets one noise cross, in the
    // same order as the base crosses.
    std::vector<SCrossInfo> noise;
    for (const SCrossInfo& cross : base)
        noise.push_back(Noise(cross.x, cross.y));
    EXPECT_EQ(patch.NoiseCrosses, noise);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The grass cell in the middle is no part of the ring: nothing around it is higher, so
            // it gets no cross and keeps state 1.
            const bool ring = x >= 4 && x <= 6 && y >= 4 && y <= 6 && !(x == 5 && y == 5);
            EXPECT_EQ(terrain.tiles(x, y) >> 8, ring ? 2 : 1) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(TerrainUpdateTest, ThreeTypesFileTheirCrossesByMicroTexture) {
    // Grass at (5, 4) and rock at (6, 6) on sand; rock has no micro texture,
    // so cells touched by rock alone take plain base crosses, cells touched
    // by both take one layer per cross, cells touched by grass alone take
    // base and noise crosses.
    std::vector<std::string> rows = SandRows(16);
    rows[4][5] = 'G';
    rows[6][6] = 'R';
    STerrainInfo terrain = MakeTerrain(1, 1, rows);
    EXPECT_TRUE(
        UpdateTerrainTiles(terrain, {0, 0, 1, 1}, MakeTileset({true, true, false, true}), MakeCrosset()));

    const STerrainPatchInfo& patch = terrain.patches(0, 0);
    const std::vector<SCrossInfo> base = {
        Cross(4, 3, GRASS, TYPE_GRASS, 8), Cross(5, 3, GRASS, TYPE_GRASS, 0),
        Cross(6, 3, GRASS, TYPE_GRASS, 1), Cross(4, 4, GRASS, TYPE_GRASS, 9),
        Cross(6, 4, GRASS, TYPE_GRASS, 6), Cross(4, 5, GRASS, TYPE_GRASS, 7),
        Cross(7, 5, ROCK, TYPE_ROCK, 1),   Cross(5, 6, ROCK, TYPE_ROCK, 9),
        Cross(7, 6, ROCK, TYPE_ROCK, 6),   Cross(5, 7, ROCK, TYPE_ROCK, 7),
        Cross(6, 7, ROCK, TYPE_ROCK, 3),   Cross(7, 7, ROCK, TYPE_ROCK, 2),
    };
    // (5, 5) and (6, 5) are the two cells that touch both types. For (5, 5) grass is above, kind
    // 3, and rock at the lower right, kind 8. Grass is the lower type and fills layer 0, rock
    // fills layer 1.
    const std::vector<std::vector<SCrossInfo>> layers = {
        {Cross(5, 5, GRASS, TYPE_GRASS, 3, 3), Cross(6, 5, GRASS, TYPE_GRASS, 2, 3)},
        {Cross(5, 5, ROCK, TYPE_ROCK, 8, 1), Cross(6, 5, ROCK, TYPE_ROCK, 0, 1)},
    };
    // Six cells touch grass alone. The six that touch rock alone are in the base list too but get
    // no noise, which is why this list is half as long.
    const std::vector<SCrossInfo> noise = {Noise(4, 3), Noise(5, 3), Noise(6, 3),
                                           Noise(4, 4), Noise(6, 4), Noise(4, 5)};
    EXPECT_EQ(patch.BaseCrosses, base);
    EXPECT_EQ(patch.LayerCrosses, layers);
    EXPECT_EQ(patch.NoiseCrosses, noise);
    EXPECT_EQ(terrain.tiles(6, 6), ROCK);  // no micro texture
    EXPECT_EQ(terrain.tiles(5, 5), 0x100 | SAND);
    EXPECT_EQ(terrain.tiles(4, 4), 0x200 | SAND);
}

TEST(TerrainUpdateTest, TheSameSeedGivesTheSameVariants) {
    std::vector<std::string> rows = SandRows(32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = ".GR.."[(x * 7 + y * 13 + x * y) % 5];
    }
    // Four variants with equal shares replace the usual ones, so that the draw becomes visible in
    // the crosses.
    SCrossetDesc crosset = MakeCrosset();
    for (SCrossDesc& cross : crosset.crosses) {
        for (SCrossTileTypeDesc& tile : cross.crosstiles)
            tile.tiles = {{40, 0.0f, 25.0f}, {41, 25.0f, 50.0f}, {42, 50.0f, 75.0f}, {43, 75.0f, 100.0f}};
    }
    const STilesetDesc tileset = MakeTileset({true, true, false, true});
    auto run = [&](unsigned seed) {
        STerrainInfo terrain = MakeTerrain(2, 2, rows);
        // Without seeding in each run, the second would carry on from where the first left the
        // generator and draw other variants.
        NCrt::srand(seed);
        UpdateTerrainTiles(terrain, {0, 0, 2, 2}, tileset, crosset);
        return terrain;
    };
    const STerrainInfo first = run(1234);
    const STerrainInfo second = run(1234);
    const STerrainInfo other = run(4321);
    EXPECT_EQ(first.patches, second.patches);
    EXPECT_EQ(first.tiles, second.tiles);
    // Shows that the equality above is due to the seed and not to draws that have no effect.
    EXPECT_NE(first.patches, other.patches);
    std::set<int> variants;
    for (size_t p = 0; p < first.patches.Count(); ++p) {
        for (const SCrossInfo& cross : first.patches.Data()[p].BaseCrosses)
            variants.insert(cross.cross);
    }
    EXPECT_EQ(variants, (std::set<int>{40, 41, 42, 43}));
}

TEST(TerrainUpdateTest, OnePatchAtTheMapsCornerChangesOnlyItself) {
    // Single sand cells in grass: on each border of the far corner patch,
    // inside it, and in another patch. Only the inside one is smoothed away.
    std::vector<std::string> rows(32, std::string(32, 'G'));
    // The first two lie on the patch's inner edges and the other two on the map's border.
    // Smoothing skips all four, because it leaves the border of its rectangle unchanged.
    const std::vector<std::pair<int, int>> borders = {{20, 16}, {16, 20}, {31, 20}, {20, 31}};
    for (const auto& [x, y] : borders)
        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    rows[20][20] = '.';
    rows[5][5] = '.';
    STerrainInfo terrain = MakeTerrain(2, 2, rows);
    terrain.tiles(5, 5) = SAND;  // high byte 0: outside the rectangle it stays
    FillPatchesWithJunk(terrain);
    // Taken after the junk is in place, so the comparisons below also show that the other three
    // patches keep their old crosses.
    const STerrainInfo before = terrain;

    EXPECT_TRUE(UpdateTerrainTiles(terrain, {1, 1, 2, 2}, MakeTileset(), MakeCrosset()));

    // The inner sand cell is a strip one cell wide and takes the type around it, so it needs no
    // crosses afterwards.
    EXPECT_EQ(terrain.tiles(20, 20), 0x100 | GRASS);
    std::set<std::pair<int, int>> crossed;
    for (const auto& [x, y] : borders) {
        EXPECT_EQ(terrain.tiles(x, y), 0x200 | SAND) << "(" << x << ", " << y << ")";
        crossed.insert({x % 16, y % 16});
    }
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x < 16 || y < 16) {
                EXPECT_EQ(terrain.tiles(x, y), before.tiles(x, y)) << "(" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(terrain.patches(0, 0), before.patches(0, 0));
    EXPECT_EQ(terrain.patches(1, 0), before.patches(1, 0));
    EXPECT_EQ(terrain.patches(0, 1), before.patches(0, 1));
    const STerrainPatchInfo& corner = terrain.patches(1, 1);
    // A set, because a cell with several crosses should count once when the crossed cells are
    // compared.
    std::set<std::pair<int, int>> based;
    for (const SCrossInfo& cross : corner.BaseCrosses)
        based.insert({cross.x, cross.y});
    EXPECT_EQ(based, crossed);
    // One noise cross for each of the four cells, however many base crosses it has.
    ASSERT_EQ(corner.NoiseCrosses.size(), borders.size());
    EXPECT_TRUE(corner.LayerCrosses.empty());
    // A sand cell ringed by grass takes the four inner corners; on the map's
    // right border the clamped column is the cell's own and drops two.
    EXPECT_EQ(corner.BaseCrosses.size(), 4u + 4u + 2u + 2u);
}

TEST(TerrainUpdateTest, RectangleIsClippedToTheMap) {
    std::vector<std::string> rows = SandRows(32);
    rows[3][30] = 'G';
    rows[31][0] = 'R';
    rows[17][17] = 'G';
    STerrainInfo whole = MakeTerrain(2, 2, rows);
    STerrainInfo past = whole;
    EXPECT_TRUE(UpdateTerrainTiles(whole, {0, 0, 2, 2}, MakeTileset(), MakeCrosset()));
    // Cut to the map, this rectangle is {0, 0, 2, 2}, the same as in the call above.
    EXPECT_TRUE(UpdateTerrainTiles(past, {-3, -1, 9, 5}, MakeTileset(), MakeCrosset()));
    EXPECT_EQ(past.patches, whole.patches);
    EXPECT_EQ(past.tiles, whole.tiles);

    STerrainInfo outside = MakeTerrain(2, 2, rows);
    const STerrainInfo before = outside;
    // Nothing is left of this rectangle after clipping, since it starts at the map's right edge,
    // and the next one has its corners reversed. Both count as success and change nothing.
    EXPECT_TRUE(UpdateTerrainTiles(outside, {2, 0, 4, 2}, MakeTileset(), MakeCrosset()));
    EXPECT_TRUE(UpdateTerrainTiles(outside, {1, 1, 0, 0}, MakeTileset(), MakeCrosset()));
    EXPECT_EQ(outside.patches, before.patches);
    EXPECT_EQ(outside.tiles, before.tiles);
}

TEST(TerrainUpdateTest, TileGridSmallerThanItsPatchesIsSolvedWhereItExists) {
    // Patches say 32 by 32 tiles, the grid holds 20 by 20 (grids are read
    // from a map file one by one).
    STerrainInfo terrain = MakeTerrain(2, 2);
    terrain.tiles.SetSizes(20, 20, static_cast<uint16_t>(0x100 | SAND));
    // Lies in patch (1, 1) at place (2, 2), because 18 % 16 is 2. Its ring of eight cells spans
    // places 1 to 3 and still fits in the 20 by 20 grid.
    terrain.tiles(18, 18) = 0x100 | GRASS;
    terrain.tiles(19, 2) = 0x100 | GRASS;
    EXPECT_TRUE(UpdateTerrainTiles(terrain, {0, 0, 2, 2}, MakeTileset(), MakeCrosset()));
    EXPECT_EQ(terrain.patches(1, 1).BaseCrosses.size(), 8u);
    for (const SCrossInfo& cross : terrain.patches(1, 1).BaseCrosses) {
        EXPECT_GE(cross.x, 1);
        EXPECT_LE(cross.x, 3);
    }
    // Grass on the grid's right border: five cells around it.
    EXPECT_EQ(terrain.patches(1, 0).BaseCrosses.size(), 5u);
    // The ring around (18, 18) begins at column 17, so it does not reach this patch, which ends at
    // column 15.
    EXPECT_TRUE(terrain.patches(0, 1).BaseCrosses.empty());
}

}  // namespace

}  // namespace NTileFixtures
