#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "base/TileConstants.h"
#include "game/map/heights/HeightGrid.h"

namespace {

constexpr float S = fMapCellSize;
constexpr float INSET = 0.1f;

// A grid of the sizes whose vertex (c, r) has the height height(c, r) and
// the shade `shade`.
CAltitudeGrid Grid(int sizeX, int sizeY, const std::function<float(int, int)>& height, uint8_t shade = 7) {
    CAltitudeGrid grid;
    grid.SetSizes(sizeX, sizeY);
    for (int r = 0; r < sizeY; ++r)
        for (int c = 0; c < sizeX; ++c)
            grid(c, r) = {height(c, r), shade};
    return grid;
}

float GridHeightAt(const CAltitudeGrid& grid, float x, float y) {
    float height = -1234.0f;
    EXPECT_TRUE(GetTerrainHeight(grid, x, y, &height));
    return height;
}

void ExpectVector(const CVec3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-6) << what;
    EXPECT_NEAR(v.y, y, 1e-6) << what;
    EXPECT_NEAR(v.z, z, 1e-6) << what;
}

SSeasonLight Light(float x, float y, float z) {
    SSeasonLight light;
    light.Direction = {x, y, z};
    return light;
}

TEST(HeightGridTest, AFlatGridReadsItsHeightEverywhere) {
    const CAltitudeGrid grid = Grid(5, 4, [](int, int) { return 12.5f; });
    const float points[][2] = {{0, 0},         {S, 2 * S},   {S * 0.5f, S * 0.5f}, {S * 1.3f, S * 0.7f},
                               {4 * S, 3 * S}, {-100, 1e6f}, {S * 3.9f, S * 0.2f}, {1e6f, -1e6f}};
    for (const auto& point : points)
        EXPECT_FLOAT_EQ(GridHeightAt(grid, point[0], point[1]), 12.5f) << point[0] << " " << point[1];
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 4; ++r)
            ExpectVector(GetAltitudeNormal(grid, c, r), 0, 0, 1, "flat");
}

// Rows count from the far edge: vertex (c, r) of a grid of 4 rows stands at
// map y = (3 - r) * S. A plane rising 2 per cell along map x and 3 along map
// y reads the same from either triangle of a cell.
TEST(HeightGridTest, ASlopeReadsAtVerticesEdgesAndCornersWithRowsFromTheFarEdge) {
    const CAltitudeGrid grid = Grid(5, 4, [](int c, int r) { return 2.0f * c + 3.0f * (3 - r); });
    const auto plane = [](float x, float y) { return 2 * x / S + 3 * y / S; };
    const float maxX = 4 * S;
    const float maxY = 3 * S;
    const struct {
        float x, y;
        float readX, readY;  // where the point is read
    } cases[] = {
        {S, 2 * S, S, 2 * S},                          // a vertex
        {2.5f * S, S, 2.5f * S, S},                    // the middle of a row edge
        {S, 1.5f * S, S, 1.5f * S},                    // the middle of a column edge
        {1.25f * S, 1.25f * S, 1.25f * S, 1.25f * S},  // on a diagonal
        {1.2f * S, 2.1f * S, 1.2f * S, 2.1f * S},
        // The corners: the near one reads just inside the last row, the
        // far one exactly.
        {0, 0, 0, INSET},
        {0, maxY, 0, maxY},
        {maxX, maxY, maxX - INSET, maxY},
        {maxX, 0, maxX - INSET, INSET},
        {-5, S, 0, S},
        {maxX + 100, S, maxX - INSET, S},
        {S, maxY + 7, S, maxY},
        {S, -7, S, INSET},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GridHeightAt(grid, c.x, c.y), plane(c.readX, c.readY), 1e-4) << c.x << " " << c.y;
    // Row 0 lies along the far edge of the map.
    EXPECT_FLOAT_EQ(GridHeightAt(grid, 0, maxY), grid(0, 0).Height);
    EXPECT_FLOAT_EQ(GridHeightAt(grid, S, maxY), grid(1, 0).Height);
}

