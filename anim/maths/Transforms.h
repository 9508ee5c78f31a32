#pragma once
// The matrix and quaternion arithmetic the animation module builds bone
// matrices with. Matrices are rows first (element (r, c) is m[4 * r + c]) and
// act on column vectors, so a translation sits in entries 3, 7 and 11, and
// doing A first and B second is B·A. Saved games hold matrices computed here,
// so each formula and the order of its sums is fixed; every step is single
// precision.
//
// None of these allocates or fails. Quaternions are (x, y, z, w) and are
// expected to be of unit length; nothing here normalises one. The names live
// in a namespace of their own because the graphics code has a global
// Multiply of its own for CMatrix4.

#include "base/Vectors.h"

namespace NAnimMaths {

constexpr CMatrix4 IDENTITY_MATRIX = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// One turn in radians, in single precision.
constexpr float FULL_TURN = 6.2831855f;

// Writes only the 3×3 rotation part; translation and bottom row stay.
void SetRotation(CMatrix4& matrix, const CQuat& rotation);
// Translation 0, bottom row 0, 0, 0, 1.
CMatrix4 RotationMatrix(const CQuat& rotation);
// The position goes into the translation column; bottom row 0, 0, 0, 1.
CMatrix4 RotationMatrix(const CQuat& rotation, const CVec3& position);

// A·B over all sixteen entries.
CMatrix4 Multiply(const CMatrix4& a, const CMatrix4& b);
// A·B with B's bottom row read as 0, 0, 0, 1 whatever it holds; A's bottom
// row takes part like its other rows.
CMatrix4 MultiplyAffine(const CMatrix4& a, const CMatrix4& b);
// A·T(offset), T the translation by offset; all four rows of A take part.
CMatrix4 TranslateRight(const CMatrix4& a, const CVec3& offset);

// The same three written into `out`, which must be neither operand: the
// matrix stacks compose straight into their next level.
void MultiplyInto(const CMatrix4& a, const CMatrix4& b, CMatrix4& __restrict out);
void MultiplyAffineInto(const CMatrix4& a, const CMatrix4& b, CMatrix4& __restrict out);
void TranslateRightInto(const CMatrix4& a, const CVec3& offset, CMatrix4& __restrict out);

CVec3 Lerp(const CVec3& a, const CVec3& b, float t);
// Along the shorter arc: q1 is negated when it points away from q0. Close
// quaternions mix linearly. The result is not normalised.
CQuat Slerp(const CQuat& q0, const CQuat& q1, float t);

// The angle in radians; the axis is used as given, so its length scales the
// vector part.
CQuat AxisAngle(const CVec3& axis, float angle);
// The Hamilton product a ⊗ b: its rotation turns by b first, then by a.
CQuat Multiply(const CQuat& a, const CQuat& b);

// -1 below 0, +1 above 0, 0 otherwise (zero of either sign and NaN).
float Sign(float value);

}  // namespace NAnimMaths
