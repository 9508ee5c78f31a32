#pragma once
// Mesh files of our own, written through the structure saver in the layout
// the graphics module's mesh loader reads: for the tests, the fuzz seeds and
// the sample data's model. A file can be written damaged on purpose, with a
// list count that claims more than its data holds.

#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/meshes/MeshFile.h"
#include "kavio/IStructureSaver.h"

struct SMeshFilePart : SMeshPartData {
    // Written in place of the true counts when set.
    std::optional<int32_t> claimedPositionCount;
    std::optional<int32_t> claimedIndexCount;
};

struct SMeshFile {
    std::vector<SMeshFilePart> parts;
    // False leaves the parts chunk out altogether.
    bool hasPartsChunk = true;
    SBoundingBox box = {};
};

// Writes the mesh at the top level of a writing saver.
void WriteMeshFile(IStructureSaver* saver, const SMeshFile& mesh);
// The whole file, written through Kavio's structure saver.
std::vector<uint8_t> MeshFileBytes(const SMeshFile& mesh);
