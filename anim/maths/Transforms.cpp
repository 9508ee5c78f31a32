/*
 * Matrix and quaternion arithmetic for composing and blending transforms. Matrices are stored row
 * by row and act on column vectors, so a translation sits in entries 3, 7 and 11 and in a product
 * a * b the right operand acts first. The functions ending in Into write straight into the
 * caller's matrix, which must not overlap an operand; their counterparts that return a matrix go
 * through a fresh local.
 */
#include "anim/maths/Transforms.h"

#include <cmath>

namespace NAnimMaths {

namespace {

// Below this gap between the dot product and 1 the quaternions are too close
// for sin ω to divide by.
constexpr float SLERP_LINEAR_GAP = 0.0001f;

float At(const CMatrix4& matrix, int row, int column) { return matrix.m[4 * row + column]; }

}  // namespace

// Writes only the nine rotation entries; translation and bottom row stay as they were. The formula
// expects a unit quaternion. With z and w both 0.7071, m[0] is 0, m[1] is -1 and m[4] is 1: a
// quarter turn taking the x axis to the y axis.
void SetRotation(CMatrix4& matrix, const CQuat& rotation) {
    const float x = rotation.x;
    const float y = rotation.y;
    const float z = rotation.z;
    const float w = rotation.w;
    matrix.m[0] = 1.0f - 2.0f * (y * y + z * z);
    matrix.m[1] = 2.0f * (x * y - z * w);
    matrix.m[2] = 2.0f * (x * z + y * w);
    matrix.m[4] = 2.0f * (x * y + z * w);
    matrix.m[5] = 1.0f - 2.0f * (x * x + z * z);
    matrix.m[6] = 2.0f * (y * z - x * w);
    matrix.m[8] = 2.0f * (x * z - y * w);
    matrix.m[9] = 2.0f * (y * z + x * w);
    matrix.m[10] = 1.0f - 2.0f * (x * x + y * y);
}

CMatrix4 RotationMatrix(const CQuat& rotation) { return RotationMatrix(rotation, CVec3{0.0f, 0.0f, 0.0f}); }

CMatrix4 RotationMatrix(const CQuat& rotation, const CVec3& position) {
    // The zeroed start supplies the bottom row's zeros, which SetRotation does not write.
    CMatrix4 result{};
    SetRotation(result, rotation);
    result.m[3] = position.x;
    result.m[7] = position.y;
    result.m[11] = position.z;
    result.m[15] = 1.0f;
    return result;
}

void MultiplyInto(const CMatrix4& a, const CMatrix4& b, CMatrix4& __restrict out) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.m[4 * row + column] = At(a, row, 0) * At(b, 0, column) + At(a, row, 1) * At(b, 1, column) +
                                      At(a, row, 2) * At(b, 2, column) + At(a, row, 3) * At(b, 3, column);
}

// Takes b's bottom row as 0, 0, 0, 1 without reading it, which saves a quarter of the
// multiplications. All four rows of a are used, so a may be any matrix.
void MultiplyAffineInto(const CMatrix4& a, const CMatrix4& b, CMatrix4& __restrict out) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            out.m[4 * row + column] = At(a, row, 0) * At(b, 0, column) + At(a, row, 1) * At(b, 1, column) +
                                      At(a, row, 2) * At(b, 2, column);
        // The last term is a's own translation, multiplied by the 1 assumed in b's corner.
        out.m[4 * row + 3] = At(a, row, 0) * At(b, 0, 3) + At(a, row, 1) * At(b, 1, 3) +
                             At(a, row, 2) * At(b, 2, 3) + At(a, row, 3);
    }
}

// Gives what the affine product with a pure translation would: the first three columns are copied,
// and only the fourth is computed.
void TranslateRightInto(const CMatrix4& a, const CVec3& offset, CMatrix4& __restrict out) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            out.m[4 * row + column] = At(a, row, column);
        out.m[4 * row + 3] =
            At(a, row, 0) * offset.x + At(a, row, 1) * offset.y + At(a, row, 2) * offset.z + At(a, row, 3);
    }
}

CMatrix4 Multiply(const CMatrix4& a, const CMatrix4& b) {
    // Separate from both operands, so passing the same matrix twice, or assigning the result back
    // to an operand, works.
    CMatrix4 result;
    MultiplyInto(a, b, result);
    return result;
}

CMatrix4 MultiplyAffine(const CMatrix4& a, const CMatrix4& b) {
    CMatrix4 result;
    MultiplyAffineInto(a, b, result);
    return result;
}

CMatrix4 TranslateRight(const CMatrix4& a, const CVec3& offset) {
    CMatrix4 result;
    TranslateRightInto(a, offset, result);
    return result;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
CVec3 Lerp(const CVec3& a, const CVec3& b, float t) {
    const float s = 1.0f - t;
    return CVec3{s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z};
}

CQuat Slerp(const CQuat& q0, const CQuat& q1, float t) {
    CQuat to = q1;
    float dot = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    // A quaternion and its negative are the same rotation. Negating the target when the dot
    // product is negative takes the shorter way round: -0.8 becomes 0.8.
    if (dot < 0.0f) {
        dot = -dot;
        to = CQuat{-q1.x, -q1.y, -q1.z, -q1.w};
    }
    // These linear weights stay in use for nearly equal quaternions, and the result is not
    // normalised.
    float s0 = 1.0f - t;
    float s1 = t;
    // A dot product rounded to just above 1 makes the gap negative and so skips this branch, which
    // keeps acos within its domain. For a dot product of 0 and t of 0.5, both weights become
    // 0.7071.
    if (1.0f - dot > SLERP_LINEAR_GAP) {
        const float omega = std::acos(dot);
        const float sinOmega = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinOmega;
        s1 = std::sin(t * omega) / sinOmega;
    }
    return CQuat{s0 * q0.x + s1 * to.x, s0 * q0.y + s1 * to.y, s0 * q0.z + s1 * to.z, s0 * q0.w + s1 * to.w};
}

// The axis must have unit length for the result to be a unit quaternion. Half the angle goes in
// because a rotation applies the quaternion twice, once on each side.
CQuat AxisAngle(const CVec3& axis, float angle) {
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    return CQuat{s * axis.x, s * axis.y, s * axis.z, std::cos(half)};
}

// The order matters: the result turns by b first and then by a, as the product of their rotation
// matrices in the same order does.
CQuat Multiply(const CQuat& a, const CQuat& b) {
    return CQuat{
        a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y), a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
        a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x), a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

// Both zeros give 0, and so does a NaN, which fails both comparisons.
float Sign(float value) {
    if (value < 0.0f)
        return -1.0f;
    if (value > 0.0f)
        return 1.0f;
    return 0.0f;
}

}  // namespace NAnimMaths
