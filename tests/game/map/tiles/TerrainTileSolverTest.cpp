/*
 * Drives CTerrainTileSolver step by step on small letter grids: looking up a tile's type,
 * smoothing, setting micro texture states, placing the crosses of a cell and storing them in a
 * patch. A grid entry holds the tile in its low byte and the micro texture state in its high byte,
 * so many checks mask one of the two. Crosses gather in an SPatchCrossLists passed from call to
 * call, and StorePatchCrosses then moves that result into the patch. Most tests are tables of
 * cases, with a fresh solver built for each case.
 */
#include "game/map/tiles/TerrainTileSolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crt/Rand.h"
#include "tests/game/map/tiles/TileFixtures.h"

namespace NTileFixtures {

namespace {

// A cross as the tests expect it: its kind, the cell whose tile it shows, and
// the type whose cross set it comes from.
struct SExpectedCross {
    // The tile is given by its source cell and not by value, so the check also shows which
    // neighbour the cross was taken from.
    int kind;
    int sourceX, sourceY;
    int type = TYPE_GRASS;
};

SIntRect WholeGrid(const CTileGrid& grid) { return {0, 0, grid.GetSizeX(), grid.GetSizeY()}; }

// Order counts: cross i must match expectation i. A wrong number of crosses ends this helper
// before the loop, so the loop never indexes past the shorter list. The ASSERT returns from the
// helper alone, and the calling test goes on.
void ExpectCrosses(const std::vector<SCrossInfo>& crosses, const CTileGrid& grid, int x, int y,
                   const std::vector<SExpectedCross>& expected, uint8_t flags, const std::string& what) {
    ASSERT_EQ(crosses.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const SExpectedCross& e = expected[i];
        EXPECT_EQ(crosses[i].x, x % 16) << what << " cross " << i;
        EXPECT_EQ(crosses[i].y, y % 16) << what << " cross " << i;
        EXPECT_EQ(crosses[i].tile, grid(e.sourceX, e.sourceY) & 0xFF) << what << " cross " << i;
        EXPECT_EQ(crosses[i].cross, CrossVariant(e.type, e.kind)) << what << " cross " << i;
        EXPECT_EQ(crosses[i].flags, flags) << what << " cross " << i;
    }
}

// Two adjoining sides merge into one corner kind: above and right give 4, right and below 5, left
// and below 10, left and above 11. A diagonal counts by itself only when neither side next to it
// is set, so below, below right and right give kind 5 alone. Opposite sides stay apart, as in the
// case with left and right, which gives 9 and then 6. With all eight neighbours set, the four
// corner kinds cover everything, in the order 11, 4, 5, 10.
TEST(TerrainTileSolverTest, NeighbourPatternsGiveTheirCrossKinds) {
    // The neighbours by pattern bit:  c e h
    //                                 b . g
    //                                 a d f
    const struct {
        std::vector<std::string> rows;
        // The cell to solve. At (0, 1) in the first border case, the lower left neighbour is
        // clamped to (0, 2), the grass cell that is also below, so two bits are set and the result
        // is still kind 0.
        int x, y;
        std::vector<SExpectedCross> crosses;
    } cases[] = {
        {{"...", "...", "..."}, 1, 1, {}},
        {{"...", "...", ".d."}, 1, 1, {{0, 1, 2}}},  // below only: kind 0, not 5 or 8
        {{"...", "...", "a.."}, 1, 1, {{1, 0, 2}}},
        {{"c..", "...", "..."}, 1, 1, {{2, 0, 0}}},
        {{".e.", "...", "..."}, 1, 1, {{3, 1, 0}}},
        {{".e.", "..g", "..."}, 1, 1, {{4, 1, 0}}},
        {{"...", "..g", ".df"}, 1, 1, {{5, 1, 2}}},  // below, below right, right: kind 5 alone
        {{"...", "b..", "..."}, 1, 1, {{6, 0, 1}}},
        {{"..h", "...", "..."}, 1, 1, {{7, 2, 0}}},
        {{"...", "...", "..f"}, 1, 1, {{8, 2, 2}}},
        {{"...", "..g", "..."}, 1, 1, {{9, 2, 1}}},
        {{"...", "b..", ".d."}, 1, 1, {{10, 0, 1}}},
        {{".e.", "b..", "..."}, 1, 1, {{11, 0, 1}}},
        {{"...", "b.g", "..."}, 1, 1, {{9, 2, 1}, {6, 0, 1}}},
        {{"ceh", "b.g", "adf"}, 1, 1, {{11, 0, 1}, {4, 1, 0}, {5, 1, 2}, {10, 0, 1}}},
        // On the map's border the clamped neighbours are the cell itself.
        {{"...", "...", "d.."}, 0, 1, {{0, 0, 2}}},
        {{"...", "...", ".b."}, 2, 2, {{6, 1, 2}}},
        {{"G..", "...", "..."}, 0, 0, {}},  // the cell is grass itself
    };
    // With no micro textures at all, crosses go to the base list and no noise cross is due, which
    // is why the grid must come out unchanged.
    const STilesetDesc tileset = MakeTileset({false, false, false, false});
    const SCrossetDesc crosset = MakeCrosset();
    for (const auto& c : cases) {
        const std::string what = c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2];
        CTileGrid grid = MakeGrid(c.rows);
        const CTileGrid before = grid;
        CTerrainTileSolver solver(tileset, crosset);
        SPatchCrossLists lists;
        solver.PlaceCellCrosses(grid, c.x, c.y, WholeGrid(grid), lists);
        ExpectCrosses(lists.baseCrosses, grid, c.x, c.y, c.crosses, CTerrainTileSolver::CROSS_PLAIN, what);
        EXPECT_TRUE(lists.layerCrosses.empty()) << what;
        EXPECT_TRUE(lists.noiseCrosses.empty()) << what;
        EXPECT_EQ(grid, before) << what;
    }
}

TEST(TerrainTileSolverTest, CrossesKeepTheirCellsPlaceInsideItsPatch) {
    // The grid is wider than one 16 by 16 patch, so that a cell's place on the map and its place
    // in the patch differ.
    CTileGrid grid = MakeGrid(std::vector<std::string>(20, std::string(20, '.')));
    grid(17, 19) = GRASS;  // below the cell (17, 18)
    const STilesetDesc tileset = MakeTileset({false, false, false, false});
    const SCrossetDesc crosset = MakeCrosset();
    CTerrainTileSolver solver(tileset, crosset);
    SPatchCrossLists lists;
    solver.PlaceCellCrosses(grid, 17, 18, WholeGrid(grid), lists);
    ExpectCrosses(lists.baseCrosses, grid, 17, 18, {{0, 17, 19}}, CTerrainTileSolver::CROSS_PLAIN, "");
    // ExpectCrosses works out the remainder itself, so the plain numbers are checked too: 17 % 16
    // is 1 and 18 % 16 is 2.
    EXPECT_EQ(lists.baseCrosses[0].x, 1);
    EXPECT_EQ(lists.baseCrosses[0].y, 2);
}

// Each higher type is solved with its own neighbour pattern, and the results are then ordered by
// priority, with the type index settling ties. In the first case grass on the right gives kind 9
// and rock at the lower left gives kind 1, and grass comes first although its bit is the later
// one. The order matters because it also decides which layer a cross is filed in.
TEST(TerrainTileSolverTest, LowerOfTwoHigherTypesComesFirst) {
    const struct {
        std::vector<std::string> rows;
        std::vector<SExpectedCross> crosses;
    } cases[] = {
        // Rock at bit 0 is met first, but grass is lower.
        {{"...", "..G", "R.."}, {{9, 2, 1, TYPE_GRASS}, {1, 0, 2, TYPE_ROCK}}},
        // Moss and grass share a priority: the lower type index first.
        {{"...", "..G", "M.."}, {{9, 2, 1, TYPE_GRASS}, {1, 0, 2, TYPE_MOSS}}},
        {{"...", "..M", "G.."}, {{1, 0, 2, TYPE_GRASS}, {9, 2, 1, TYPE_MOSS}}},
        {{".R.", "...", ".G."}, {{0, 1, 2, TYPE_GRASS}, {3, 1, 0, TYPE_ROCK}}},
    };
    const STilesetDesc tileset = MakeTileset({false, false, false, false});
    const SCrossetDesc crosset = MakeCrosset();
    for (const auto& c : cases) {
        const std::string what = c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2];
        CTileGrid grid = MakeGrid(c.rows);
        CTerrainTileSolver solver(tileset, crosset);
        SPatchCrossLists lists;
        solver.PlaceCellCrosses(grid, 1, 1, WholeGrid(grid), lists);
        ExpectCrosses(lists.baseCrosses, grid, 1, 1, c.crosses, CTerrainTileSolver::CROSS_PLAIN, what);
    }
}

