/*
 * Checks that a map cell is as long as the diagonal of a square tile, within float precision.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/TileConstants.h"

namespace {

TEST(TileConstantsTest, AMapCellIsTheDiagonalOfATile) {
    EXPECT_EQ(fSqrt2, static_cast<float>(std::sqrt(2.0)));
    EXPECT_NEAR(fMapCellSize, std::hypot(fTileSize, fTileSize), 1e-5f);
    EXPECT_NEAR(fMapCellSize / 2, 22.627417f, 1e-5f);  // what the sound engine gets
}

}  // namespace
