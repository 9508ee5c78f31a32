/*
 * Turns a mesh file into device buffers and tests points against the bounding spheres of its
 * parts. Load drops the old parts, lets ReadMeshFile fill and check plain lists, and has
 * BuildParts copy each drawable part into its own vertices and indices. These are created between
 * selecting and dropping the engine's static buffers. The new parts and bounds are stored only
 * when all of this has succeeded.
 */
#include "gfx/meshes/GeometryMesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/KavioBinding.h"
#include "base/Strings.h"
#include "base/share/ResourceFiles.h"
#include "gfx/IGFX.h"
#include "gfx/meshes/MeshFile.h"
#include "kavio/IDataStream.h"
#include "platform/d3d8/Constants.h"

namespace {

constexpr const char* MESH_EXTENSION_VARIABLE = "SharedResource.Mesh.Ext";
constexpr const char* PROPELLER_NAME = "propeller";

// Position, normal and one pair of texture coordinates.
constexpr DWORD MESH_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_NORMAL | (1 << D3DFVF_TEXCOUNT_SHIFT);
constexpr int BUFFER_KIND_STATIC = 2;

// The member order is the one the vertex format lays down, and 12 + 12 + 8 bytes leave no padding.
struct SMeshVertex {
    CVec3 position;
    CVec3 normal;
    CVec2 uv;
};
static_assert(sizeof(SMeshVertex) == 32, "a mesh vertex is 32 bytes on the device");
static_assert(sizeof(CVec3) == 12 && sizeof(CVec2) == 8, "lists are read as packed floats");

// A part without corners or indices draws nothing and gets no buffers.
bool HasGeometry(const SMeshPartData& part) { return !part.corners.empty() && !part.indices.empty(); }

// Taken by value because it is lowered in place. The whole name must match: "Propeller" does,
// "propeller1" does not.
bool IsPropeller(std::string name) {
    ToLower(name);
    return name == PROPELLER_NAME;
}

// Each corner becomes one vertex in the same order, so the part's indices, which count corners,
// can be copied unchanged. The corner numbers are used without a check here, as ReadMeshFile has
// already refused any outside their lists.
CRefPtr<IGFXVertices> CreatePartVertices(IGFX* gfx, const SMeshPartData& part) {
    CRefPtr<IGFXVertices> vertices =
        gfx->CreateVertices(static_cast<int>(part.corners.size()), MESH_VERTEX_FORMAT, D3DPT_TRIANGLELIST,
                            BUFFER_KIND_STATIC, nullptr);
    auto* locked = vertices ? static_cast<SMeshVertex*>(vertices->Lock()) : nullptr;
    if (locked == nullptr)
        return nullptr;
    for (const SMeshCorner& corner : part.corners)
        *locked++ = {part.positions[corner.position], part.normals[corner.normal], part.uvs[corner.uv]};
    // A failed unlock counts as a failed creation, and the reference is released on return.
    return SUCCEEDED(vertices->Unlock()) ? vertices : nullptr;
}

CRefPtr<IGFXIndices> CreatePartIndices(IGFX* gfx, const SMeshPartData& part) {
    CRefPtr<IGFXIndices> indices = gfx->CreateIndices(static_cast<int>(part.indices.size()), D3DFMT_INDEX16,
                                                      D3DPT_TRIANGLELIST, BUFFER_KIND_STATIC, nullptr);
    void* locked = indices ? indices->Lock() : nullptr;
    if (locked == nullptr)
        return nullptr;
    std::memcpy(locked, part.indices.data(), part.indices.size() * sizeof(uint16_t));
    return SUCCEEDED(indices->Unlock()) ? indices : nullptr;
}

// The parts with buffers, in file order; false when a buffer cannot be made.
bool BuildParts(IGFX* gfx, const SMeshData& mesh, std::vector<SMeshPart>& parts) {
    // Summed in 64 bits so that the comparison with INT_MAX below is made on the true totals,
    // before they are narrowed to int.
    int64_t corners = 0;
    int64_t indices = 0;
    for (const SMeshPartData& part : mesh.parts) {
        if (HasGeometry(part)) {
            corners += static_cast<int64_t>(part.corners.size());
            indices += static_cast<int64_t>(part.indices.size());
        }
    }
    if (corners > INT_MAX || indices > INT_MAX)
        return false;
    // No buffer of no elements is asked for.
    if (corners > 0) {
        // The totals must cover just the parts that the loop below creates, hence the same
        // HasGeometry test in both. Parts of 24 and 36 corners select room for 60 vertices.
        gfx->SelectStaticVertices(static_cast<int>(corners), MESH_VERTEX_FORMAT, BUFFER_KIND_STATIC);
        gfx->SelectStaticIndices(static_cast<int>(indices), D3DFMT_INDEX16, BUFFER_KIND_STATIC);
    }
    bool built = true;
    for (size_t i = 0; i < mesh.parts.size() && built; ++i) {
        const SMeshPartData& data = mesh.parts[i];
        if (!HasGeometry(data))
            continue;
        SMeshPart part;
        part.vertices = CreatePartVertices(gfx, data);
        part.indices = CreatePartIndices(gfx, data);
        part.sphere = data.sphere;
        // The position in the file, skipped parts included: if the second of three parts is empty,
        // the stored ones have indices 0 and 2.
        part.partIndex = static_cast<int32_t>(i);
        part.propeller = IsPropeller(data.name) ? 1 : 0;
        built = part.vertices && part.indices;
        // A part that lacks a buffer is added too, but the loop then ends and Load discards the
        // whole list.
        parts.push_back(std::move(part));
    }
    // Reached after a failure as well, so the selection does not outlast this call.
    gfx->DropStaticVertices();
    gfx->DropStaticIndices();
    return built;
}

}  // namespace

