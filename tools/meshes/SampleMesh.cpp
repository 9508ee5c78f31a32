#include "tools/meshes/SampleMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr char HULL_NAME[] = "hull";
constexpr char PROPELLER_NAME[] = "propeller";

constexpr CVec3 HULL_LOW = {-2.0f, -1.0f, 0.0f};
constexpr CVec3 HULL_HIGH = {2.0f, 1.0f, 1.0f};
// Each propeller is a square across the x axis, a little behind the stern,
// below the middle of the hull's height.
constexpr float PROPELLER_X = -2.25f;
constexpr float PROPELLER_HALF_SIDE = 0.25f;
constexpr float PROPELLER_HUB_Z = 0.25f;
constexpr float PROPELLER_HUB_Y[] = {-0.5f, 0.5f};

constexpr int AXES = 3;
constexpr int X_AXIS = 0;
constexpr int BOX_CORNERS = 8;
constexpr int QUAD_CORNERS = 4;
using QuadPositions = std::array<int32_t, QUAD_CORNERS>;

// The whole texture on every face, in the order a face's corners go round;
// texture rows run downwards, so v falls as the face's second tangent rises.
constexpr CVec2 QUAD_UVS[QUAD_CORNERS] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};

float& Component(CVec3& vector, int axis) { return axis == 0 ? vector.x : axis == 1 ? vector.y : vector.z; }

float Component(const CVec3& vector, int axis) {
    return axis == 0 ? vector.x : axis == 1 ? vector.y : vector.z;
}

// Position number n of a box: bit `axis` of n picks the high end along that axis.
std::vector<CVec3> BoxPositions(const CVec3& low, const CVec3& high) {
    std::vector<CVec3> positions(BOX_CORNERS);
    for (int number = 0; number < BOX_CORNERS; ++number) {
        for (int axis = 0; axis < AXES; ++axis)
            Component(positions[number], axis) = Component((number >> axis & 1) != 0 ? high : low, axis);
    }
    return positions;
}

struct SBoxFace {
    QuadPositions positions;
    CVec3 normal;
};

// The face on the low or the high side of a box along an axis, as box
// position numbers. Its corners go from the low end of both tangents along
// the first tangent, then along the second; the tangents are picked so that
// first × second is the outward normal, which makes the face wind
// counter-clockwise about it.
SBoxFace BoxFace(int axis, bool highSide) {
    const int first = 1 << ((axis + (highSide ? 1 : 2)) % AXES);
    const int second = 1 << ((axis + (highSide ? 2 : 1)) % AXES);
    const int side = highSide ? 1 << axis : 0;
    SBoxFace face = {{side, side | first, side | first | second, side | second}, {}};
    Component(face.normal, axis) = highSide ? 1.0f : -1.0f;
    return face;
}

// Four corners, numbering the positions in their order, one normal and the
// texture's corners, and the quad's two triangles, which keep its winding.
void AddQuad(SMeshFilePart& part, const QuadPositions& positions, int32_t normal) {
    const int first = static_cast<int>(part.corners.size());
    for (int32_t corner = 0; corner < QUAD_CORNERS; ++corner)
        part.corners.push_back({positions[corner], normal, corner});
    for (int corner : {0, 1, 2, 0, 2, 3})
        part.indices.push_back(static_cast<uint16_t>(first + corner));
}

struct SBounds {
    CVec3 low;
    CVec3 high;
};

void Enclose(SBounds& bounds, const std::vector<CVec3>& positions) {
    for (const CVec3& position : positions) {
        for (int axis = 0; axis < AXES; ++axis) {
            Component(bounds.low, axis) = std::min(Component(bounds.low, axis), Component(position, axis));
            Component(bounds.high, axis) = std::max(Component(bounds.high, axis), Component(position, axis));
        }
    }
}

SBounds BoundsOf(const std::vector<CVec3>& positions) {
    SBounds bounds = {positions.front(), positions.front()};
    Enclose(bounds, positions);
    return bounds;
}

CVec3 Centre(const SBounds& bounds) {
    CVec3 centre = {};
    for (int axis = 0; axis < AXES; ++axis)
        Component(centre, axis) = (Component(bounds.low, axis) + Component(bounds.high, axis)) / 2.0f;
    return centre;
}

CVec3 HalfSize(const SBounds& bounds) {
    CVec3 half = {};
    for (int axis = 0; axis < AXES; ++axis)
        Component(half, axis) = (Component(bounds.high, axis) - Component(bounds.low, axis)) / 2.0f;
    return half;
}

// Centred on the positions' bounds, out to the farthest of them.
SBoundingSphere EnclosingSphere(const std::vector<CVec3>& positions) {
    SBoundingSphere sphere = {Centre(BoundsOf(positions)), 0.0f};
    for (const CVec3& position : positions) {
        float squared = 0.0f;
        for (int axis = 0; axis < AXES; ++axis) {
            const float offset = Component(position, axis) - Component(sphere.center, axis);
            squared += offset * offset;
        }
        sphere.radius = std::max(sphere.radius, std::sqrt(squared));
    }
    return sphere;
}

// Every face of a part shows the whole texture; the sphere comes last, once
// the positions are in.
void FinishPart(SMeshFilePart& part) {
    part.uvs.assign(std::begin(QUAD_UVS), std::end(QUAD_UVS));
    part.sphere = EnclosingSphere(part.positions);
}

SMeshFilePart MakeHull() {
    SMeshFilePart hull;
    hull.name = HULL_NAME;
    hull.positions = BoxPositions(HULL_LOW, HULL_HIGH);
    for (int axis = 0; axis < AXES; ++axis) {
        for (bool highSide : {false, true}) {
            const SBoxFace face = BoxFace(axis, highSide);
            hull.normals.push_back(face.normal);
            AddQuad(hull, face.positions, static_cast<int32_t>(hull.normals.size() - 1));
        }
    }
    FinishPart(hull);
    return hull;
}

// The back face of a box flat in x, so that it faces away from the hull;
// only its four positions are kept.
SMeshFilePart MakePropeller(float hubY) {
    SMeshFilePart propeller;
    propeller.name = PROPELLER_NAME;
    const std::vector<CVec3> flat =
        BoxPositions({PROPELLER_X, hubY - PROPELLER_HALF_SIDE, PROPELLER_HUB_Z - PROPELLER_HALF_SIDE},
                     {PROPELLER_X, hubY + PROPELLER_HALF_SIDE, PROPELLER_HUB_Z + PROPELLER_HALF_SIDE});
    const SBoxFace back = BoxFace(X_AXIS, false);
    for (int32_t number : back.positions)
        propeller.positions.push_back(flat[number]);
    propeller.normals.push_back(back.normal);
    AddQuad(propeller, {0, 1, 2, 3}, 0);
    FinishPart(propeller);
    return propeller;
}

}  // namespace

SMeshFile MakeSampleMesh() {
    SMeshFile mesh;
    mesh.parts.push_back(MakeHull());
    for (float hubY : PROPELLER_HUB_Y)
        mesh.parts.push_back(MakePropeller(hubY));
    SBounds bounds = BoundsOf(mesh.parts.front().positions);
    for (const SMeshFilePart& part : mesh.parts)
        Enclose(bounds, part.positions);
    mesh.box = {Centre(bounds), HalfSize(bounds)};
    return mesh;
}
