#pragma once
// A mesh-animation file in memory, shared by name through the animation
// manager's mesh-animation table under the name of the mesh's skeleton: one
// key table per animation, a row of keys per track of the skeleton and a key
// per time step. Mesh animations hold it by an ordinary reference and keep
// an animation's index, not its table, since a reload may move the tables.
// Nothing of it travels in saved games.
//
// File: chunk 3 the animations, one chunk 1 each. Animation: chunk 1 name
// (not kept), chunk 2 the key table (chunk 1 size x, chunk 2 size y, chunk 3
// the keys row after row), chunks 3 to 5 not used.

#include <vector>

#include "anim/files/AnimationResource.h"
#include "base/Array2D.h"
#include "base/Vectors.h"

constexpr int CLASS_ID_MESH_ANIMATION_DATA = 0x10020008;
// Keys per second of animation: key k of a row holds the pose at k x 62.5 ms.
constexpr int ANIMATION_KEYS_PER_SECOND = 16;

// Stored byte for byte.
struct SAnimationKey {
    CVec3 position;
    CQuat rotation;
};
static_assert(sizeof(SAnimationKey) == 28, "a key is stored as 28 bytes");

// Size x keys per row (time steps), size y rows (tracks).
using CKeyTable = CTArray2D<SAnimationKey>;

class SMeshAnimationData : public CAnimationResource {
public:
    // With another mesh-animation data: the key tables change places.
    void SwapData(ISharedResource* other) override;
    // The flag is not used. False, with the tables as they were, when the
    // file is missing or cut short, or when a size is negative, or its keys
    // are not all in their chunk (or it has none).
    bool Load(int flag) override;

    // In file order; an animation's index is its place here.
    const std::vector<CKeyTable>& GetKeyTables() const { return vKeyTables; }

protected:
    void ClearContents() override;

private:
    std::vector<CKeyTable> vKeyTables;
};
