#pragma once
// The sample data's model, a boat: a box hull with two flat propellers
// behind it, every part in the one space of the whole boat, so that identity
// matrices draw it assembled. Faces wind clockwise as seen from outside in
// Direct3D's left-handed space (counter-clockwise about the outward normal
// by the right-hand rule), the side the device's default culling keeps.

#include "tools/meshes/MeshWriter.h"

// The mesh's name in the data storage; meshes have no extension, so it is
// also the file's path.
constexpr char SAMPLE_MESH[] = "models\\boat";

// Parts in file order: "hull", then two "propeller" parts. The hull shares
// its 8 box positions, 6 face normals and 4 texture coordinates among 24
// corners (12 triangles); each propeller is one square of 4 corners facing
// backwards (2 triangles). The spheres and the box enclose the positions.
SMeshFile MakeSampleMesh();
