// The depths a fill keeps for an area's tile centres: each cell the fill
// visits measured once and kept to the bit, whatever the region's shape or
// size, and the cells outside measured every time.
#include "game/mapgen/fill/DistanceCache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "game/mapgen/fill/RowSpans.h"
#include "tests/game/mapgen/fill/FillTestSupport.h"

namespace {

constexpr int GRID_TILES = 6;

// Every cell the fill visits for the region is measured once however often
// it is asked for, and any that lies outside the cache's cells each time.
TEST(DistanceCacheTest, EveryVisitedCellIsMeasuredOnce) {
    struct SRegionCase {
        const char* name;
        CPolygon region;
    };
    const SRegionCase cases[] = {
        {"whole tiles", TileRect(1, 1, 4, 3)},
        // The spans end in the cell of the rightmost point, past the box
        // the rows are counted in.
        {"ending just past a cell's start", TileRect(0.2f, 0, 3.1f, 2)},
        {"a triangle", {{10, 10}, {300, 40}, {90, 350}}},
        {"far larger than the grid", TileRect(-1e9f, -1e9f, 1e9f, 1e9f)},
    };
    for (const SRegionCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CDistanceCache cache(tested.region, fMapCellSize, GRID_TILES, GRID_TILES);
        std::map<std::pair<int, int>, int> measures;
        size_t visits = 0;
        for (int pass = 0; pass < 2; ++pass) {
            VisitRegionCells(tested.region, fMapCellSize, GRID_TILES, GRID_TILES, [&](int column, int row) {
                ++visits;
                const float depth = cache.Get(column, row, [&] {
                    ++measures[{column, row}];
                    return static_cast<float>(column * GRID_TILES + row);
                });
                EXPECT_EQ(depth, static_cast<float>(column * GRID_TILES + row));
            });
        }
        EXPECT_GT(visits, 0u);
        for (const auto& [cell, count] : measures)
            EXPECT_EQ(count, 1) << cell.first << ", " << cell.second;
    }
}

TEST(DistanceCacheTest, ADepthIsKeptToTheBit) {
    const float depths[] = {-0.0f, -1.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    CDistanceCache cache(TileRect(0, 0, GRID_TILES, GRID_TILES), fMapCellSize, GRID_TILES, GRID_TILES);
    for (int column = 0; column < static_cast<int>(std::size(depths)); ++column) {
        const float depth = depths[column];
        cache.Get(column, 0, [&] { return depth; });
        const std::optional<float> kept = KeptDepth(cache, column, 0);
        ASSERT_TRUE(kept) << column;
        EXPECT_EQ(std::bit_cast<uint32_t>(*kept), std::bit_cast<uint32_t>(depth)) << column;
    }
}

TEST(DistanceCacheTest, CellsOutsideTheRegionsBoxOrAnEmptyCacheAreMeasuredEachTime) {
    CDistanceCache empty;
    CDistanceCache box(TileRect(1, 1, 3, 3), fMapCellSize, GRID_TILES, GRID_TILES);
    CDistanceCache offGrid(TileRect(GRID_TILES + 1, 0, GRID_TILES + 3, 2), fMapCellSize, GRID_TILES,
                           GRID_TILES);
    // The first look measures every cell; the second finds those kept.
    for (CDistanceCache* cache : {&empty, &offGrid, &box})
        EXPECT_EQ(CountKeptDepths(*cache, GRID_TILES, GRID_TILES), 0u);
    EXPECT_EQ(CountKeptDepths(empty, GRID_TILES, GRID_TILES), 0u);
    EXPECT_EQ(CountKeptDepths(offGrid, GRID_TILES, GRID_TILES), 0u);
    // Rows 1 and 2, columns 1 to 3 (the spans reach the cell of x = 3).
    EXPECT_EQ(CountKeptDepths(box, GRID_TILES, GRID_TILES), 6u);
    EXPECT_FALSE(KeptDepth(box, -1, 1));
    EXPECT_FALSE(KeptDepth(box, 1, GRID_TILES));
}

}  // namespace