// The choice depends on the cell's type and the types of its crosses together. If all of them have
// micro textures, the crosses go to the base list and one noise cross covers the cell. If none of
// the crosses' types has one, they go to the base list without noise, whatever the cell's own type
// has. Any other mix puts each cross in a layer of its own, flagged by whether its own type has a
// micro texture.
TEST(TerrainTileSolverTest, MicroTexturesDecideWhereCrossesAreFiled) {
    // Grass above (kind 3) and rock below (kind 0) of the sand cell.
    const std::vector<std::string> rows = {".G.", "...", ".R."};
    constexpr uint8_t PLAIN = CTerrainTileSolver::CROSS_PLAIN;
    constexpr uint8_t MICRO = CTerrainTileSolver::CROSS_MICRO_TEXTURED;
    const struct {
        // Given in the order sand, grass, rock, moss. Moss does not occur in these rows, so its
        // value has no part in the outcome.
        SMicroTextures micro;
        bool base;   // both crosses in the base list, else one per layer
        bool noise;  // a noise cross and the high byte 2
        // Looked at only when the crosses go to layers; in the base list both are expected to be
        // plain.
        uint8_t grassFlags, rockFlags;
    } cases[] = {
        {{true, true, true, true}, true, true, PLAIN, PLAIN},
        {{false, true, true, true}, false, false, MICRO, MICRO},
        {{true, true, false, true}, false, false, MICRO, PLAIN},
        {{true, false, true, true}, false, false, PLAIN, MICRO},
        {{true, false, false, true}, true, false, PLAIN, PLAIN},
        {{false, false, false, false}, true, false, PLAIN, PLAIN},
    };
    const SCrossetDesc crosset = MakeCrosset();
    for (const auto& c : cases) {
        const std::string what = "sand " + std::to_string(c.micro.sand) + " grass " +
                                 std::to_string(c.micro.grass) + " rock " + std::to_string(c.micro.rock);
        const STilesetDesc tileset = MakeTileset(c.micro);
        CTileGrid grid = MakeGrid(rows);
        CTerrainTileSolver solver(tileset, crosset);
        SPatchCrossLists lists;
        solver.PlaceCellCrosses(grid, 1, 1, WholeGrid(grid), lists);
        const SExpectedCross grass = {3, 1, 0, TYPE_GRASS};
        const SExpectedCross rock = {0, 1, 2, TYPE_ROCK};
        if (c.base) {
            ExpectCrosses(lists.baseCrosses, grid, 1, 1, {grass, rock}, PLAIN, what);
            EXPECT_TRUE(lists.layerCrosses.empty()) << what;
        } else {
            EXPECT_TRUE(lists.baseCrosses.empty()) << what;
            ASSERT_EQ(lists.layerCrosses.size(), 2u) << what;
            ExpectCrosses(lists.layerCrosses[0], grid, 1, 1, {grass}, c.grassFlags, what);
            ExpectCrosses(lists.layerCrosses[1], grid, 1, 1, {rock}, c.rockFlags, what);
        }
        if (c.noise) {
            ASSERT_EQ(lists.noiseCrosses.size(), 1u) << what;
            // A noise cross carries just a place and its flag, with tile and cross left at 0.
            // There is one for the cell, although two crosses were laid on it.
            EXPECT_EQ(lists.noiseCrosses[0], (SCrossInfo{1, 1, 0, 0, CTerrainTileSolver::CROSS_NOISE}))
                << what;
            EXPECT_EQ(grid(1, 1), 0x200 | SAND) << what;
        } else {
            EXPECT_TRUE(lists.noiseCrosses.empty()) << what;
            // The state stays 1 even in the cases where sand has no micro texture: placing crosses
            // raises it to 2 for noise and otherwise leaves it alone. Clearing it is the work of
            // SetMicroTextureStates.
            EXPECT_EQ(grid(1, 1), 0x100 | SAND) << what;
        }
    }
}

