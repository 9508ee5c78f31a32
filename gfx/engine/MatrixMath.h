#pragma once
// The 4×4 maths the engine's transforms need. Matrices are rows first and
// act on column vectors: point' = M × point.

#include "base/Vectors.h"
#include "platform/d3d8/Types.h"

extern const CMatrix4 IDENTITY_MATRIX;

CMatrix4 Multiply(const CMatrix4& a, const CMatrix4& b);
CVec4 Transform(const CMatrix4& matrix, const CVec4& vector);
// The inverse multiplied by the determinant.
CMatrix4 Adjugate(const CMatrix4& matrix);
// Each cofactor divided by the determinant; with a determinant of 0 the
// adjugate as it stands, which keeps its direction for homogeneous use.
CMatrix4 Inverse(const CMatrix4& matrix);
// Direct3D's row-vector form of the same transform.
D3DMATRIX ToDirect3D(const CMatrix4& matrix);
