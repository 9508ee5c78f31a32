#pragma once
// Points turned and moved without the module's matrix code, so tests can
// check its matrices against them.

#include <gtest/gtest.h>

#include "base/Vectors.h"

// q p q* for a unit q, in the vector form p + 2w(v × p) + 2 v × (v × p): no
// matrix involved.
inline CVec3 Sandwich(const CQuat& q, const CVec3& p) {
    const CVec3 c1{q.y * p.z - q.z * p.y, q.z * p.x - q.x * p.z, q.x * p.y - q.y * p.x};
    const CVec3 c2{q.y * c1.z - q.z * c1.y, q.z * c1.x - q.x * c1.z, q.x * c1.y - q.y * c1.x};
    return CVec3{p.x + 2.0f * (q.w * c1.x + c2.x), p.y + 2.0f * (q.w * c1.y + c2.y),
                 p.z + 2.0f * (q.w * c1.z + c2.z)};
}

// The matrix applied to the point as a column vector.
inline CVec3 Apply(const CMatrix4& m, const CVec3& p) {
    return CVec3{m.m[0] * p.x + m.m[1] * p.y + m.m[2] * p.z + m.m[3],
                 m.m[4] * p.x + m.m[5] * p.y + m.m[6] * p.z + m.m[7],
                 m.m[8] * p.x + m.m[9] * p.y + m.m[10] * p.z + m.m[11]};
}

inline void ExpectVecNear(const CVec3& actual, const CVec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
