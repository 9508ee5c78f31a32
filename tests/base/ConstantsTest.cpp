/*
 * Checks shared constants against literal floats: vectors, matrices and the quaternion mostly by
 * their exact bytes, tile sizes by value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/TileConstants.h"
#include "base/VectorConstants.h"

namespace {

template <class T>
bool SameBits(const T& value, std::initializer_list<float> expected) {
    // The size is compared first, so memcmp never reads past the end of the list. Comparing bytes
    // is stricter than ==: -0.0f would not pass for 0.0f.
    return sizeof(T) == expected.size() * sizeof(float) &&
           std::memcmp(&value, expected.begin(), sizeof(T)) == 0;
}

TEST(ConstantsTest, VectorsMatricesAndQuaternion) {
    EXPECT_TRUE(SameBits(VNULL2, {0, 0}));
    EXPECT_TRUE(SameBits(V2_AXIS_Y, {0, 1}));
    EXPECT_TRUE(SameBits(V3_AXIS_Z, {0, 0, 1}));
    EXPECT_TRUE(SameBits(V4_AXIS_W, {0, 0, 0, 1}));
    EXPECT_TRUE(SameBits(QNULL, {std::sin(0.0f), 0, 0, std::cos(0.0f)}));
    EXPECT_TRUE(SameBits(V3_DIAGONAL_DIRECTION, {-0.70710677f, 0.70710677f, 0}));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(MNULL.m[i], 0.0f);
        EXPECT_EQ(MONE.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;  // the diagonal is 0, 5, 10, 15
    }
}

TEST(ConstantsTest, TileSizes) {
    EXPECT_EQ(fTileSize, 32.0f);
    EXPECT_EQ(fSqrt2, 1.4142135f);
    // Exact, because both sides do the same float multiplication; the decimal literals below need
    // a tolerance.
    EXPECT_EQ(fMapCellSize, 32.0f * 1.4142135f);
    EXPECT_NEAR(fMapCellSize, 45.254834f, 1e-5f);
    EXPECT_NEAR(fMapCellSize / 2, 22.627417f, 1e-5f);  // what the sound engine gets
}

}  // namespace
