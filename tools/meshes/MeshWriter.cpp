/*
 * Turns a mesh description into nested chunks: a parts chunk holding one chunk for each part, and
 * beside it at the top level the bounding box. Each StartChunk is paired with a FinishChunk at the
 * same depth, so what is written in between lands inside that chunk. MeshFileBytes runs the same
 * writer against a saver in memory.
 */
#include "tools/meshes/MeshWriter.h"

#include <string_view>

#include "base/SavedStrings.h"
#include "gfx/meshes/MeshFileChunks.h"
#include "tools/saver/SaverFileBytes.h"

namespace {

// A count and, unless there are no elements, their bytes.
template <class T>
void WriteList(IStructureSaver* saver, ChunkID id, const std::vector<T>& list,
               std::optional<int32_t> claimedCount = std::nullopt) {
    saver->StartChunk(id);
    // A claimed count changes this number alone, while the bytes below keep the list's true
    // length: four elements with a claim of 100 are written as count 100 and four elements.
    int32_t count = claimedCount.value_or(static_cast<int32_t>(list.size()));
    saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    if (!list.empty())
        saver->DataChunk(CHUNK_COUNTED_BYTES, const_cast<T*>(list.data()),
                         static_cast<int>(list.size() * sizeof(T)));
    saver->FinishChunk();
}

void WriteCorners(IStructureSaver* saver, const std::vector<SMeshCorner>& corners) {
    saver->StartChunk(CHUNK_MESH_CORNERS);
    // Each corner is copied, because DataChunk takes a pointer to non-const data.
    for (SMeshCorner corner : corners) {
        saver->StartChunk(CHUNK_MESH_CORNER);
        saver->DataChunk(CHUNK_MESH_CORNER_POSITION, &corner.position, sizeof(corner.position));
        saver->DataChunk(CHUNK_MESH_CORNER_NORMAL, &corner.normal, sizeof(corner.normal));
        saver->DataChunk(CHUNK_MESH_CORNER_UV, &corner.uv, sizeof(corner.uv));
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

void WritePart(IStructureSaver* saver, const SMeshFilePart& part) {
    std::string name = part.name;
    SerializeStringChunk(saver, CHUNK_MESH_PART_NAME, name);
    int32_t unusedWord = 0;
    saver->DataChunk(CHUNK_MESH_PART_UNUSED_WORD, &unusedWord, sizeof(unusedWord));
    // Just the positions and the indices can carry a claimed count; the normals and texture
    // coordinates get their true one.
    WriteList(saver, CHUNK_MESH_POSITIONS, part.positions, part.claimedPositionCount);
    WriteList(saver, CHUNK_MESH_NORMALS, part.normals);
    WriteList(saver, CHUNK_MESH_UVS, part.uvs);
    WriteCorners(saver, part.corners);
    WriteList(saver, CHUNK_MESH_INDICES, part.indices, part.claimedIndexCount);
    uint8_t unusedBox[MESH_UNUSED_BOX_BYTES] = {};
    saver->DataChunk(CHUNK_MESH_PART_UNUSED_BOX, unusedBox, sizeof(unusedBox));
    SBoundingSphere sphere = part.sphere;
    saver->DataChunk(CHUNK_MESH_PART_SPHERE, &sphere, sizeof(sphere));
}

}  // namespace

void WriteMeshFile(IStructureSaver* saver, const SMeshFile& mesh) {
    // An empty part list with the flag set still writes a parts chunk, with nothing in it, which
    // differs from leaving the chunk out. The box follows in both cases.
    if (mesh.hasPartsChunk) {
        saver->StartChunk(CHUNK_MESH_PARTS);
        for (const SMeshFilePart& part : mesh.parts) {
            saver->StartChunk(CHUNK_MESH_PART);
            WritePart(saver, part);
            saver->FinishChunk();
        }
        saver->FinishChunk();
    }
    SBoundingBox box = mesh.box;
    saver->DataChunk(CHUNK_MESH_BOX, &box, sizeof(box));
}

std::vector<uint8_t> MeshFileBytes(const SMeshFile& mesh) {
    // Capturing by reference is enough, since the callback runs before SaverFileBytes returns.
    return SaverFileBytes([&](IStructureSaver* saver) { WriteMeshFile(saver, mesh); });
}
