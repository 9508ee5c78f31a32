#pragma once
// The plain geometric records shared by every deliverable: vectors of two to
// four floats, a rotation quaternion and a 4×4 matrix. They are records only;
// the code that computes with them lives where it is used.

struct CVec2 {
    float x, y;
};

struct CVec3 {
    float x, y, z;
};

struct CVec4 {
    float x, y, z, w;
};

// A rotation as (x, y, z, w); (0, 0, 0, 1) turns nothing.
struct CQuat {
    float x, y, z, w;
};

// Sixteen floats row after row: element (row r, column c) is m[4 * r + c].
struct CMatrix4 {
    float m[16];
};
