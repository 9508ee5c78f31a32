#pragma once
// A mesh file as it is read, before any buffer is made of it. Mesh files
// come with mods and maps, so the reader trusts nothing: a list is never
// read past the bytes its file holds, and a file whose corners or indices
// point outside their lists is refused whole.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "gfx/IGFXMesh.h"

class IDataStream;
class IStructureSaver;

// One vertex of a part, numbering an entry of each of the part's lists.
struct SMeshCorner {
    int32_t position = 0;
    int32_t normal = 0;
    int32_t uv = 0;
};

struct SMeshPartData {
    std::string name;
    std::vector<CVec3> positions;
    std::vector<CVec3> normals;
    std::vector<CVec2> uvs;
    std::vector<SMeshCorner> corners;
    // A triangle list of corner numbers.
    std::vector<uint16_t> indices;
    // In the part's own space.
    SBoundingSphere sphere = {};
};

struct SMeshData {
    // In file order.
    std::vector<SMeshPartData> parts;
    SBoundingBox box = {};
};

// Reads the mesh at the top level of a reading saver; false when a list
// claims more than its chunk holds or a corner or index lies outside its list.
bool ReadMeshFile(IStructureSaver* saver, SMeshData* mesh);
// The same from a whole stream.
bool ReadMeshFile(IDataStream* stream, SMeshData* mesh);
