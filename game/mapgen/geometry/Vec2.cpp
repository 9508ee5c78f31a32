/*
 * Scales a vector to unit length in place, testing its squared length before taking a root or
 * dividing.
 */
#include "game/mapgen/geometry/Vec2.h"

#include <cmath>

bool NormalizeVec2(CVec2& v) {
    const float squared = SquaredLengthVec2(v);
    if (std::fabs(static_cast<double>(squared) - 1) < 1e-12)
        return true;
    if (squared < 1e-24)
        return false;
    const float inverse = 1.0f / std::sqrt(squared);
    v = ScaleVec2(v, inverse);
    return true;
}
