#pragma once
// Points turned and moved without the module's matrix code, so tests can
// check its matrices against them, and the checks of matrices that the
// animation tests share.

#include <gtest/gtest.h>

#include <cstring>

#include "base/Vectors.h"

// How near a single-precision result must come to the same arithmetic done
// independently.
inline constexpr float ARITHMETIC_TOLERANCE = 1e-5f;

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

// Every entry exactly the identity's.
inline void ExpectIdentity(const CMatrix4& actual) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual.m[i], i % 5 == 0 ? 1.0f : 0.0f) << "entry " << i;
}

// Bit for bit: -0 differs from 0, and a NaN matches the same NaN.
inline bool SameBytes(const CMatrix4& a, const CMatrix4& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

inline void ExpectVecNear(const CVec3& actual, const CVec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
