/*
 * Multiplies, transforms and inverts 4×4 matrices held as sixteen floats, row after row, so row r
 * and column c meet at m[r * 4 + c]. Inverse starts from Adjugate and takes the determinant from
 * the same cofactors, without expanding the matrix again. The functions keep no state and return
 * new values, so a result may be assigned over one of its own arguments. ToDirect3D is the way out
 * to the device, which wants the transposed layout.
 */
#include "gfx/engine/MatrixMath.h"

const CMatrix4 IDENTITY_MATRIX = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

namespace {

// `adjugate` must belong to this same `matrix`, since its first column is taken as the cofactors
// of the matrix's first row.
float Determinant(const CMatrix4& matrix, const CMatrix4& adjugate) {
    // The first row against the first column of the adjugate: Laplace's expansion.
    const float* m = matrix.m;
    const float* a = adjugate.m;
    return m[0] * a[0] + m[1] * a[4] + m[2] * a[8] + m[3] * a[12];
}

}  // namespace

// On a column vector the product acts as b first and then a, so swapping the arguments gives a
// different transform.
CMatrix4 Multiply(const CMatrix4& a, const CMatrix4& b) {
    CMatrix4 result = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            result.m[row * 4 + column] = sum;
        }
    return result;
}

// The result is not divided by w. A translation of 5 along x sits in m[3], so it adds 5 with w = 1
// and nothing with w = 0.
CVec4 Transform(const CMatrix4& matrix, const CVec4& vector) {
    const float* m = matrix.m;
    return CVec4{m[0] * vector.x + m[1] * vector.y + m[2] * vector.z + m[3] * vector.w,
                 m[4] * vector.x + m[5] * vector.y + m[6] * vector.z + m[7] * vector.w,
                 m[8] * vector.x + m[9] * vector.y + m[10] * vector.z + m[11] * vector.w,
                 m[12] * vector.x + m[13] * vector.y + m[14] * vector.z + m[15] * vector.w};
}

// Each element is the cofactor of the mirrored position: a[4], at row 1 and column 0, comes from
// the matrix without row 0 and column 1. Nothing is divided, so a singular matrix needs no special
// case.
CMatrix4 Adjugate(const CMatrix4& matrix) {
    const float* m = matrix.m;
    CMatrix4 result = {};
    float* a = result.m;
    a[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    a[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    a[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    a[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    a[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    a[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    a[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    a[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    a[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    a[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    a[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    a[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    a[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    a[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    a[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    a[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    return result;
}

CMatrix4 Inverse(const CMatrix4& matrix) {
    CMatrix4 result = Adjugate(matrix);
    const float determinant = Determinant(matrix, result);
    // Twice the identity has 8 on the adjugate's diagonal and a determinant of 16, which gives
    // 0.5.
    if (determinant != 0)
        for (float& element : result.m)
            element /= determinant;
    return result;
}

D3DMATRIX ToDirect3D(const CMatrix4& matrix) {
    D3DMATRIX result = {};
    // Swapping the indices moves a translation from m[3], m[7] and m[11] into the fourth row.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m[column][row] = matrix.m[row * 4 + column];
    return result;
}