TEST(TerrainTileSolverTest, LayersGrowToTheCellWithMostCrosses) {
    // Sand and rock have micro textures, grass has none. (1, 1) has one grass
    // cross, (3, 1) one of grass and one of rock, (2, 1) two of grass (both
    // upper corners) and one of rock (lower right corner).
    const CTileGrid start = MakeGrid({".G.G.", ".....", "...R."});
    const STilesetDesc tileset = MakeTileset({true, false, true, true});
    const SCrossetDesc crosset = MakeCrosset();
    CTileGrid grid = start;
    CTerrainTileSolver solver(tileset, crosset);
    // Shared by the three calls below, because the growth of the layers from one cell to the next
    // is what is tested.
    SPatchCrossLists lists;
    solver.PlaceCellCrosses(grid, 1, 1, WholeGrid(grid), lists);
    EXPECT_TRUE(lists.layerCrosses.empty());  // no micro texture among its crosses
    solver.PlaceCellCrosses(grid, 3, 1, WholeGrid(grid), lists);
    EXPECT_EQ(lists.layerCrosses.size(), 2u);
    // Three crosses against the two layers made for (3, 1), so a third layer is added and the
    // first two are extended.
    solver.PlaceCellCrosses(grid, 2, 1, WholeGrid(grid), lists);

    ExpectCrosses(lists.baseCrosses, grid, 1, 1, {{3, 1, 0}}, CTerrainTileSolver::CROSS_PLAIN, "(1, 1)");
    // A layer's index is the cross's place within its cell and not its type: layer 1 holds rock
    // for (3, 1) but grass for (2, 1). Inside a layer the crosses keep the order of the calls.
    // Flag 1 marks grass, which has no micro texture, and flag 3 marks rock, which has one.
    const std::vector<std::vector<SCrossInfo>> layers = {
        {{3, 1, GRASS, CrossVariant(TYPE_GRASS, 3), 1}, {2, 1, GRASS, CrossVariant(TYPE_GRASS, 2), 1}},
        {{3, 1, ROCK, CrossVariant(TYPE_ROCK, 0), 3}, {2, 1, GRASS, CrossVariant(TYPE_GRASS, 7), 1}},
        {{2, 1, ROCK, CrossVariant(TYPE_ROCK, 8), 3}},
    };
    EXPECT_EQ(lists.layerCrosses, layers);
    EXPECT_TRUE(lists.noiseCrosses.empty());
    EXPECT_EQ(grid, start);
}

