/*
 * Checks two measurements on stripes whose points are written by hand: the terrain height met when
 * walking in from one end, and the four corners of the strip between two neighbouring points. No
 * spline is involved, so the expected numbers follow directly from the positions, the normal and
 * the width set in StripeThrough.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/TileConstants.h"
#include "game/mapgen/stripes/StripeMeasures.h"

namespace {

SVectorStripeObject StripeThrough(const std::vector<CVec2>& positions) {
    SVectorStripeObject stripe;
    for (const CVec2& position : positions) {
        SVSOPoint point;
        point.Pos = {position.x, position.y, 0};
        // The normal stays +y even where the stripe itself runs north, so corners always lie
        // straight above and below a point.
        point.Norm = {0, 1, 0};
        point.Width = 2;
        stripe.Points.push_back(point);
    }
    return stripe;
}

TEST(StripeMeasuresTest, FindsTheHeightNearAnEnd) {
    // Heights rise by 10 a column to the east: 0, 10, 20.
    CAltitudeGrid altitudes;
    altitudes.SetSizes(3, 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            altitudes(column, row).Height = 10.0f * static_cast<float>(column);
    }
    const float cell = fMapCellSize;
    // Half a cell apart, the points lie at heights 0, 5, 10 and 15. From the front the point at 0
    // is no hit, so the first hit is 5 and the second 10; from the back they are 15 and 10.
    const SVectorStripeObject stripe = StripeThrough({{0, 0}, {cell / 2, 0}, {cell, 0}, {1.5f * cell, 0}});
    const SVectorStripeObject flat = StripeThrough({{0, 0}, {0, cell}});
    const struct {
        const char* name;
        // The empty stripe in the last case is a temporary. Brace initialisation of this aggregate
        // extends its life to that of cases; a constructor taking the reference would not.
        const SVectorStripeObject& stripe;
        bool fromFront, firstHit;
        float height;
    } cases[] = {
        {"front, first hit", stripe, true, true, 5},  {"front, second hit", stripe, true, false, 10},
        {"back, first hit", stripe, false, true, 15}, {"back, second hit", stripe, false, false, 10},
        {"nothing above 0", flat, true, true, 0},     {"no points", SVectorStripeObject{}, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GetStripeEndHeight(altitudes, c.stripe, c.fromFront, c.firstHit), c.height, 0.05);
    }
}

TEST(StripeMeasuresTest, GivesTheQuadrilateralOfASegment) {
    const SVectorStripeObject stripe = StripeThrough({{0, 0}, {10, 0}, {10, 10}});
    const struct {
        const char* name;
        int k;
        float factor;
        bool built;
        std::vector<CVec3> polygon;
    } cases[] = {
        {"full width", 0, 1, true, {{0, 2, 0}, {10, 2, 0}, {10, -2, 0}, {0, -2, 0}}},
        {"centre strip", 1, 0.5f, true, {{10, 1, 0}, {10, 11, 0}, {10, 9, 0}, {10, -1, 0}}},
        {"before the first", -1, 1, false, {}},
        {"from the last point", 2, 1, false, {}},
        {"far past the end", 1000, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVec3> polygon;
        EXPECT_EQ(GetStripeSegmentPolygon(stripe, c.k, polygon, c.factor), c.built);
        ASSERT_EQ(polygon.size(), c.polygon.size());
        for (size_t i = 0; i < polygon.size(); ++i) {
            EXPECT_FLOAT_EQ(polygon[i].x, c.polygon[i].x) << i;
            EXPECT_FLOAT_EQ(polygon[i].y, c.polygon[i].y) << i;
            EXPECT_EQ(polygon[i].z, 0) << i;
        }
    }
}

}  // namespace
