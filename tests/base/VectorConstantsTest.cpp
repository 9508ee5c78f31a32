#include <gtest/gtest.h>

#include <cmath>

#include "base/VectorConstants.h"

namespace {

// The records are plain floats with nothing between them, as the files and
// the graphics device read them.
static_assert(sizeof(CVec2) == 2 * sizeof(float) && sizeof(CVec3) == 3 * sizeof(float));
static_assert(sizeof(CVec4) == 4 * sizeof(float) && sizeof(CQuat) == 4 * sizeof(float));
static_assert(sizeof(CMatrix4) == 16 * sizeof(float));

TEST(VectorConstantsTest, TheDiagonalDirectionIsAUnitVectorHalfwayBetweenMinusXAndPlusY) {
    EXPECT_EQ(V3_DIAGONAL_DIRECTION.x, -V3_DIAGONAL_DIRECTION.y);
    EXPECT_GT(V3_DIAGONAL_DIRECTION.y, 0.0f);
    EXPECT_EQ(V3_DIAGONAL_DIRECTION.z, 0.0f);
    // The nearest float to 1/sqrt(2): its length is 1 within a float's step.
    EXPECT_EQ(V3_DIAGONAL_DIRECTION.y, static_cast<float>(1 / std::sqrt(2.0)));
    EXPECT_NEAR(std::hypot(V3_DIAGONAL_DIRECTION.x, V3_DIAGONAL_DIRECTION.y), 1.0f, 1e-7f);
}

}  // namespace
