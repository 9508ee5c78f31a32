// How deep a point lies in a fill area: outside the region, on its outline,
// near or inside a hole, and the cache of tile centres' distances.
#include "game/mapgen/fill/RegionDistance.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The hole sits in the middle of the square, 20 wide and 40 from each side, so the nearest outline
// is easy to work out by hand.
const CPolygon SQUARE = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const CPolygon HOLE = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};

TEST(RegionDistanceTest, TheDistanceToTheNearestOutline) {
    struct SDistanceCase {
        const char* name;
        CPolygon region;
        std::vector<CPolygon> holes;
        CVec2 point;
        float distance;
    };
    // The -1 is a fixed mark for outside the region, not a distance: (-10, 30) is 10 from the
    // outline and still gives -1. Inside a hole the distance to its outline is negated, so (45,
    // 50) gives -5. Elsewhere the nearest outline wins: (30, 50) is 30 from the border but 10 from
    // the hole.
    const SDistanceCase cases[] = {
        {"inside", SQUARE, {}, {10, 30}, 10},
        {"on the outline", SQUARE, {}, {0, 30}, 0},
        {"outside", SQUARE, {}, {-10, 30}, -1},
        {"empty region", {}, {}, {0, 0}, -1},
        {"one-point region at its point", {{5, 5}}, {}, {5, 5}, 0},
        {"one-point region elsewhere", {{5, 5}}, {}, {6, 5}, -1},
        {"nearer a hole than the border", SQUARE, {HOLE}, {30, 50}, 10},
        {"inside a hole", SQUARE, {HOLE}, {45, 50}, -5},
        {"on a hole's outline", SQUARE, {HOLE}, {40, 50}, 0},
        {"a hole without points", SQUARE, {{}}, {30, 50}, 30},
    };
    for (const SDistanceCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        EXPECT_FLOAT_EQ(GetRegionDistance({tested.region, tested.holes}, tested.point), tested.distance);
    }
}

TEST(RegionDistanceTest, TheCacheIsLookedIntoByRowThenColumn) {
    const std::vector<CPolygon> noHoles;
    CAreaDistance area({SQUARE, noHoles});
    CDistanceCache cache(SQUARE, 10.0f, 10, 10);
    // Cells (3, 1) and (1, 3) both lie 15 deep, so only the planted 42 tells them apart and
    // exposes swapped indices.
    cache.Get(3, 1, [] { return 42.0f; });

    EXPECT_FLOAT_EQ(GetCellDistance(area, 3, 1, 10.0f, &cache), 42.0f);
    EXPECT_FLOAT_EQ(GetCellDistance(area, 1, 3, 10.0f, &cache), 15.0f);
    // The 0 would come back only if the call before had not stored its 15.
    EXPECT_FLOAT_EQ(cache.Get(1, 3, [] { return 0.0f; }), 15.0f);
    EXPECT_FLOAT_EQ(GetCellDistance(area, 3, 1, 10.0f, nullptr), 15.0f);
}

}  // namespace