// One cell whose vertex (1, 1) alone is raised: the first triangle, up to
// and on the diagonal, stays flat; the second rises towards that vertex.
TEST(HeightGridTest, EachHalfOfACellReadsItsOwnTriangle) {
    const CAltitudeGrid grid = Grid(2, 2, [](int c, int r) { return c == 1 && r == 1 ? S : 0.0f; });
    // Points given in grid coordinates (x, rows down from the far edge).
    const struct {
        float x, gridY;
        float height;
    } cases[] = {
        {0.2f * S, 0.3f * S, 0},        {0.5f * S, 0.5f * S, 0},          {0.9f * S, 0.1f * S, 0},
        {0.1f * S, 0.9f * S, 0},        {0.75f * S, 0.75f * S, 0.5f * S}, {0.9f * S, 0.6f * S, 0.5f * S},
        {0.6f * S, 0.8f * S, 0.4f * S},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GridHeightAt(grid, c.x, S - c.gridY), c.height, 1e-3) << c.x << " " << c.gridY;
    // Vertex (1, 1) is map point (S, 0), read just inside the cell.
    EXPECT_NEAR(GridHeightAt(grid, S, 0), S - 2 * INSET, 1e-3);
}

TEST(HeightGridTest, SmallAndEmptyGridsReadOnlyTheirOwnVertices) {
    const CAltitudeGrid column = Grid(1, 3, [](int, int r) { return 10.0f * r; });
    // Map y = S lies at grid row 1.
    EXPECT_NEAR(GridHeightAt(column, 0, S), 10.0f, 1e-4);
    EXPECT_NEAR(GridHeightAt(column, 50, S * 1.5f), 5.0f, 1e-4);
    const CAltitudeGrid row = Grid(3, 1, [](int c, int) { return 10.0f * c; });
    EXPECT_NEAR(GridHeightAt(row, S, 0), 10.0f, 1e-4);
    EXPECT_NEAR(GridHeightAt(row, S * 1.5f, 123), 15.0f, 1e-4);
    const CAltitudeGrid single = Grid(1, 1, [](int, int) { return 4.0f; });
    EXPECT_FLOAT_EQ(GridHeightAt(single, 100, 100), 4.0f);
    EXPECT_FLOAT_EQ(GridHeightAt(CAltitudeGrid{}, 1, 1), 0.0f);
}

TEST(HeightGridTest, CoordinatesThatAreNoNumbersReadAsZero) {
    const CAltitudeGrid grid = Grid(3, 3, [](int c, int r) { return 2.0f * c + 3.0f * (2 - r); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(GridHeightAt(grid, nan, S), GridHeightAt(grid, 0, S));
    EXPECT_FLOAT_EQ(GridHeightAt(grid, S, nan), GridHeightAt(grid, S, 0));
}

TEST(HeightGridTest, NormalsLeanAwayFromTheSlopeWithRowsFromTheFarEdge) {
    const float half = std::sqrt(0.5f);
    // Rising one cell's width per cell along the columns: map x.
    const CAltitudeGrid alongX = Grid(4, 4, [](int c, int) { return S * c; });
    ExpectVector(GetAltitudeNormal(alongX, 1, 2), -half, 0, half, "along x");
    // Rising along the rows, which run towards map y = 0: the ground falls
    // towards +y and the normal leans that way.
    const CAltitudeGrid alongRows = Grid(4, 4, [](int, int r) { return S * r; });
    ExpectVector(GetAltitudeNormal(alongRows, 2, 1), 0, half, half, "along rows");
    // At a corner the missing neighbours count at the vertex's own height.
    const CVec3 corner = GetAltitudeNormal(alongX, 0, 0);
    EXPECT_LT(corner.x, 0);
    EXPECT_GT(corner.z, 0);
    for (const auto& off : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{4, 0}, std::pair{0, 4}})
        ExpectVector(GetAltitudeNormal(alongX, off.first, off.second), 0, 0, 0, "off the grid");
}

TEST(HeightGridTest, ShadesFollowTheLightWithinTheirRange) {
    const float half = std::sqrt(0.5f);
    const CAltitudeGrid flat = Grid(3, 3, [](int, int) { return 0.0f; });
    const CAltitudeGrid slope = Grid(3, 3, [](int c, int) { return S * c; });  // normal (-1, 0, 1) / sqrt 2
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const CAltitudeGrid* grid;
        SSeasonLight light;
        int shade;
    } cases[] = {
        {&flat, Light(0, 0, -1), 255},        {&flat, Light(0, 0, 1), 153},
        {&flat, Light(1, 0, 0), 153},         {&flat, Light(0, -0.8f, -0.6f), 153},
        {&flat, Light(0, -0.6f, -0.8f), 204}, {&slope, Light(1, 0, -1), 255},
        {&slope, Light(0, 0, -1), 180},       {&slope, Light(-half, 0, -half), 153},
        {&flat, Light(0, 0, -2), 255},        {&flat, Light(nan, nan, nan), 153},
    };
    for (const auto& c : cases) {
        CAltitudeGrid grid = *c.grid;
        EXPECT_TRUE(UpdateTerrainShades(grid, {0, 0, 3, 3}, c.light));
        EXPECT_EQ(grid(1, 1).Shade, c.shade) << c.light.Direction.x << " " << c.light.Direction.z;
    }
}

