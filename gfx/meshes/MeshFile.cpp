/*
 * Reads a mesh's box and parts from a structure saver into plain lists and refuses a file whose
 * numbers point outside them. ReadMeshFile walks the part chunks, ReadPart fills one part's lists
 * and corners, and PointsWithin then checks them against each other. The first bad part ends the
 * walk and empties the result. Each chunk that was started is finished even on failure, so the
 * saver returns to the level it was on.
 */
#include "gfx/meshes/MeshFile.h"

#include <cstddef>

#include "base/KavioBinding.h"
#include "base/SavedStrings.h"
#include "gfx/meshes/MeshFileChunks.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"

namespace {

// A missing list is empty. False when its count is negative or claims more
// elements than its data chunk holds.
template <class T>
bool ReadList(IStructureSaver* saver, ChunkID id, std::vector<T>& list) {
    list.clear();
    if (!saver->StartChunk(id))
        return true;
    int32_t count = 0;
    saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    // The verdict is carried in a flag instead of returning at once, because the chunk must still
    // be finished.
    bool sound = count >= 0;
    if (sound && count > 0) {
        const int64_t stored = saver->GetChunkLength(CHUNK_COUNTED_BYTES);
        // Multiplied in 64 bits, since 400000000 elements of 12 bytes would overflow 32. The list
        // is resized only after this test, so a false count cannot cause a huge allocation.
        sound = int64_t{count} * static_cast<int64_t>(sizeof(T)) <= stored;
        if (sound) {
            list.resize(static_cast<size_t>(count));
            saver->DataChunk(CHUNK_COUNTED_BYTES, list.data(), static_cast<int>(list.size() * sizeof(T)));
        }
    }
    saver->FinishChunk();
    return sound;
}

// Each corner chunk takes bytes of the file, so their number is bounded by it.
void ReadCorners(IStructureSaver* saver, std::vector<SMeshCorner>& corners) {
    corners.clear();
    if (!saver->StartChunk(CHUNK_MESH_CORNERS))
        return;
    corners.resize(static_cast<size_t>(saver->CountChunks(CHUNK_MESH_CORNER)));
    for (size_t i = 0; i < corners.size(); ++i) {
        // Selects which occurrence of the chunk is read next; occurrences count from 1, the vector
        // from 0.
        saver->SetChunkCounter(static_cast<int>(i + 1));
        SMeshCorner& corner = corners[i];
        // A corner that cannot be started keeps its initial numbers, which PointsWithin checks
        // like the rest.
        if (!saver->StartChunk(CHUNK_MESH_CORNER))
            continue;
        saver->DataChunk(CHUNK_MESH_CORNER_POSITION, &corner.position, sizeof(corner.position));
        saver->DataChunk(CHUNK_MESH_CORNER_NORMAL, &corner.normal, sizeof(corner.normal));
        saver->DataChunk(CHUNK_MESH_CORNER_UV, &corner.uv, sizeof(corner.uv));
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

// In a list of 4, numbers 0 to 3 pass while -1 and 4 fail; in an empty list none passes.
bool WithinList(int32_t number, size_t listSize) {
    return number >= 0 && static_cast<size_t>(number) < listSize;
}

// Every corner within its lists and every index below the corner count.
bool PointsWithin(const SMeshPartData& part) {
    for (const SMeshCorner& corner : part.corners) {
        if (!WithinList(corner.position, part.positions.size()) ||
            !WithinList(corner.normal, part.normals.size()) || !WithinList(corner.uv, part.uvs.size()))
            return false;
    }
    // Indices refer to corners, not positions, so a part with indices but no corners is refused.
    for (uint16_t index : part.indices) {
        if (index >= part.corners.size())
            return false;
    }
    return true;
}

bool ReadPart(IStructureSaver* saver, SMeshPartData& part) {
    SerializeStringChunk(saver, CHUNK_MESH_PART_NAME, part.name);
    // The chain stops at the first bad list, leaving the later ones unread.
    const bool listsSound = ReadList(saver, CHUNK_MESH_POSITIONS, part.positions) &&
                            ReadList(saver, CHUNK_MESH_NORMALS, part.normals) &&
                            ReadList(saver, CHUNK_MESH_UVS, part.uvs) &&
                            ReadList(saver, CHUNK_MESH_INDICES, part.indices);
    if (!listsSound)
        return false;
    ReadCorners(saver, part.corners);
    saver->DataChunk(CHUNK_MESH_PART_SPHERE, &part.sphere, sizeof(part.sphere));
    // This has to come last, as it compares the corners and indices with the final sizes of all
    // the lists.
    return PointsWithin(part);
}

}  // namespace

bool ReadMeshFile(IStructureSaver* saver, SMeshData* mesh) {
    *mesh = SMeshData{};
    saver->DataChunk(CHUNK_MESH_BOX, &mesh->box, sizeof(mesh->box));
    // A file without a parts chunk is still a success: a mesh with a box and no parts.
    if (!saver->StartChunk(CHUNK_MESH_PARTS))
        return true;
    mesh->parts.resize(static_cast<size_t>(saver->CountChunks(CHUNK_MESH_PART)));
    bool sound = true;
    for (size_t i = 0; i < mesh->parts.size() && sound; ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        // A part that cannot be started stays empty and does not fail the file.
        if (saver->StartChunk(CHUNK_MESH_PART)) {
            sound = ReadPart(saver, mesh->parts[i]);
            saver->FinishChunk();
        }
    }
    saver->FinishChunk();
    // One bad part discards the box and the good parts too, so the caller never sees half a mesh.
    if (!sound)
        *mesh = SMeshData{};
    return sound;
}

bool ReadMeshFile(IDataStream* stream, SMeshData* mesh) {
    CRefPtr<IStructureSaver> saver = GetKavioBinding().pSLS->CreateStructureSaver(stream, SSM_READ, nullptr);
    // Emptied here as well, so that every failure leaves the same empty mesh.
    if (!saver) {
        *mesh = SMeshData{};
        return false;
    }
    return ReadMeshFile(saver.Get(), mesh);
}
