#pragma once
// The parts of the module's own meshes, as IGFX::DrawMesh walks them: each
// part is a vertex set and an index set drawn with the caller's matrix at
// the part's index. IGFXMesh does not show its parts; the module's mesh
// class implements IMeshParts beside it, and the engine finds it there.

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "gfx/IGFXIndices.h"
#include "gfx/IGFXMesh.h"
#include "gfx/IGFXVertices.h"

struct SMeshPart {
    CRefPtr<IGFXVertices> vertices;
    CRefPtr<IGFXIndices> indices;
    // In the part's own space.
    SBoundingSphere sphere = {};
    // The part's place in its file, which picks its matrix.
    int32_t partIndex = 0;
    int32_t propeller = 0;
};

class IMeshParts {
public:
    // The parts in the order they are drawn, owned by the mesh; the next
    // load or unload changes them.
    virtual const std::vector<SMeshPart>& GetParts() = 0;

protected:
    ~IMeshParts() = default;
};
