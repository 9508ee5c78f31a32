// Which cells a region covers: the spans of one row between the crossings of
// the outline with the row's centre line, and the region's bounding box in
// cells against the grid.
#include "game/mapgen/fill/RowSpans.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

constexpr float CELL = 10.0f;
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

TEST(RowSpansTest, SpansPairTheSortedCrossingsOfTheRowCentre) {
    struct SSpanCase {
        const char* name;
        CPolygon polygon;
        int row;
        std::vector<SCellSpan> spans;
    };
    // Row n's centre line is y = 10n + 5, and a span names the columns its two crossings fall in:
    // x = 8.75 gives 0, x = 15 gives 1, and x = 40, on a cell border, gives 4. The U shape meets
    // row 1 at 50, 40, 10 and 0 in outline order, so the pairs come out right only after sorting.
    // In the NaN case one crossing, at x = 7.5, is left without a partner.
    const SSpanCase cases[] = {
        {"square", {{0, 0}, {40, 0}, {40, 30}, {0, 30}}, 1, {{0, 4}}},
        // Row 0's centre (5) meets the bottom vertices' edges only where an
        // end lies at or below it and the other above.
        {"edge ending on the centre line counts once", {{0, 5}, {30, 5}, {30, 25}, {0, 25}}, 0, {{0, 3}}},
        {"polygon whose top lies on the centre line", {{0, 0}, {30, 0}, {30, 5}, {0, 5}}, 0, {}},
        {"vertical edge gives its own column", {{15, 0}, {15, 40}, {5, 40}}, 2, {{0, 1}}},
        {"crossings sorted before pairing",
         {{0, 0}, {50, 0}, {50, 20}, {40, 20}, {40, 10}, {10, 10}, {10, 20}, {0, 20}},
         1,
         {{0, 1}, {4, 5}}},
        {"odd crossing count gives none", {{0, 0}, {10, 20}, {NOT_A_NUMBER, NOT_A_NUMBER}}, 1, {}},
        {"row below the polygon gives none", {{0, 20}, {30, 20}, {30, 40}}, 0, {}},
        {"one point on the row", {{23, 17}}, 1, {{2, 2}}},
        {"one point on another row", {{23, 17}}, 0, {}},
        {"empty polygon", {}, 0, {}},
    };
    for (const SSpanCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        EXPECT_EQ(GetRowSpans(tested.polygon, tested.row, CELL), tested.spans);
    }
}

TEST(RowSpansTest, TheBoxRoundsToCellsAndIsClampedToTheGrid) {
    struct SBoxCase {
        const char* name;
        CPolygon region;
        bool inside;
        SIntRect box;
    };
    // Corners round to the nearest cell border: 34 gives 3, but 27 also gives 3. Hence -6 is off
    // the grid (it rounds to -1, where cutting the fraction would give 0), and so is 55, which
    // rounds to 6. The upper ends are clamped to the grid's sizes 6 and 4, not to its last
    // indices.
    const SBoxCase cases[] = {
        {"inside", {{12, 3}, {34, 3}, {34, 27}}, true, {1, 0, 3, 3}},
        {"clamped", {{-25, -25}, {95, -25}, {95, 95}}, true, {0, 0, 6, 4}},
        {"left of the grid", {{-40, 0}, {-6, 0}, {-6, 20}}, false, {}},
        {"below the grid", {{0, -40}, {20, -40}, {20, -6}}, false, {}},
        {"right of the grid", {{55, 0}, {80, 0}, {80, 20}}, false, {}},
        {"above the grid", {{0, 35}, {20, 35}, {20, 80}}, false, {}},
        {"empty", {}, false, {}},
    };
    for (const SBoxCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SIntRect box;
        ASSERT_EQ(GetRegionCellBox(tested.region, CELL, 6, 4, box), tested.inside);
        if (tested.inside) {
            EXPECT_EQ(box.x1, tested.box.x1);
            EXPECT_EQ(box.y1, tested.box.y1);
            EXPECT_EQ(box.x2, tested.box.x2);
            EXPECT_EQ(box.y2, tested.box.y2);
        }
    }
}

// Converting a float outside the range of int is undefined in C++, so such coordinates must be
// limited before they become cell numbers.
TEST(RowSpansTest, CoordinatesOffAnyGridDoNotOverflow) {
    const float huge = 1e30f;
    SIntRect box;
    EXPECT_FALSE(GetRegionCellBox({{huge, huge}, {2 * huge, huge}, {huge, 2 * huge}}, CELL, 6, 4, box));
    EXPECT_FALSE(GetRegionCellBox({{NOT_A_NUMBER, 0}, {NOT_A_NUMBER, 5}}, CELL, 6, 4, box));
    EXPECT_TRUE(GetRegionCellBox({{-huge, -huge}, {huge, -huge}, {huge, huge}}, CELL, 6, 4, box));
    // The slanted side and the right side both cross row 0, the latter at x = 1e30; the two
    // crossings must still make one span.
    EXPECT_EQ(GetRowSpans({{-huge, -huge}, {huge, -huge}, {huge, huge}}, 0, CELL).size(), 1u);
}

}  // namespace
