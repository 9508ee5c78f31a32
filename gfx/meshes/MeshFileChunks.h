#pragma once
// The chunks of a mesh file, a structure-saver file. At the top level: the
// parts, one chunk CHUNK_MESH_PART each, and the box of the whole mesh. In a
// part: its name, its lists (each a count and count elements), the corners
// (one CHUNK_MESH_CORNER each, numbering an entry of each list) and the
// part's sphere. Absent lists are empty; absent fixed chunks read as zeros.

#include "kavio/IStructureSaver.h"

constexpr ChunkID CHUNK_MESH_PARTS = 2;
constexpr ChunkID CHUNK_MESH_BOX = 4;

constexpr ChunkID CHUNK_MESH_PART = 1;
constexpr ChunkID CHUNK_MESH_PART_NAME = 1;
// Fixed chunks that loading skips.
constexpr ChunkID CHUNK_MESH_PART_UNUSED_WORD = 2;
constexpr ChunkID CHUNK_MESH_PART_UNUSED_BOX = 30;
constexpr ChunkID CHUNK_MESH_POSITIONS = 10;
constexpr ChunkID CHUNK_MESH_NORMALS = 11;
constexpr ChunkID CHUNK_MESH_UVS = 12;
constexpr ChunkID CHUNK_MESH_CORNERS = 20;
constexpr ChunkID CHUNK_MESH_INDICES = 21;
constexpr ChunkID CHUNK_MESH_PART_SPHERE = 31;

constexpr ChunkID CHUNK_MESH_CORNER = 1;
constexpr ChunkID CHUNK_MESH_CORNER_POSITION = 1;
constexpr ChunkID CHUNK_MESH_CORNER_NORMAL = 2;
constexpr ChunkID CHUNK_MESH_CORNER_UV = 3;

// Sizes of the stored elements.
constexpr int MESH_UNUSED_BOX_BYTES = 24;
