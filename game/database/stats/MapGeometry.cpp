/*
 * Scales tile points to map points and expands a quaternion into the rotation part of a matrix.
 */
#include "game/database/stats/MapGeometry.h"

#include <cmath>

namespace {

// 1 / cos(45 degrees), the factor between a tile's side and its diagonal.
const float SQRT2 = 1.0f / 0.70710677f;
constexpr float POINT_ROUNDING = 0.3f;

}  // namespace

// 10 becomes trunc(14.14 + 0.3) = 14 and 12 becomes 17, but -10 becomes trunc(-13.84) = -13, so
// the result is not symmetric about zero.
float ToMapCoordinate(float value) { return std::trunc(value * SQRT2 + POINT_ROUNDING); }

void ToMapPoint(CVec2& point) {
    point.x = ToMapCoordinate(point.x);
    point.y = ToMapCoordinate(point.y);
}

void QuaternionToMatrix(const CQuat& rotation, CMatrix4& matrix) {
    const float x = rotation.x;
    const float y = rotation.y;
    const float z = rotation.z;
    const float w = rotation.w;
    float* row0 = matrix.m;
    float* row1 = matrix.m + 4;
    float* row2 = matrix.m + 8;
    // Rows are four floats apart. Nothing is normalised here, so the caller must pass a quaternion
    // of length 1.
    row0[0] = 1 - 2 * y * y - 2 * z * z;
    row0[1] = 2 * x * y - 2 * z * w;
    row0[2] = 2 * x * z + 2 * y * w;
    row1[0] = 2 * x * y + 2 * z * w;
    row1[1] = 1 - 2 * z * z - 2 * x * x;
    row1[2] = 2 * y * z - 2 * x * w;
    row2[0] = 2 * x * z - 2 * y * w;
    row2[1] = 2 * y * z + 2 * x * w;
    row2[2] = 1 - 2 * y * y - 2 * x * x;
}
