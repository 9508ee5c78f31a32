// The overlay's raster: exactly which pixels a point, a line and a halved
// circle set, counted upward from the buffer's bottom row, and that nothing
// outside the buffer is written.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/ui/controls/minimap/OverlayPixels.h"

namespace {

constexpr int SIDE = 16;
constexpr uint16_t COLOUR = 0xF123;

using Points = std::set<std::pair<int, int>>;

// The drawn pixels as (x, y) with y counted from the bottom row, all of
// them in COLOUR.
Points DrawnPoints(const std::function<void(COverlayRaster&)>& draw) {
    Points points;
    for (const auto& [at, colour] : RasterPixels(SIDE, SIDE, draw)) {
        EXPECT_EQ(colour, COLOUR);
        points.insert({at.first, SIDE - 1 - at.second});
    }
    return points;
}

TEST(OverlayRasterTest, FiguresSetExactlyTheirPixels) {
    struct SCase {
        const char* name;
        std::function<void(COverlayRaster&)> draw;
        Points expected;
    };
    const SCase cases[] = {
        {"a point", [](COverlayRaster& r) { r.Plot(3, 5, COLOUR); }, {{3, 5}}},
        {"points outside",
         [](COverlayRaster& r) {
             for (const auto& [x, y] : Points{{-1, 0}, {SIDE, 0}, {0, -1}, {0, SIDE}, {-1, SIDE}})
                 r.Plot(x, y, COLOUR);
         },
         {}},
        {"circle(10, 10, 3)",
         [](COverlayRaster& r) { r.Circle(10, 10, 3, COLOUR); },
         {{7, 10},
          {8, 9},
          {8, 11},
          {9, 9},
          {9, 11},
          {10, 9},
          {10, 11},
          {11, 9},
          {11, 11},
          {12, 9},
          {12, 11},
          {13, 10}}},
        {"circle(10, 10, 1)",
         [](COverlayRaster& r) { r.Circle(10, 10, 1, COLOUR); },
         {{9, 10}, {10, 10}, {11, 10}}},
        // The first step down comes at the second row of pixels.
        {"circle(7, 7, 4)",
         [](COverlayRaster& r) { r.Circle(7, 7, 4, COLOUR); },
         {{3, 6}, {3, 7}, {3, 8}, {4, 6},  {4, 8},  {5, 5},  {5, 6},  {5, 8},
          {5, 9}, {6, 5}, {6, 9}, {7, 5},  {7, 9},  {8, 5},  {8, 9},  {9, 5},
          {9, 6}, {9, 8}, {9, 9}, {10, 6}, {10, 8}, {11, 6}, {11, 7}, {11, 8}}},
        {"a circle over the corner keeps its pixels inside",
         [](COverlayRaster& r) { r.Circle(0, 0, 3, COLOUR); },
         {{0, 1}, {1, 1}, {2, 1}, {3, 0}}},
        {"a shallow line",
         [](COverlayRaster& r) { r.Line(2, 3, 9, 5, COLOUR); },
         {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 4}, {7, 4}, {8, 4}, {9, 5}}},
        // The error sums step as soon as they are full: backward, the rows
        // change at other columns.
        {"the same line backward",
         [](COverlayRaster& r) { r.Line(9, 5, 2, 3, COLOUR); },
         {{9, 5}, {8, 5}, {7, 5}, {6, 5}, {5, 4}, {4, 4}, {3, 4}, {2, 3}}},
        {"a steep line",
         [](COverlayRaster& r) { r.Line(1, 1, 2, 4, COLOUR); },
         {{1, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"a line of one point", [](COverlayRaster& r) { r.Line(4, 4, 4, 4, COLOUR); }, {{4, 4}}},
        {"a line leaving the buffer",
         [](COverlayRaster& r) { r.Line(13, 2, 18, 2, COLOUR); },
         {{13, 2}, {14, 2}, {15, 2}}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(DrawnPoints(test.draw), test.expected);
    }
}

}  // namespace
