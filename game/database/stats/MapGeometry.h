#pragma once
// The conversions that every stats record shares when it moves from the
// description files' units to the map's: tile points scaled by the square root
// of two (the map is seen at 45 degrees), rotations turned into matrices,
// percentages and rotation speeds.

#include "base/Vectors.h"

// v * sqrt(2) + 0.3, truncated toward zero; kept as a float.
float ToMapCoordinate(float value);
void ToMapPoint(CVec2& point);

// Percentages into fractions.
constexpr float PERCENT = 0.01f;
// A rotation speed of the files becomes 65535 / speed * ROTATION_SPEED_FACTOR.
constexpr float ROTATION_SPEED_FACTOR = 0.001f;

// Writes the rotation part (rows and columns 0 to 2) of a unit quaternion;
// the fourth row and column are the caller's.
void QuaternionToMatrix(const CQuat& rotation, CMatrix4& matrix);
