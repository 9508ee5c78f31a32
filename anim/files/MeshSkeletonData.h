#pragma once
// A skeleton file in memory, shared by name through the animation manager's
// skeleton table: a tree of named bones, each with its rest transform
// relative to its parent, the key track that animates it and an axis the
// game turns or slides it about. Skeleton instances and mesh animations hold
// it by an ordinary reference. Nothing of it travels in saved games.
//
// File: chunk 1 the skeleton: chunk 1 the bones (one chunk 1 each), chunk 2
// root bone, chunk 3 listed bones (chunk 1 count, chunk 2 the indices).
// Bone: chunk 1 name, chunk 2 track index, chunk 10 rest position, chunk 11
// rest rotation, chunk 12 control (chunk 3 kind in its low byte, chunk 4
// axis), chunk 20 children (chunk 1 count, chunk 2 the indices).

#include <cstdint>
#include <string>
#include <vector>

#include "anim/files/AnimationResource.h"
#include "base/Vectors.h"

constexpr int CLASS_ID_MESH_SKELETON_DATA = 0x10020007;
// The control kind of a bone that turns about its axis; the others slide.
constexpr uint8_t BONE_CONTROL_TURNS = 1;
// Bones on one chain from the root, the root included: the caller's root
// matrix takes the bone stack's level 1, and the stack ends at level 32.
constexpr int MAX_BONE_CHAIN = 31;

struct SSkeletonBone {
    std::string name;
    // Relative to the parent bone.
    CMatrix4 restMatrix = {};
    // The row of the key tables that animates the bone.
    int32_t trackIndex = 0;
    CVec3 controlAxis = {};
    uint8_t controlKind = 0;
    std::vector<int32_t> children;
};

class SMeshSkeletonData : public CAnimationResource {
public:
    // With another skeleton: the bones, the root and the listed bones change
    // places.
    void SwapData(ISharedResource* other) override;
    // The flag is not used. False, with the skeleton as it was, when the file
    // is missing or cut short, or when its bones do not form a tree below
    // the root within the chain limit, or name bones that do not exist.
    bool Load(int flag) override;

    const std::vector<SSkeletonBone>& GetBones() const { return vBones; }
    int32_t GetRootBone() const { return nRootBone; }
    const std::vector<int32_t>& GetListedBones() const { return vListedBones; }

protected:
    // The root bone stays.
    void ClearContents() override;

private:
    std::vector<SSkeletonBone> vBones;
    int32_t nRootBone = 0;
    std::vector<int32_t> vListedBones;
};