TEST(TerrainTileSolverTest, VariantFollowsTheDrawOfRand) {
    // Variants 40 (range 0 to 30), 41 (30 to 60) and 42 (70 to 80); a draw in
    // no range takes the first.
    STilesetDesc tileset = MakeTileset({false, false, false, false});
    SCrossetDesc crosset = MakeCrosset();
    // The set is changed at kind 0 of grass because the grid below has grass directly under the
    // cell, so this is the entry the solver draws from.
    crosset.crosses[TYPE_GRASS].crosstiles[0].tiles = {
        {40, 0.0f, 30.0f}, {41, 30.0f, 60.0f}, {42, 70.0f, 80.0f}};
    bool seen[3] = {false, false, false};
    bool gapSeen = false;
    for (unsigned i = 0; i < 60; ++i) {
        // The product wraps around in unsigned arithmetic, which is well defined and spreads the
        // seeds over the whole range.
        const unsigned seed = i * 2654435761u;
        uint32_t state = seed;
        // Repeats the solver's draw on a private copy of the state: a number from 0.00 to 99.99 in
        // steps of a hundredth.
        const float place = static_cast<float>((NCrt::RandStep(state) % 10000) * 0.01);
        // Ranges include both ends and the first match wins, so exactly 30 gives 40 and not 41. A
        // draw of 65 or 90 lies in no range and falls back to 40.
        const int expected =
            place <= 30.0f ? 40 : (place <= 60.0f ? 41 : (place >= 70.0f && place <= 80.0f ? 42 : 40));
        gapSeen = gapSeen || (place > 60.0f && place < 70.0f) || place > 80.0f;
        seen[expected - 40] = true;

        CTileGrid grid = MakeGrid({"...", "...", ".G."});
        // Seeded right before the solver runs, since the forecast above is for the first draw
        // after seeding. One cross is laid, so one draw decides the result.
        NCrt::srand(seed);
        CTerrainTileSolver solver(tileset, crosset);
        SPatchCrossLists lists;
        solver.PlaceCellCrosses(grid, 1, 1, WholeGrid(grid), lists);
        ASSERT_EQ(lists.baseCrosses.size(), 1u);
        EXPECT_EQ(lists.baseCrosses[0].cross, expected) << "seed " << seed;
    }
    // Makes sure the seeds reached all three variants and at least one gap; otherwise the loop
    // could pass without testing the fallback.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && gapSeen);
}

