#include "game/mapgen/images/DrawnBlocks.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

using CRuns = std::vector<std::pair<int, int>>;

CRuns DrawnRuns(const CDrawnBlocks& drawn, int y) {
    CRuns runs;
    drawn.ForEachDrawnRun(y, [&](int from, int to) { runs.emplace_back(from, to); });
    return runs;
}

// A picture of 100 by 40 pixels: four blocks a row, the last 4 pixels wide,
// and two rows of blocks.
TEST(DrawnBlocksTest, RunsJoinNeighbouringBlocksAndEndAtThePicture) {
    CDrawnBlocks drawn(100, 40);
    EXPECT_EQ(drawn.GetColumns(), 4);
    EXPECT_EQ(drawn.GetRows(), 2);
    EXPECT_TRUE(DrawnRuns(drawn, 0).empty());
    drawn.MarkRow(5, 10, 40);  // blocks 0 and 1
    drawn.Mark(99, 31);        // block 3 of the first block row
    drawn.Mark(64, 39);        // block 2 of the second
    EXPECT_EQ(DrawnRuns(drawn, 31), (CRuns{{0, 64}, {96, 100}}));
    EXPECT_EQ(DrawnRuns(drawn, 32), (CRuns{{64, 96}}));
    EXPECT_TRUE(drawn.IsNearDrawn(3, 1));
    drawn.MarkAll();
    EXPECT_EQ(DrawnRuns(drawn, 39), (CRuns{{0, 100}}));
}

TEST(DrawnBlocksTest, ABlockIsNearTheDrawnBlocksRoundIt) {
    CDrawnBlocks drawn(160, 160);
    drawn.Mark(40, 40);
    for (int y = 0; y < drawn.GetRows(); ++y)
        for (int x = 0; x < drawn.GetColumns(); ++x)
            EXPECT_EQ(drawn.IsNearDrawn(x, y), x <= 2 && y <= 2) << x << ", " << y;
}

TEST(DrawnBlocksTest, MarksOutsideThePictureAreLeftOut) {
    CDrawnBlocks drawn(100, 40);
    for (const auto& [y, from, to] : {std::tuple{-1, 0, 5}, std::tuple{40 + 32, 0, 5}, std::tuple{3, -5, 2},
                                      std::tuple{3, 90, 200}, std::tuple{3, 7, 6}})
        drawn.MarkRow(y, from, to);
    for (int y = 0; y < 40; ++y)
        EXPECT_TRUE(DrawnRuns(drawn, y).empty()) << y;
    // Blocks made for no picture fit only a picture of no pixels.
    EXPECT_TRUE(CDrawnBlocks().Fits(0, 0));
    EXPECT_FALSE(CDrawnBlocks().Fits(100, 40));
    EXPECT_FALSE(drawn.IsDrawn(-1, 0));
    EXPECT_FALSE(drawn.IsDrawn(4, 0));
}

}  // namespace
