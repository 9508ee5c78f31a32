// Stamping a height pattern into an altitude grid: which cells the clip
// rectangle and the grid let through, and which heights a cell keeps.
#include "game/mapgen/placing/PatternStamp.h"

#include <gtest/gtest.h>

namespace {

constexpr int GRID_X = 8;
constexpr int GRID_Y = 4;
// Not 1, so a stamp that left the ratio out would give other heights than the test expects.
constexpr float RATIO = 2.0f;

// A pattern of sizeX by sizeY cells at `pos`, cell (x, y) holding
// 1 + x + 10 y, so that every stamped height tells which cell it came from.
SVAPattern NumberedPattern(SIntPoint pos, int sizeX, int sizeY) {
    SVAPattern pattern;
    pattern.Pos = pos;
    pattern.Ratio = RATIO;
    pattern.Hights.SetSizes(sizeX, sizeY);
    for (int y = 0; y < sizeY; ++y) {
        for (int x = 0; x < sizeX; ++x)
            pattern.Hights(x, y) = static_cast<float>(1 + x + 10 * y);
    }
    return pattern;
}

// One placement of the 4 by 2 pattern, with the cells it must change in a fresh grid. Positions
// and clip corners may be negative or lie past the grid.
struct SFitCase {
    const char* name;
    SIntRect clip;
    SIntPoint pos;
    bool allowPartial;
    // What StampPatternHeights must return. With partial stamping allowed this is true even when
    // no cell is stamped, as for a pattern at x 6 beside a clip that ends at 6.
    bool result;
    // The cells that must have been stamped; every other stays 0.
    SIntRect stamped;
};

// The pattern is 4 by 2 cells; the grid 8 by 4.
const SFitCase FIT_CASES[] = {
    {"wholly inside", {0, 0, 6, 4}, {1, 1}, false, true, {1, 1, 5, 3}},
    {"half outside, partial", {0, 0, 6, 4}, {4, 1}, true, true, {4, 1, 6, 3}},
    {"half outside, whole only", {0, 0, 6, 4}, {4, 1}, false, false, {}},
    {"wholly outside, partial", {0, 0, 6, 4}, {6, 0}, true, true, {}},
    {"wholly outside, whole only", {0, 0, 6, 4}, {6, 0}, false, false, {}},
    {"clip given backwards", {6, 4, 0, 0}, {1, 1}, false, true, {1, 1, 5, 3}},
    {"past the grid, partial", {0, 0, 100, 100}, {6, 3}, true, true, {6, 3, 8, 4}},
    {"past the grid, whole only", {0, 0, 100, 100}, {6, 3}, false, false, {}},
    {"before the grid, partial", {-50, -50, 100, 100}, {-3, -1}, true, true, {0, 0, 1, 1}},
    {"clip wholly off the grid, partial", {20, 20, 30, 30}, {1, 1}, true, true, {}},
};

// Half-open: x2 and y2 lie outside, so {1, 1, 5, 3} holds 4 by 2 cells, and a rectangle with x1
// equal to x2 holds none.
bool Contains(const SIntRect& rect, int x, int y) {
    return rect.x1 <= x && x < rect.x2 && rect.y1 <= y && y < rect.y2;
}

TEST(PatternStampTest, StampsWhatTheClipAndTheGridLetThrough) {
    for (const SFitCase& tested : FIT_CASES) {
        SCOPED_TRACE(tested.name);
        CAltitudeGrid altitudes;
        altitudes.SetSizes(GRID_X, GRID_Y);
        const SVAPattern pattern = NumberedPattern(tested.pos, 4, 2);

        EXPECT_EQ(StampPatternHeights(tested.clip, pattern, altitudes, tested.allowPartial), tested.result);

        // The whole grid is compared, so a height written outside the expected cells fails as well
        // as one left out.
        for (int y = 0; y < GRID_Y; ++y) {
            for (int x = 0; x < GRID_X; ++x) {
                // Subtracting the position turns a grid cell into a pattern cell, which is in
                // range only inside `stamped`. With the pattern at (-3, -1), grid cell (0, 0)
                // takes pattern cell (3, 1), which holds 14, so 28 is expected.
                const float expected = Contains(tested.stamped, x, y)
                                           ? pattern.Hights(x - tested.pos.x, y - tested.pos.y) * RATIO
                                           : 0.0f;
                EXPECT_EQ(altitudes(x, y).Height, expected) << "cell " << x << ", " << y;
            }
        }
    }
}

// One pattern cell against one grid cell. The scaled height wins only if its magnitude is greater:
// 2 times 2 gives 4 and beats -3, while on a tie the grid keeps its own height and sign.
struct SHeightCase {
    const char* name;
    float patternCell;
    float ratio;
    float gridHeight;
    float result;
};

const SHeightCase HEIGHT_CASES[] = {
    {"a deeper cut replaces a rise", -5.0f, 1.0f, 3.0f, -5.0f},
    {"a lower rise leaves a cut", 2.0f, 1.0f, -3.0f, -3.0f},
    {"an equal magnitude leaves the height", -3.0f, 1.0f, 3.0f, 3.0f},
    {"the ratio scales before the comparison", 2.0f, 2.0f, -3.0f, 4.0f},
    {"a negative ratio turns a rise into a cut", 2.0f, -3.0f, 5.0f, -6.0f},
    {"level ground stays level", 0.0f, 1.0f, 0.0f, 0.0f},
};

TEST(PatternStampTest, ACellKeepsTheHeightFurtherFromLevel) {
    for (const SHeightCase& tested : HEIGHT_CASES) {
        SCOPED_TRACE(tested.name);
        CAltitudeGrid altitudes;
        altitudes.SetSizes(1, 1, SAltitude{tested.gridHeight, 7});
        SVAPattern pattern;
        pattern.Ratio = tested.ratio;
        pattern.Hights.SetSizes(1, 1, tested.patternCell);

        // The pattern's position is left at its default, and with partial stamping off the call
        // succeeds only if that one cell lies inside the clip.
        EXPECT_TRUE(StampPatternHeights({0, 0, 1, 1}, pattern, altitudes, false));
        EXPECT_EQ(altitudes(0, 0).Height, tested.result);
        EXPECT_EQ(altitudes(0, 0).Shade, 7) << "only the height is stamped";
    }
}

}  // namespace