void CGeometryMesh::SwapData(ISharedResource* other) {
    auto* mesh = dynamic_cast<CGeometryMesh*>(other);
    if (mesh == nullptr || mesh == this)
        return;
    // The names are not exchanged: each mesh keeps its own key.
    std::swap(vParts, mesh->vParts);
    std::swap(oSphere, mesh->oSphere);
    std::swap(oBox, mesh->oBox);
}

bool CGeometryMesh::Load(int /*mode*/) {
    // The old parts go first, so a failed load leaves none, while the bounds keep their former
    // values.
    vParts.clear();
    CRefPtr<IDataStream> stream = OpenResourceFile(sName, MESH_EXTENSION_VARIABLE);
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    SMeshData mesh;
    if (!stream || gfx == nullptr || !ReadMeshFile(stream.Get(), &mesh))
        return false;
    std::vector<SMeshPart> parts;
    if (!BuildParts(gfx, mesh, parts))
        return false;
    // Propellers go last; each part keeps its index, so the order within
    // either group does not matter to the draw.
    std::stable_partition(parts.begin(), parts.end(),
                          [](const SMeshPart& part) { return part.propeller == 0; });
    vParts = std::move(parts);
    oBox = mesh.box;
    const CVec3& half = oBox.halfSize;
    // The radius is half the box's diagonal, so the sphere encloses the whole box: a half size of
    // (2, 3, 6) gives 7.
    oSphere = {oBox.center, std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z)};
    return true;
}

// matrices[i] is applied to vParts[i], so there must be one matrix per stored part, in stored
// order with the propellers last. Only the first two rows are used, which drops depth, and the
// radius is not scaled by the matrix.
bool CGeometryMesh::HitTest(const CVec2& point, const CMatrix4* matrices) {
    if (matrices == nullptr)
        return false;
    for (size_t i = 0; i < vParts.size(); ++i) {
        const float* m = matrices[i].m;
        const CVec3& c = vParts[i].sphere.center;
        const float r = vParts[i].sphere.radius;
        const float x = m[0] * c.x + m[1] * c.y + m[2] * c.z + m[3] - point.x;
        const float y = m[4] * c.x + m[5] * c.y + m[6] * c.z + m[7] - point.y;
        // Touching the edge is a hit: a centre moved to (10, 0) with radius 5 and a point at (13,
        // 4) compare 25 with 9 + 16.
        if (r * r >= x * x + y * y)
            return true;
    }
    return false;
}

void CGeometryMesh::ClearContents() {
    // Unlike Unload, this also forgets the key and the bounds.
    vParts.clear();
    sName.clear();
    oSphere = {};
    oBox = {};
}