// An inner cell changes when its type is lower than both its left and right neighbours, or lower
// than both the one above and the one below. It takes the lower of the two, and on equal priority
// the right or the next row's one. In the case with R..G between two grass cells, (2, 1) first
// turns to grass through its column, and only then does (1, 1) have a higher cell on either side
// and turn to grass as well. Strips two cells wide stay as they are.
TEST(TerrainTileSolverTest, SmoothingFillsOneCellStrips) {
    const struct {
        std::vector<std::string> rows;
        std::vector<std::string> smoothed;
    } cases[] = {
        {{"...", "G.R", "..."}, {"...", "GGR", "..."}},  // the lower of the two
        {{"...", "R.G", "..."}, {"...", "RGG", "..."}},
        {{"...", "G.M", "..."}, {"...", "GMM", "..."}},  // equal: the right one
        {{".R.", "...", ".G."}, {".R.", ".G.", ".G."}},
        {{".G.", "...", ".M."}, {".G.", ".M.", ".M."}},  // equal: the one in the next row
        {{"...", "G..", "..."}, {"...", "G..", "..."}},
        {{"...", "GRG", "..."}, {"...", "GRG", "..."}},  // not lower than both
        {{"G.G", "...", "G.G"}, {"G.G", "...", "G.G"}},  // borders are never changed
        {{"....", "G..G", "...."}, {"....", "G..G", "...."}},
        {{"G.G.", "....", "...."}, {"G.G.", "....", "...."}},
        // In place: the row changes make the cell between them lower than both.
        {{"...", "G.R", "...", "G.R", "..."}, {"...", "GGR", ".G.", "GGR", "..."}},
        {{"....", "R.RG", "...."}, {"....", "RRRG", "...."}},
        {{"..G.", "R..G", "..G."}, {"..G.", "RGGG", "..G."}},
        {{"....", "x.G.", "...."}, {"....", "x.G.", "...."}},  // a tile of no type
    };
    const STilesetDesc tileset = MakeTileset();
    const SCrossetDesc crosset = MakeCrosset();
    for (const auto& c : cases) {
        std::string what;
        for (const std::string& row : c.rows)
            what += row + "/";
        CTileGrid grid = MakeGrid(c.rows);
        CTerrainTileSolver solver(tileset, crosset);
        solver.SmoothTiles(grid, WholeGrid(grid));
        CTileGrid expected = MakeGrid(c.smoothed);
        // The tiles alone are compared, in the low byte. What smoothing leaves in the high byte is
        // not fixed by this test.
        for (int y = 0; y < grid.GetSizeY(); ++y) {
            for (int x = 0; x < grid.GetSizeX(); ++x)
                EXPECT_EQ(grid(x, y) & 0xFF, expected(x, y) & 0xFF) << what << " (" << x << ", " << y << ")";
        }
    }
}

