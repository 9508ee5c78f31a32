/*
 * Checks two pieces of map arithmetic against fixed numbers: the conversion of coordinates, alone
 * and as a point, and the rotation a quaternion writes into a matrix.
 */
#include "game/database/stats/MapGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MapGeometry, CoordinatesScaleByTheDiagonalAndTruncateTowardZero) {
    // The expected values fit adding a half to the scaled value and then cutting the fraction: 12
    // gives 16.97 + 0.5, so 17, while -12 gives -16.97 + 0.5, so -16.
    const struct {
        float value;
        float expected;
    } CASES[] = {{12.0f, 17.0f}, {-12.0f, -16.0f}, {0.0f, 0.0f},
                 {1.0f, 1.0f},   {-0.2f, 0.0f},    {100.0f, 141.0f}};
    for (const auto& c : CASES)
        EXPECT_EQ(ToMapCoordinate(c.value), c.expected) << c.value;

    CVec2 point{12.0f, -12.0f};
    ToMapPoint(point);
    EXPECT_EQ(point.x, 17.0f);
    EXPECT_EQ(point.y, -16.0f);
}

TEST(MapGeometry, QuaternionGivesTheRotationAndLeavesTheRestAlone) {
    CMatrix4 matrix;
    // No cell of the expected rotation is 7, so a cell that still holds 7 afterwards was not
    // written.
    for (float& cell : matrix.m)
        cell = 7.0f;
    // A quarter turn about z: x goes to y.
    const float half = std::sqrt(0.5f);
    QuaternionToMatrix(CQuat{0.0f, 0.0f, half, half}, matrix);
    const float EXPECTED[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(matrix.m[4 * row + column], EXPECTED[row][column], 1e-6f) << row << "," << column;
        EXPECT_EQ(matrix.m[4 * row + 3], 7.0f);
    }
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(matrix.m[12 + column], 7.0f);
}
