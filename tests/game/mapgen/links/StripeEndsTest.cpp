/*
 * Lays straight stripes across a small patch, places the patch on a map and checks which stripe
 * ends are offered for linking. An end counts when it lies on the patch's border strip and also
 * inside the map's rectangle shrunk by half a tile. CollectStripeEnds puts the ends of roads and
 * rivers in separate lists of the placed patch, with positions on the map and indices counted from
 * the first numbers it is given.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/mapgen/links/StripeEnds.h"
#include "tests/game/mapgen/links/PatchMaps.h"

namespace {

struct SExpectedEnd {
    int index;
    bool atStart;
    float x;
};

// The size is asserted first because the loop indexes both lists. A failed assertion leaves only
// this helper, so the calling test goes on.
void ExpectEnds(const std::vector<SRMLinkPoint>& ends, const std::vector<SExpectedEnd>& expected, float y) {
    ASSERT_EQ(ends.size(), expected.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ends[i].StripeIndex, expected[i].index);
        EXPECT_EQ(ends[i].AtStart, expected[i].atStart);
        EXPECT_FLOAT_EQ(ends[i].Pos.x, expected[i].x);
        EXPECT_FLOAT_EQ(ends[i].Pos.y, y);
    }
}

TEST(StripeEndsTest, OffersTheEndsOnThePatchBorderInsideTheMap) {
    // The patch lies at tile (16, 0) of a map 48 tiles wide.
    const CVec2 corner = {PIECE_SIZE, 0};
    // Ends lying exactly on the patch's shrunk rectangle still count as on the border, so the
    // comparison must include equality.
    const float onInner = fMapCellSize / 2;
    const float y = 300;
    const struct {
        const char* what;
        float fromX;
        float toX;
        std::vector<SExpectedEnd> ends;  // x on the map
    } cases[] = {
        {"both ends on the border",
         NEAR_LEFT,
         NEAR_RIGHT,
         {{5, true, PIECE_SIZE + NEAR_LEFT}, {5, false, PIECE_SIZE + NEAR_RIGHT}}},
        {"exactly on the shrunk rectangle",
         onInner,
         PIECE_SIZE - onInner,
         {{5, true, PIECE_SIZE + onInner}, {5, false, 2 * PIECE_SIZE - onInner}}},
        {"the last end a whole tile inside",
         NEAR_LEFT,
         PIECE_SIZE - fMapCellSize,
         {{5, true, PIECE_SIZE + NEAR_LEFT}}},
        {"both ends deep inside", INSIDE_LEFT, INSIDE_RIGHT, {}},
        // A damaged patch: an end at no number lies nowhere.
        {"the first end at no number",
         std::numeric_limits<float>::quiet_NaN(),
         NEAR_RIGHT,
         {{5, false, PIECE_SIZE + NEAR_RIGHT}}},
        {"the last end at infinity",
         NEAR_LEFT,
         std::numeric_limits<float>::infinity(),
         {{5, true, PIECE_SIZE + NEAR_LEFT}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same stripe serves as a road and as a river, and both lists count from 5, so one
        // expectation covers both.
        SRMPlacedPatch placed;
        const SLoadMapInfo patch = PatchMap({StraightStripe("Roads\\Dirt", c.fromX, c.toX, y)},
                                            {StraightStripe("Rivers\\Brook", c.fromX, c.toX, y)});
        CollectStripeEnds(placed, patch, corner, MapInnerPolygon(3 * PIECE_TILES, PIECE_TILES), 5, 5);
        ExpectEnds(placed.RoadPoints, c.ends, y);
        ExpectEnds(placed.RiverPoints, c.ends, y);
        // The stripes were named with capitals; the ends carry the names in lower case.
        for (const SRMLinkPoint& end : placed.RoadPoints)
            EXPECT_EQ(end.DescName, "roads\\dirt");
        for (const SRMLinkPoint& end : placed.RiverPoints)
            EXPECT_EQ(end.DescName, "rivers\\brook");
    }
}

TEST(StripeEndsTest, NumbersTheEndsByTheMapsListsAndSkipsEndsOffTheMap) {
    // The patch is the map's first and its left border strip lies outside
    // the map's inner rectangle.
    SRMPlacedPatch placed;
    // Road "a" starts too deep inside and road "b" starts off the map's inner rectangle, so each
    // offers only its last end. River "c" starts off the map and finishes deep inside, so it
    // offers none.
    const SLoadMapInfo patch = PatchMap(
        {StraightStripe("a", INSIDE_LEFT, NEAR_RIGHT, 200), StraightStripe("b", NEAR_LEFT, NEAR_RIGHT, 400)},
        {StraightStripe("c", NEAR_LEFT, INSIDE_RIGHT, 200)});
    // Rivers count from 3 and roads from 7, which makes "a" road 7 and "b" road 8.
    CollectStripeEnds(placed, patch, {0, 0}, MapInnerPolygon(2 * PIECE_TILES, PIECE_TILES), 3, 7);
    ASSERT_EQ(placed.RoadPoints.size(), 2u);
    EXPECT_EQ(placed.RoadPoints[0].StripeIndex, 7);
    EXPECT_FALSE(placed.RoadPoints[0].AtStart);
    EXPECT_EQ(placed.RoadPoints[1].StripeIndex, 8);
    EXPECT_FALSE(placed.RoadPoints[1].AtStart);
    EXPECT_TRUE(placed.RiverPoints.empty());
}

TEST(StripeEndsTest, AStripeWithoutTwoControlPointsHasNoEnds) {
    SVectorStripeObject single;
    // This point lies where an end would be offered, so only the lack of a second point rules it
    // out.
    single.ControlPoints = {{NEAR_LEFT, 300, 0}};
    SRMPlacedPatch placed;
    const SLoadMapInfo patch = PatchMap({single, SVectorStripeObject()}, {});
    CollectStripeEnds(placed, patch, {PIECE_SIZE, 0}, MapInnerPolygon(3 * PIECE_TILES, PIECE_TILES), 0, 0);
    EXPECT_TRUE(placed.RoadPoints.empty());
}

}  // namespace