TEST(TerrainTileSolverTest, SmoothingStopsAfterTwentyPasses) {
    // A staircase of sand in grass, climbing to the top border row: each
    // step becomes grass only after the one before it, and every second step
    // is a row change that waits for the next pass, so the first pass changes
    // one step and every later pass two. The last step lies on the border and
    // holds the one before it, so the staircase cannot wear away from the top.
    constexpr int STEPS = 45;
    CTileGrid grid = MakeGrid(std::vector<std::string>(32, std::string(32, 'G')));
    std::vector<std::pair<int, int>> steps;
    for (int i = 0; i < STEPS; ++i) {
        const int k = i / 2;
        // Even steps start a new row and odd ones go one cell to the left: (27, 22), (26, 22),
        // (26, 21), (25, 21) and so on, up to step 44 at (5, 0).
        steps.push_back(i % 2 == 0 ? std::make_pair(27 - k, 22 - k) : std::make_pair(26 - k, 22 - k));
        grid(steps.back().first, steps.back().second) = 0x100 | SAND;
    }
    // Ties the number of steps to the start position: the last step has k = 22 and so row 0.
    // Changing one without the other would move it off the border.
    ASSERT_EQ(steps.back().second, 0);
    const STilesetDesc tileset = MakeTileset();
    const SCrossetDesc crosset = MakeCrosset();
    CTerrainTileSolver solver(tileset, crosset);
    solver.SmoothTiles(grid, WholeGrid(grid));
    // One step in the first pass and two in each of the other 19 make 39, so steps 0 to 38 turn to
    // grass and 39 to 44 stay sand.
    constexpr int CHANGED = 1 + 2 * (CTerrainTileSolver::MAX_SMOOTHING_PASSES - 1);
    for (int i = 0; i < STEPS; ++i) {
        const auto [x, y] = steps[static_cast<size_t>(i)];
        EXPECT_EQ(grid(x, y) & 0xFF, i < CHANGED ? GRASS : SAND) << "step " << i;
    }
    // The rest were left by the limit, not because nothing was left to do.
    solver.SmoothTiles(grid, WholeGrid(grid));
    for (int i = 0; i < STEPS; ++i) {
        const auto [x, y] = steps[static_cast<size_t>(i)];
        EXPECT_EQ(grid(x, y) & 0xFF, i < STEPS - 1 ? GRASS : SAND) << "step " << i;
    }
}

TEST(TerrainTileSolverTest, MicroTextureStatesFollowTheTypes) {
    CTileGrid grid = MakeGrid({".GRx", "...."});
    // States 2 and 0 are put in beforehand to show that the state is set anew from the type,
    // whatever it was: both cells must end at 1.
    grid(1, 1) = 0x200 | SAND;
    grid(2, 1) = 0x000 | SAND;
    const STilesetDesc tileset = MakeTileset({true, true, false, true});
    const SCrossetDesc crosset = MakeCrosset();
    CTerrainTileSolver solver(tileset, crosset);
    // The rectangle's far edges are exclusive: columns 1 to 3 and rows 0 to 1. Rock, which has no
    // micro texture here, and the tile of no type both end with state 0.
    solver.SetMicroTextureStates(grid, {1, 0, 4, 2});
    const uint16_t expected[2][4] = {{0x100 | SAND, 0x100 | GRASS, ROCK, NO_TYPE_TILE},
                                     {0x100 | SAND, 0x100 | SAND, 0x100 | SAND, 0x100 | SAND}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(grid(x, y), expected[y][x]) << "(" << x << ", " << y << ")";
    }
}

