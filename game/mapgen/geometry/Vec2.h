#pragma once
// The plane vector arithmetic of the generator's polygons. Every result is
// rounded to float as it is stored, so that a map is rebuilt bit for bit
// from its seed.

#include "base/Vectors.h"

inline CVec2 SubtractVec2(const CVec2& a, const CVec2& b) { return {a.x - b.x, a.y - b.y}; }
inline CVec2 AddVec2(const CVec2& a, const CVec2& b) { return {a.x + b.x, a.y + b.y}; }
inline CVec2 ScaleVec2(const CVec2& v, float factor) { return {v.x * factor, v.y * factor}; }
// p + (q − p)·t.
inline CVec2 LerpVec2(const CVec2& p, const CVec2& q, float t) {
    return AddVec2(p, ScaleVec2(SubtractVec2(q, p), t));
}
// The vector turned a quarter to the left: (x, y) → (−y, x).
inline CVec2 PerpendicularVec2(const CVec2& v) { return {-v.y, v.x}; }
inline float SquaredLengthVec2(const CVec2& v) { return v.x * v.x + v.y * v.y; }
inline float SquaredDistanceVec2(const CVec2& a, const CVec2& b) {
    return SquaredLengthVec2(SubtractVec2(a, b));
}

// Scales the vector to length 1. A vector already of length 1 is left as it
// is; one too short to have a direction is left as it is and gives false.
bool NormalizeVec2(CVec2& v);