TEST(HeightGridTest, ShadesCoverTheRectangleClippedToTheGrid) {
    const CAltitudeGrid start = Grid(
        12, 12, [](int, int) { return 0.0f; }, 7);
    const SSeasonLight light = Light(0, 0, -1);
    const struct {
        SIntRect rect;
        int x1, y1, x2, y2;  // what is shaded
    } cases[] = {
        {{10, 10, 0, 0}, 0, 0, 10, 10}, {{0, 0, 10, 10}, 0, 0, 10, 10},     {{3, 8, 5, 2}, 3, 2, 5, 8},
        {{-5, -5, 2, 3}, 0, 0, 2, 3},   {{10, 11, 40, 50}, 10, 11, 12, 12}, {{12, 0, 20, 5}, 0, 0, 0, 0},
        {{0, 12, 5, 20}, 0, 0, 0, 0},   {{-4, 0, 0, 5}, 0, 0, 0, 0},        {{0, -4, 5, 0}, 0, 0, 0, 0},
        {{4, 4, 4, 9}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CAltitudeGrid grid = start;
        EXPECT_TRUE(UpdateTerrainShades(grid, c.rect, light));
        for (int x = 0; x < 12; ++x) {
            for (int y = 0; y < 12; ++y) {
                const bool inside = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
                ASSERT_EQ(grid(x, y).Shade, inside ? 255 : 7)
                    << c.rect.x1 << " " << c.rect.y1 << " " << c.rect.x2 << " " << c.rect.y2 << " at " << x
                    << " " << y;
            }
        }
    }
}

TEST(HeightGridTest, ShadeRangeSpansTheGridsShades) {
    float minimum = -1;
    float maximum = -1;
    EXPECT_TRUE(GetShadeRange(Grid(
                                  4, 3, [](int, int) { return 0.0f; }, 200),
                              &minimum, &maximum));
    EXPECT_EQ(minimum, 200.0f);
    EXPECT_EQ(maximum, 200.0f);

    CAltitudeGrid grid = Grid(
        4, 3, [](int, int) { return 0.0f; }, 180);
    grid(0, 0).Shade = 170;
    grid(3, 0).Shade = 153;
    grid(2, 2).Shade = 255;
    grid(1, 1).Shade = 160;
    EXPECT_TRUE(GetShadeRange(grid, &minimum, &maximum));
    EXPECT_EQ(minimum, 153.0f);
    EXPECT_EQ(maximum, 255.0f);

    grid(0, 0).Shade = 255;
    grid(2, 2).Shade = 180;
    EXPECT_TRUE(GetShadeRange(grid, &minimum, &maximum));
    EXPECT_EQ(minimum, 153.0f);
    EXPECT_EQ(maximum, 255.0f);

    EXPECT_TRUE(GetShadeRange(CAltitudeGrid{}, &minimum, &maximum));
    EXPECT_EQ(minimum, 0.0f);
    EXPECT_EQ(maximum, 0.0f);
}

}  // namespace