TEST(TerrainTileSolverTest, TypesComeFromTheFirstTypeListingTheTile) {
    STilesetDesc tileset = MakeTileset();
    tileset.terrtypes[TYPE_ROCK].tiles.push_back({GRASS, 0.0f, 100.0f});  // listed again, later
    const SCrossetDesc crosset = MakeCrosset();
    CTerrainTileSolver solver(tileset, crosset);
    EXPECT_EQ(solver.GetTileTerrainType(GRASS), TYPE_GRASS);
    EXPECT_EQ(solver.GetTileTerrainType(23), TYPE_GRASS);
    EXPECT_EQ(solver.GetTileTerrainType(MOSS), TYPE_MOSS);
    EXPECT_EQ(solver.GetTileTerrainType(NO_TYPE_TILE), -1);
    // The sign follows the first argument: -1 when it is lower, 0 when equal, 1 when higher. Moss
    // and grass compare equal, so code that needs a strict order must break the tie itself.
    EXPECT_EQ(solver.ComparePriority(TYPE_SAND, TYPE_ROCK), -1);
    EXPECT_EQ(solver.ComparePriority(TYPE_MOSS, TYPE_GRASS), 0);
    EXPECT_EQ(solver.ComparePriority(TYPE_ROCK, TYPE_GRASS), 1);
    // Patch indices times 16 give the near corner, and the far corner is one patch further and
    // exclusive: 2 gives 32 to 48, 3 gives 48 to 64.
    const SIntRect patch = CTerrainTileSolver::GetPatchTileRect(2, 3);
    EXPECT_EQ(patch.x1, 32);
    EXPECT_EQ(patch.y1, 48);
    EXPECT_EQ(patch.x2, 48);
    EXPECT_EQ(patch.y2, 64);
}

