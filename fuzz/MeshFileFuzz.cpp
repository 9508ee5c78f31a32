// Reads arbitrary bytes as a mesh file from a memory storage on the scripted
// Direct3D (no GL context is needed), then reads back every part's vertices
// and indices and hit-tests the mesh with one matrix per part, so that a
// part built wrongly shows under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/VectorConstants.h"
#include "fuzz/ScriptedEngineServices.h"
#include "gfx/buffers/Indices.h"
#include "gfx/buffers/Vertices.h"
#include "gfx/meshes/GeometryMesh.h"

namespace {

constexpr const char* FILE_NAME = "fuzz";

// Touches every byte of the set's range, which its lock covers exactly.
template <class I, class B>
void ReadBack(CTRangeSet<I, B>* set) {
    if (set == nullptr || set->GetBuffer() == nullptr)
        return;
    const auto* bytes = static_cast<const uint8_t*>(set->Lock());
    if (bytes == nullptr)
        return;
    const size_t size =
        static_cast<size_t>(set->GetRange().count) * static_cast<size_t>(set->GetBuffer()->GetElementSize());
    volatile uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = sum + bytes[i];
    set->Unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SScriptedEngineServices services;
    if (!services.StartInput(FILE_NAME, data, size))
        return 0;
    CRefPtr<CGeometryMesh> mesh = new CGeometryMesh;
    mesh->SetSharedResourceName(FILE_NAME);
    if (!mesh->Load(1))
        return 0;
    for (const SMeshPart& part : mesh->GetParts()) {
        ReadBack(dynamic_cast<CVertices*>(part.vertices.Get()));
        ReadBack(dynamic_cast<CIndices*>(part.indices.Get()));
    }
    const std::vector<CMatrix4> matrices(mesh->GetParts().size(), MONE);
    mesh->HitTest({0.0f, 0.0f}, matrices.data());
    return 0;
}
