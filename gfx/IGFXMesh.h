#pragma once
// A mesh: static triangle geometry in parts, each part drawn with a world
// matrix of its own (IGFX::DrawMesh takes one matrix per part). A shared
// resource of the mesh manager (IMeshManager), loaded by name from its file;
// it carries no texture or material, which the caller sets before drawing.
// Loading stores the parts in an order of its own: every part keeps the index
// of its place in the file, which picks its matrix when drawing.

#include "base/Vectors.h"
#include "base/share/ISharedResource.h"

constexpr int CLASS_ID_GEOMETRY_MESH = 0x1003000B;

struct SBoundingSphere {
    CVec3 center;
    float radius;
};

struct SBoundingBox {
    CVec3 center;
    CVec3 halfSize;
};

class IGFXMesh : public ISharedResource {
public:
    // The mesh's own bounds, valid while it lives; the next load changes them.
    virtual const SBoundingSphere* GetBoundingSphere() = 0;
    virtual const SBoundingBox* GetBoundingBox() = 0;
    // Whether the point lies within some part's bounding sphere, measured in
    // x and y only, once the part's matrix moved the sphere. The matrices pair
    // with the parts in their stored order, not by part index.
    virtual bool HitTest(const CVec2& point, const CMatrix4* matrices) = 0;

protected:
    ~IGFXMesh() = default;
};