// Each tile value is searched for in the tileset once per solver, found or
// not: a later look-up answers from what the first one found. The tileset is
// changed under the solver here only to see whether it is searched again.
TEST(TerrainTileSolverTest, EachTileValueIsSearchedForOnce) {
    const struct {
        const char* what;
        uint8_t tile;
        int type;
    } cases[] = {
        {"a value of a type", GRASS, TYPE_GRASS},
        {"a value of no type", NO_TYPE_TILE, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        STilesetDesc tileset = MakeTileset();
        const SCrossetDesc crosset = MakeCrosset();
        CTerrainTileSolver solver(tileset, crosset);
        EXPECT_EQ(solver.GetTileTerrainType(c.tile), c.type);
        // The added type stands first and lists the same tile, so a second search would stop at
        // index 0. For the tile of no type it would turn the earlier -1 into a find, which shows
        // that failed searches are remembered too.
        tileset.terrtypes.insert(tileset.terrtypes.begin(), TerrainType(5, TYPE_ROCK, false, {c.tile}));
        EXPECT_EQ(solver.GetTileTerrainType(c.tile), c.type);
    }
}

TEST(TerrainTileSolverTest, DescriptionsItCannotUseLayNoCross) {
    // Grass below the sand cell: kind 0 of grass's cross set.
    const struct {
        const char* what;
        // Plain function pointers are enough, because the lambdas capture nothing and change only
        // the descriptions handed to them.
        void (*spoil)(STilesetDesc&, SCrossetDesc&);
        std::vector<std::string> rows;
        size_t crosses;
    } cases[] = {
        {"usable", [](STilesetDesc&, SCrossetDesc&) {}, {"...", "...", ".G."}, 1},
        {"neighbour of no type", [](STilesetDesc&, SCrossetDesc&) {}, {"...", "...", ".x."}, 0},
        {"cell of no type", [](STilesetDesc&, SCrossetDesc&) {}, {"...", ".x.", ".G."}, 0},
        {"cross set past the crosset",
         [](STilesetDesc& t, SCrossetDesc&) { t.terrtypes[TYPE_GRASS].crosset = 4; },
         {"...", "...", ".G."},
         0},
        {"no cross set",
         [](STilesetDesc& t, SCrossetDesc&) { t.terrtypes[TYPE_GRASS].crosset = -1; },
         {"...", "...", ".G."},
         0},
        {"too few cross tiles",
         [](STilesetDesc&, SCrossetDesc& c) { c.crosses[TYPE_GRASS].crosstiles.resize(5); },
         {"...", "..G", "..."},
         0},  // kind 9
        {"enough cross tiles",
         [](STilesetDesc&, SCrossetDesc& c) { c.crosses[TYPE_GRASS].crosstiles.resize(5); },
         {".G.", "...", "..."},
         1},  // kind 3
        {"no variants",
         [](STilesetDesc&, SCrossetDesc& c) { c.crosses[TYPE_GRASS].crosstiles[0].tiles.clear(); },
         {"...", "...", ".G."},
         0},
    };
    for (const auto& c : cases) {
        STilesetDesc tileset = MakeTileset();
        SCrossetDesc crosset = MakeCrosset();
        c.spoil(tileset, crosset);
        CTileGrid grid = MakeGrid(c.rows);
        const CTileGrid before = grid;
        CTerrainTileSolver solver(tileset, crosset);
        SPatchCrossLists lists;
        solver.PlaceCellCrosses(grid, 1, 1, WholeGrid(grid), lists);
        EXPECT_EQ(lists.baseCrosses.size(), c.crosses) << c.what;
        // Noise crosses are counted per cell and not per cross; the two numbers agree here because
        // no case lays more than one cross. A cell whose cross could not be laid must not get
        // noise either.
        EXPECT_EQ(lists.noiseCrosses.size(), c.crosses) << c.what;
        if (c.crosses == 0) {
            // The high byte is covered by this as well: it may not be raised to 2 when nothing was
            // laid.
            EXPECT_EQ(grid, before) << c.what;
        }
    }
}

// Type indices above 31 do not fit in a 32-bit mask, so the cell and both of its neighbours use
// types beyond that. All 40 types share cross set 0, and type n owns the tile n + 1.
TEST(TerrainTileSolverTest, MoreThanThirtyTwoTypesAreSolved) {
    STilesetDesc tileset;
    for (int type = 0; type < 40; ++type)
        tileset.terrtypes.push_back(TerrainType(type, 0, false, {type + 1}));
    const SCrossetDesc crosset = MakeCrosset(1);
    CTileGrid grid;
    grid.SetSizes(3, 3, 36);  // type 35
    grid(1, 0) = 40;          // type 39, above
    grid(1, 2) = 38;          // type 37, below
    CTerrainTileSolver solver(tileset, crosset);
    SPatchCrossLists lists;
    solver.PlaceCellCrosses(grid, 1, 1, WholeGrid(grid), lists);
    ASSERT_EQ(lists.baseCrosses.size(), 2u);
    // Type 37 comes before type 39 although it lies below the cell, with kind 0 for below and kind
    // 3 for above.
    EXPECT_EQ(lists.baseCrosses[0], (SCrossInfo{1, 1, 38, CrossVariant(0, 0), 1}));
    EXPECT_EQ(lists.baseCrosses[1], (SCrossInfo{1, 1, 40, CrossVariant(0, 3), 1}));
}

// All three lists are replaced as a whole, with nothing merged. The patch goes from three layers
// to two, an empty first layer is kept so that the second keeps its index, and an empty noise list
// clears the old one. The patch's other data, here start_x, is left alone.
TEST(TerrainTileSolverTest, StoredCrossesReplaceThePatchLists) {
    STerrainPatchInfo patch;
    patch.start_x = 16;
    patch.BaseCrosses = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}};
    patch.LayerCrosses = {{{3, 3, 3, 3, 3}}, {}, {{4, 4, 4, 4, 4}}};
    patch.NoiseCrosses = {{5, 5, 5, 5, 5}};
    SPatchCrossLists lists;
    lists.baseCrosses = {{6, 6, 6, 6, 1}};
    lists.layerCrosses = {{}, {{7, 7, 7, 7, 3}}};
    CTerrainTileSolver::StorePatchCrosses(patch, lists);
    EXPECT_EQ(patch.start_x, 16);
    EXPECT_EQ(patch.BaseCrosses, lists.baseCrosses);
    EXPECT_EQ(patch.LayerCrosses, lists.layerCrosses);
    EXPECT_TRUE(patch.NoiseCrosses.empty());
}

}  // namespace

}  // namespace NTileFixtures
