/*
 * Checks how a point is turned into a tile, how a point is placed against a polygon, and which
 * texture suffix a quality gives. Each test runs a table of inputs and expected results through
 * one loop, so a new case is a new row. The tile tests check the written coordinates as well as
 * the returned flag, because PointToTile writes them for points outside too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "base/TileConstants.h"
#include "game/map/editing/Geometry.h"

namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// With fromFarEdge the row becomes size[1] - 1 - row, while the column stays. With three rows, y 0
// gives row 2, and y -0.5, which is row -1, gives 3. Width and height differ so that mixing them
// up would show.
TEST(GeometryTest, PointToTileCountsTilesFromEitherEdge) {
    const float s = fMapCellSize;
    const int size[2] = {4, 3};
    const struct {
        float x, y;
        bool fromFarEdge;
        int tileX, tileY;
        bool inside;
    } cases[] = {
        {0, 0, false, 0, 0, true},
        {0, 0, true, 0, 2, true},
        {s * 4 - 1, s * 3 - 1, false, 3, 2, true},
        {s * 4 - 1, s * 3 - 1, true, 3, 0, true},
        {s * 4 - 1, 0, true, 3, 2, true},
        {0, s * 3 - 1, true, 0, 0, true},
        {s * 1.5f, s * 2.5f, false, 1, 2, true},
        {s * 4 + 1, 0, false, 4, 0, false},
        {0, s * 3 + 1, true, 0, -1, false},
        // Negative coordinates step one tile lower before the integer part.
        {-0.5f, 10, false, -1, 0, false},
        {-s * 1.5f, 0, false, -2, 0, false},
        {0, -0.5f, true, 0, 3, false},
    };
    for (const auto& c : cases) {
        const float point[2] = {c.x, c.y};
        // No row expects 99, so a call that leaves its output unwritten is noticed.
        int x = 99;
        int y = 99;
        EXPECT_EQ(PointToTile(point, &x, &y, size, s, c.fromFarEdge), c.inside) << c.x << " " << c.y;
        EXPECT_EQ(x, c.tileX) << c.x << " " << c.y << " " << c.fromFarEdge;
        EXPECT_EQ(y, c.tileY) << c.x << " " << c.y << " " << c.fromFarEdge;
    }
}

// Converting such floats to int is undefined in C++, so the results are clamped. Not-a-number
// gives tile -1, or INT_MAX - 1 + 1 = INT_MAX from the far edge. With INT_MAX tiles the last valid
// index is INT_MAX - 1, so a clamped INT_MAX still lies outside.
TEST(GeometryTest, PointsBeyondTheRangeOfIntOrNotNumbersLieOutside) {
    const int size[2] = {INT_MAX, INT_MAX};
    const struct {
        float x, y;
        bool fromFarEdge;
        int tileX, tileY;
    } cases[] = {
        {1e30f, 0, false, INT_MAX, 0},
        {-1e30f, 0, false, INT_MIN, 0},
        {INFINITE, -INFINITE, false, INT_MAX, INT_MIN},
        {NOT_A_NUMBER, NOT_A_NUMBER, false, -1, -1},
        {0, NOT_A_NUMBER, true, 0, INT_MAX},
        {0, -1e30f, true, 0, INT_MAX},
        {0, 1e30f, true, 0, -1},
    };
    for (const auto& c : cases) {
        const float point[2] = {c.x, c.y};
        int x = 0;
        int y = 0;
        EXPECT_FALSE(PointToTile(point, &x, &y, size, 1.0f, c.fromFarEdge)) << c.x << " " << c.y;
        EXPECT_EQ(x, c.tileX) << c.x << " " << c.y;
        EXPECT_EQ(y, c.tileY) << c.x << " " << c.y;
    }
}

// A corner also lies on two edges, and the vertex result wins: (10, 10) is on a vertex, (10, 5) on
// an edge. The last point joins back to the first without being repeated.
TEST(GeometryTest, ClassifiesPointsAgainstPolygons) {
    const std::vector<CVec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // A U shape open to +y: the notch between x 4 and 6 above y 4 is outside.
    const std::vector<CVec3> notched = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {6, 10, 0},
                                        {6, 4, 0}, {4, 4, 0},  {4, 10, 0},  {0, 10, 0}};
    // A single point encloses nothing: a query either hits it or is outside. Its z of 9 is
    // ignored.
    const std::vector<CVec3> one = {{3, 4, 9}};
    const struct {
        const std::vector<CVec3>* polygon;
        CVec3 point;
        int expected;
    } cases[] = {
        {&square, {5, 5, 0}, POINT_INSIDE},      {&square, {15, 5, 0}, POINT_OUTSIDE},
        {&square, {10, 5, 0}, POINT_ON_EDGE},    {&square, {10, 10, 0}, POINT_ON_VERTEX},
        {&square, {0, 0, 0}, POINT_ON_VERTEX},   {&square, {5, 0, 0}, POINT_ON_EDGE},
        {&square, {-5, 5, 0}, POINT_OUTSIDE},    {&square, {5, 5, 100}, POINT_INSIDE},  // z plays no part
        {&square, {5, 10.5f, 0}, POINT_OUTSIDE}, {&notched, {5, 7, 0}, POINT_OUTSIDE},
        {&notched, {5, 2, 0}, POINT_INSIDE},     {&notched, {2, 7, 0}, POINT_INSIDE},
        {&notched, {8, 7, 0}, POINT_INSIDE},     {&notched, {6, 7, 0}, POINT_ON_EDGE},
        {&notched, {4, 4, 0}, POINT_ON_VERTEX},  {&one, {3, 4, 0}, POINT_ON_VERTEX},
        {&one, {3, 5, 0}, POINT_OUTSIDE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyPointInPolygon(*c.polygon, c.point), c.expected) << c.point.x << " " << c.point.y;
    EXPECT_EQ(ClassifyPointInPolygon({}, {0, 0, 0}), POINT_OUTSIDE);
}

// Qualities 0 to 2 have a suffix; the neighbours on both sides, -1 and 3, give an empty string.
TEST(GeometryTest, TextureSuffixByQuality) {
    const struct {
        int quality;
        const char* suffix;
    } cases[] = {{0, "_c.dds"}, {1, "_l.dds"}, {2, "_h.dds"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetTerrainTextureSuffix(c.quality), c.suffix) << c.quality;
}

}  // namespace
