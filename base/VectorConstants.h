#pragma once
// Zero and unit vectors, the zero and identity matrices, the identity
// quaternion and the diagonal direction. They are constants of each source
// file that includes this header, fixed when the file is compiled, so none of
// them waits for a static initialiser.

#include "base/Vectors.h"

constexpr CVec2 VNULL2 = {0, 0};
constexpr CVec2 V2_AXIS_X = {1, 0};
constexpr CVec2 V2_AXIS_Y = {0, 1};

constexpr CVec3 VNULL3 = {0, 0, 0};
constexpr CVec3 V3_AXIS_X = {1, 0, 0};
constexpr CVec3 V3_AXIS_Y = {0, 1, 0};
constexpr CVec3 V3_AXIS_Z = {0, 0, 1};

constexpr CVec4 VNULL4 = {0, 0, 0, 0};
constexpr CVec4 V4_AXIS_X = {1, 0, 0, 0};
constexpr CVec4 V4_AXIS_Y = {0, 1, 0, 0};
constexpr CVec4 V4_AXIS_Z = {0, 0, 1, 0};
constexpr CVec4 V4_AXIS_W = {0, 0, 0, 1};

constexpr CMatrix4 MNULL = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr CMatrix4 MONE = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// The rotation by an angle of 0: (sin 0 · axis, cos 0).
constexpr CQuat QNULL = {0, 0, 0, 1};

// The unit direction halfway between -x and +y.
constexpr CVec3 V3_DIAGONAL_DIRECTION = {-0.70710677f, 0.70710677f, 0};
