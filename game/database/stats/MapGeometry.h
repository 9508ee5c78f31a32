#pragma once
// The conversions that every stats record shares when it moves from the
// description files' units to the map's: tile points scaled by the square root
// of two (the map is seen at 45 degrees) and rotations turned into matrices.

#include "base/Vectors.h"

// v * sqrt(2) + 0.3, truncated toward zero; kept as a float.
float ToMapCoordinate(float value);
void ToMapPoint(CVec2& point);

// Writes the rotation part (rows and columns 0 to 2) of a unit quaternion;
// the fourth row and column are the caller's.
void QuaternionToMatrix(const CQuat& rotation, CMatrix4& matrix);
