/*
 * Checks the measures that clipping and roughening code can build on: the side of an edge a point
 * lies on, signed area and orientation, signed distance to the outline, bounds, and normalising a
 * vector. The sense of the points decides the sign of the area, but not that of the distance,
 * which is positive inside for both senses. Empty and degenerate polygons have defined results,
 * mostly zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/mapgen/geometry/PolygonMeasures.h"
#include "game/mapgen/geometry/Vec2.h"

namespace {

// Side 2, counter-clockwise, centred on (1, 1).
const std::vector<CVec2> MEASURED_SQUARE = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

TEST(PolygonMeasuresTest, ClassifiesPointsAgainstAnEdge) {
    const CVec2 s = {1, 1};
    const CVec2 e = {3, 1};
    const struct {
        CVec2 p;
        int expected;
    } cases[] = {
        {{2, 5}, EDGE_LEFT},        {{2, -5}, EDGE_RIGHT},        {{4, 1}, EDGE_BEYOND},
        {{0, 1}, EDGE_BEHIND},      {{2, 1}, EDGE_BETWEEN},       {{1, 1}, EDGE_ORIGIN},
        {{3, 1}, EDGE_DESTINATION}, {{-100, 1.0001f}, EDGE_LEFT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyPointToEdge(s, e, c.p), c.expected) << c.p.x << " " << c.p.y;
    // A diagonal edge: behind is found by either axis.
    EXPECT_EQ(ClassifyPointToEdge({0, 0}, {2, 2}, {-1, -1}), EDGE_BEHIND);
    EXPECT_EQ(ClassifyPointToEdge({0, 0}, {2, 2}, {3, 3}), EDGE_BEYOND);
}

// Counter-clockwise is positive: the triangle gives 4 × 3 / 2 = 6. Without any area there is no
// sense to report, so the orientation is none.
TEST(PolygonMeasuresTest, AreaAndOrientationFollowTheSense) {
    const struct {
        const char* name;
        std::vector<CVec2> polygon;
        float area;
        int orientation;
    } cases[] = {
        {"counter-clockwise", MEASURED_SQUARE, 4, ORIENTATION_COUNTER_CLOCKWISE},
        {"clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, -4, ORIENTATION_CLOCKWISE},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 6, ORIENTATION_COUNTER_CLOCKWISE},
        {"two points", {{0, 0}, {5, 5}}, 0, ORIENTATION_NONE},
        {"collinear", {{0, 0}, {1, 1}, {3, 3}}, 0, ORIENTATION_NONE},
        {"empty", {}, 0, ORIENTATION_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPolygonArea(c.polygon), c.area) << c.name;
        EXPECT_EQ(GetPolygonOrientation(c.polygon), c.orientation) << c.name;
    }
}

TEST(PolygonMeasuresTest, SignedDistanceIsPositiveInside) {
    const std::vector<CVec2> clockwise = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    const struct {
        const char* name;
        std::vector<CVec2> polygon;
        CVec2 p;
        // The nearest point may be a corner: (5, 6) is 3 and 4 away from (2, 2), so -5. A single
        // point has no inside, and its distance comes out positive: 3 and 4 again give 5. An empty
        // polygon gives 0.
        float expected;
    } cases[] = {
        {"on an edge", MEASURED_SQUARE, {1, 0}, 0},
        {"at a vertex", MEASURED_SQUARE, {2, 2}, 0},
        {"centre", MEASURED_SQUARE, {1, 1}, 1},
        {"centre, clockwise", clockwise, {1, 1}, 1},
        {"outside a side's middle", MEASURED_SQUARE, {1, 3}, -1},
        {"outside a corner", MEASURED_SQUARE, {5, 6}, -5},
        {"near a side inside", MEASURED_SQUARE, {0.5f, 1}, 0.5f},
        {"level with a vertex outside", MEASURED_SQUARE, {-3, 2}, -3},
        {"one point", {{1, 1}}, {4, 5}, 5},
        {"empty", {}, {4, 5}, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SignedDistanceToPolygon(c.polygon, c.p), c.expected) << c.name;
}

TEST(PolygonMeasuresTest, PointAlmostOnAnEdgeIsAlmostOnTheOutline) {
    // Rounding puts the cosine between the edge and the way to this point
    // past 1, and the point just off the edge's line.
    const std::vector<CVec2> triangle = {
        {16.536972f, 75.6600647f}, {-94.8898087f, -27.3348236f}, {100, -100}};
    const CVec2 p = {-53.6353302f, 10.7978439f};
    // Guards the premise that rounding puts the point off the edge's line, so that the distance
    // has to be computed.
    ASSERT_EQ(ClassifyPointToEdge(triangle[0], triangle[1], p), EDGE_LEFT);
    const float distance = SignedDistanceToPolygon(triangle, p);
    // A cosine past 1 would turn an inverse cosine, or the root of 1 minus its square, into NaN.
    EXPECT_TRUE(std::isfinite(distance));
    EXPECT_NEAR(distance, 0, 1e-3);
}

TEST(PolygonMeasuresTest, BoundsCoverEveryPoint) {
    // The extremes come from different points: the first gives the lowest y, the second the lowest
    // x and highest y, the third the highest x.
    const SPolygonBounds bounds = GetPolygonBounds({{3, -1}, {-2, 4}, {5, 0}});
    EXPECT_EQ(bounds.minX, -2);
    EXPECT_EQ(bounds.minY, -1);
    EXPECT_EQ(bounds.maxX, 5);
    EXPECT_EQ(bounds.maxY, 4);
    // Without points the bounds are zero, not the extreme values a search might start from.
    const SPolygonBounds empty = GetPolygonBounds({});
    EXPECT_EQ(empty.minX, 0);
    EXPECT_EQ(empty.maxY, 0);
}

TEST(Vec2Test, NormalizesToUnitLength) {
    const struct {
        CVec2 v;
        bool normalized;
        CVec2 expected;
    } cases[] = {
        {{3, 4}, true, {0.6f, 0.8f}},
        {{0, -50}, true, {0, -1}},
        {{1, 0}, true, {1, 0}},
        // Too short to have a direction: kept as it is.
        {{1e-13f, 0}, false, {1e-13f, 0}},
        {{0, 0}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        // Normalising works in place, so a copy is changed and the row stays intact for the
        // messages. (3, 4) has length 5, giving (0.6, 0.8).
        CVec2 v = c.v;
        EXPECT_EQ(NormalizeVec2(v), c.normalized) << c.v.x << " " << c.v.y;
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.v.x << " " << c.v.y;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.v.x << " " << c.v.y;
    }
}

}  // namespace
