/*
 * Checks cutting a polygon by a directed line and clipping it to a convex one, optionally with the
 * clip edges moved outwards or inwards. The split tests compare exact point lists, which also
 * fixes the order of the output: edges are walked from the first, and each adds its crossing, if
 * it has one, and then its far end. The clipping tests mostly compare area and bounds, which do
 * not depend on the starting vertex. Outputs are often filled beforehand to show that old contents
 * are replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/mapgen/geometry/PolygonClipping.h"
#include "game/mapgen/geometry/PolygonMeasures.h"
#include "tests/game/mapgen/geometry/PointExpectations.h"

namespace {

// The two squares overlap from 5 to 10 on both axes, an area of 25. The clockwise list has the
// same corners as the shifted one in reverse order, so a clip must give the same region for both.
const std::vector<CVec2> CLIPPED_SQUARE = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<CVec2> SHIFTED_SQUARE = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
const std::vector<CVec2> SHIFTED_SQUARE_CLOCKWISE = {{5, 5}, {5, 15}, {15, 15}, {15, 5}};

TEST(PolygonClippingTest, SplitsEachEdgeBySidesOfItsEnds) {
    // The line is the x axis, run towards +x: left is y > 0. Each polygon of
    // two points has an edge and its reverse, so each row covers a pair of
    // classes both ways.
    const struct {
        // In the "left, right" row the edge from (0, 1) to (4, -3) meets the axis at (1, 0). Both
        // parts get that point, then the right part gets (4, -3). The reverse edge gives both the
        // crossing again and the left part (0, 1), hence the repeated (1, 0).
        const char* name;
        std::vector<CVec2> polygon;
        std::vector<CVec2> left, right;
    } cases[] = {
        {"left, left", {{0, 1}, {2, 1}}, {{2, 1}, {0, 1}}, {}},
        {"right, right", {{0, -1}, {2, -1}}, {}, {{2, -1}, {0, -1}}},
        {"left, right", {{0, 1}, {4, -3}}, {{1, 0}, {1, 0}, {0, 1}}, {{1, 0}, {4, -3}, {1, 0}}},
        {"left, on the line", {{0, 1}, {2, 0}}, {{2, 0}, {0, 1}}, {{2, 0}}},
        {"right, on the line", {{0, -1}, {2, 0}}, {{2, 0}}, {{2, 0}, {0, -1}}},
        {"on the line, on the line", {{0, 0}, {2, 0}}, {{2, 0}, {0, 0}}, {{2, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVec2> left = {{9, 9}};
        std::vector<CVec2> right = {{9, 9}};
        EXPECT_TRUE(SplitPolygonByLine(c.polygon, {-5, 0}, {5, 0}, &left, &right));
        ExpectSamePoints(left, c.left);
        ExpectSamePoints(right, c.right);
        // An output not asked for is skipped without changing the other.
        EXPECT_TRUE(SplitPolygonByLine(c.polygon, {-5, 0}, {5, 0}, nullptr, &right));
        // The right list still holds the result of the previous call, so equality here also shows
        // that it was replaced and not appended to.
        ExpectSamePoints(right, c.right);
    }
}

TEST(PolygonClippingTest, VertexOnTheLineGoesToBothParts) {
    std::vector<CVec2> left;
    std::vector<CVec2> right;
    // The first edge leaves the line for (2, -2), the second crosses back at (2, 0), and the third
    // returns to (0, 0), which ends both lists because it lies on the line.
    ASSERT_TRUE(SplitPolygonByLine({{0, 0}, {2, -2}, {2, 2}}, {-1, 0}, {1, 0}, &left, &right));
    ExpectSamePoints(left, {{2, 0}, {2, 2}, {0, 0}});
    ExpectSamePoints(right, {{2, -2}, {2, 0}, {0, 0}});
}

TEST(PolygonClippingTest, SplitsOneOrNoPoint) {
    const struct {
        std::vector<CVec2> polygon;
        size_t left, right;
    } cases[] = {{{{3, 1}}, 1, 0}, {{{3, -1}}, 0, 1}, {{{3, 0}}, 1, 1}, {{}, 0, 0}};
    // A lone point is its own edge. It goes to the part on its side, or to both when it lies on
    // the line, as (3, 0) does.
    for (const auto& c : cases) {
        std::vector<CVec2> left = {{9, 9}};
        std::vector<CVec2> right = {{9, 9}};
        EXPECT_TRUE(SplitPolygonByLine(c.polygon, {0, 0}, {1, 0}, &left, &right));
        EXPECT_EQ(left.size(), c.left);
        EXPECT_EQ(right.size(), c.right);
    }
}

TEST(PolygonClippingTest, EdgeParallelToTheLineKeepsItsEnds) {
    // The edge runs along the line's own direction, so no crossing can be
    // computed, yet rounding puts its first end right of the line and its
    // second end left of it: each part takes its own end instead.
    const CVec2 a = {9.13071251f, 1.78610992f};
    const CVec2 b = {4.35029173f, 5.7812767f};
    const CVec2 rightEnd = {6.74050236f, 3.78369331f};
    const CVec2 leftEnd = {32.4576912f, -17.7090721f};
    // These two checks guard the premise: unless the ends fall on opposite sides, the split would
    // never try to compute a crossing and the test would prove nothing.
    ASSERT_EQ(ClassifyPointToEdge(a, b, rightEnd), EDGE_RIGHT);
    ASSERT_EQ(ClassifyPointToEdge(a, b, leftEnd), EDGE_LEFT);
    std::vector<CVec2> left;
    std::vector<CVec2> right;
    ASSERT_TRUE(SplitPolygonByLine({rightEnd, leftEnd}, a, b, &left, &right));
    // The edge and its reverse each add one point to each part, so both lists hold their own end
    // twice.
    ExpectSamePoints(left, {leftEnd, leftEnd});
    ExpectSamePoints(right, {rightEnd, rightEnd});
}

TEST(PolygonClippingTest, ClipsInEitherSense) {
    for (const auto* clip : {&SHIFTED_SQUARE, &SHIFTED_SQUARE_CLOCKWISE}) {
        std::vector<CVec2> output;
        ASSERT_TRUE(ClipPolygonToConvex(CLIPPED_SQUARE, *clip, output));
        // The area is signed by the sense of the points, so its absolute value is taken. Together
        // with the bounds, an area of 25 leaves no other shape than the full overlapping square.
        EXPECT_FLOAT_EQ(std::fabs(GetPolygonArea(output)), 25);
        const SPolygonBounds bounds = GetPolygonBounds(output);
        EXPECT_EQ(bounds.minX, 5);
        EXPECT_EQ(bounds.minY, 5);
        EXPECT_EQ(bounds.maxX, 10);
        EXPECT_EQ(bounds.maxY, 10);
    }
}

TEST(PolygonClippingTest, DegenerateClipCopiesThePolygon) {
    const struct {
        const char* name;
        std::vector<CVec2> clip;
    } cases[] = {
        {"no point", {}},
        {"one point", {{1, 1}}},
        {"two points", {{1, 1}, {4, 4}}},
        {"no area", {{0, 0}, {1, 1}, {3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVec2> output = {{9, 9}};
        EXPECT_TRUE(ClipPolygonToConvex(CLIPPED_SQUARE, c.clip, output));
        ExpectSamePoints(output, CLIPPED_SQUARE);
        // The offset clipping has no polygon to move: nothing is left.
        output = {{9, 9}};
        EXPECT_FALSE(ClipPolygonToOffsetConvex(CLIPPED_SQUARE, c.clip, 0, output));
        EXPECT_TRUE(output.empty());
    }
}

TEST(PolygonClippingTest, OutputMayBeTheInput) {
    std::vector<CVec2> polygon = CLIPPED_SQUARE;
    // The same vector is read and written, so the input must not be overwritten before it has been
    // used.
    ASSERT_TRUE(ClipPolygonToConvex(polygon, SHIFTED_SQUARE, polygon));
    EXPECT_FLOAT_EQ(GetPolygonArea(polygon), 25);
    // Moving a polygon's own edges inward by one shrinks it by one a side.
    polygon = CLIPPED_SQUARE;
    // One vector serves as polygon, clip and output. The edges move from 0 and 10 to 1 and 9,
    // leaving 8 × 8 = 64.
    ASSERT_TRUE(ClipPolygonToOffsetConvex(polygon, polygon, -1, polygon));
    EXPECT_FLOAT_EQ(GetPolygonArea(polygon), 64);
    const SPolygonBounds bounds = GetPolygonBounds(polygon);
    EXPECT_FLOAT_EQ(bounds.minX, 1);
    EXPECT_FLOAT_EQ(bounds.maxY, 9);
}

TEST(PolygonClippingTest, OffsetMovesEdgesAwayFromTheInterior) {
    const struct {
        float distance;
        float area;
    } cases[] = {{1, 36}, {-1, 16}, {-6, 0}};
    // Moved by 1, the clip spans 4 to 16 and the overlap 4 to 10, so 36. Moved by -1, it spans 6
    // to 14 and leaves 4 × 4 = 16. At -6 opposite edges pass each other, at 11 and 9, so nothing
    // remains, yet the call still succeeds.
    for (const auto* clip : {&SHIFTED_SQUARE, &SHIFTED_SQUARE_CLOCKWISE}) {
        for (const auto& c : cases) {
            std::vector<CVec2> output;
            ASSERT_TRUE(ClipPolygonToOffsetConvex(CLIPPED_SQUARE, *clip, c.distance, output));
            EXPECT_FLOAT_EQ(std::fabs(GetPolygonArea(output)), c.area) << c.distance;
        }
        std::vector<CVec2> plain;
        std::vector<CVec2> offset;
        ClipPolygonToConvex(CLIPPED_SQUARE, *clip, plain);
        ASSERT_TRUE(ClipPolygonToOffsetConvex(CLIPPED_SQUARE, *clip, 0, offset));
        // A zero offset must give the very same points in the same order as plain clipping, not
        // just an equal area.
        ExpectSamePoints(offset, plain);
    }
}

}  // namespace
