// Writes the starting corpus of the mesh file fuzz target into the folder
// given as the only argument: the sample data's boat and a few damaged or
// unusual variants of it.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "tools/meshes/SampleMesh.h"

namespace {

// One triangle, whose corners share their normal and texture coordinates.
SMeshFilePart SingleTriangle(const char* name) {
    SMeshFilePart part;
    part.name = name;
    part.positions = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    part.normals = {{0.0f, 0.0f, -1.0f}};
    part.uvs = {{0.0f, 0.0f}};
    part.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    part.indices = {0, 1, 2};
    part.sphere = {{0.0f, 0.0f, 0.0f}, 1.0f};
    return part;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const SMeshFile boat = MakeSampleMesh();
    WriteSeed(folder, "boat", MeshFileBytes(boat));

    SMeshFile noParts = boat;
    noParts.hasPartsChunk = false;
    WriteSeed(folder, "no-parts-chunk", MeshFileBytes(noParts));

    SMeshFile claimsTooManyIndices = boat;
    claimsTooManyIndices.parts.front().claimedIndexCount =
        static_cast<int32_t>(boat.parts.front().indices.size()) + 3;
    WriteSeed(folder, "index-count-too-large", MeshFileBytes(claimsTooManyIndices));

    SMeshFile claimsTooManyPositions = boat;
    claimsTooManyPositions.parts.back().claimedPositionCount = 1000;
    WriteSeed(folder, "position-count-too-large", MeshFileBytes(claimsTooManyPositions));

    SMeshFile capitalPropeller;
    capitalPropeller.parts = {SingleTriangle("PROPELLER")};
    WriteSeed(folder, "single-triangle-propeller", MeshFileBytes(capitalPropeller));
    return 0;
}
