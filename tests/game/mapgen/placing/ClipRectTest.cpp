// Clipping a rectangle to an area: normalised first, refused when they only
// touch, and cut where it sticks out.
#include "game/mapgen/placing/ClipRect.h"

#include <gtest/gtest.h>

namespace {

// Runs ClipRect over a table of rectangles against one fixed area, comparing the return code and
// the rectangle left behind. The table expects 1 when nothing is cut, 0 when something is, and -1
// when the two share no interior.
struct SClipCase {
    const char* name;
    SIntRect rect;
    int result;
    SIntRect clipped;
};

constexpr SIntRect AREA = {0, 0, 10, 10};

// A refused rectangle still comes back with its corners in order, uncut: {14, 5, 10, 2} gives {10,
// 2, 14, 5}.
const SClipCase CLIP_CASES[] = {
    {"inside", {2, 3, 5, 6}, 1, {2, 3, 5, 6}},
    {"the area itself", {0, 0, 10, 10}, 1, {0, 0, 10, 10}},
    {"inside, given backwards", {5, 6, 2, 3}, 1, {2, 3, 5, 6}},
    {"across two edges, given backwards", {12, 3, 4, -3}, 0, {4, 0, 10, 3}},
    {"around the area", {-5, -5, 20, 20}, 0, {0, 0, 10, 10}},
    {"touching the right edge", {10, 2, 14, 5}, -1, {10, 2, 14, 5}},
    {"touching the left edge", {-4, 2, 0, 5}, -1, {-4, 2, 0, 5}},
    {"touching the top edge", {2, 10, 5, 12}, -1, {2, 10, 5, 12}},
    {"touching the bottom edge", {2, -3, 5, 0}, -1, {2, -3, 5, 0}},
    {"touching, given backwards", {14, 5, 10, 2}, -1, {10, 2, 14, 5}},
    {"far away", {30, 30, 40, 40}, -1, {30, 30, 40, 40}},
};

TEST(ClipRectTest, NormalisesThenClipsOrRefuses) {
    for (const SClipCase& tested : CLIP_CASES) {
        SCOPED_TRACE(tested.name);
        // ClipRect changes its argument, so it gets a copy of the constant case.
        SIntRect rect = tested.rect;
        EXPECT_EQ(ClipRect(AREA, rect), tested.result);
        EXPECT_EQ(rect.x1, tested.clipped.x1);
        EXPECT_EQ(rect.y1, tested.clipped.y1);
        EXPECT_EQ(rect.x2, tested.clipped.x2);
        EXPECT_EQ(rect.y2, tested.clipped.y2);
    }
}

}  // namespace
