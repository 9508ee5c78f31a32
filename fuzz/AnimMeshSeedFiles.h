#pragma once
// Well-formed skeleton and mesh-animation contents for the seed program of
// the mesh files target, which the target also loads as the data a reload or
// a swap must replace: a tree of four bones whose root is not the first
// bone, one of them turning and one sliding, and key tables of different
// sizes beside an animation without a table and one of tracks but no steps,
// which has no keys to store.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/MeshAnimationFiles.h"

namespace NAnimMeshSeedFiles {

inline SBoneOnFile Bone(const char* name, int32_t track, CVec3 position, CQuat rotation,
                        std::vector<int32_t> children) {
    SBoneOnFile bone;
    bone.name = name;
    bone.trackIndex = track;
    bone.position = position;
    bone.rotation = rotation;
    bone.children = std::move(children);
    return bone;
}

inline SAnimationKey Key(float step, float track) { return {{step, track, -step}, {0.0f, 0.0f, 0.6f, 0.8f}}; }

// Keys for a sizeX x sizeY table, row after row, each telling its place.
inline std::vector<SAnimationKey> Keys(int sizeX, int sizeY) {
    std::vector<SAnimationKey> keys;
    for (int y = 0; y < sizeY; ++y) {
        for (int x = 0; x < sizeX; ++x)
            keys.push_back(Key(static_cast<float>(x), static_cast<float>(y)));
    }
    return keys;
}

}  // namespace NAnimMeshSeedFiles

// Bone 1 is the root, with bones 0 and 3 below it and bone 2 below bone 0.
// The 257 of the spine's control keeps the turning kind in its low byte.
inline SSkeletonOnFile SeedSkeleton() {
    using namespace NAnimMeshSeedFiles;
    SBoneOnFile spine = Bone("spine", 1, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {2});
    spine.controlKind = 257;
    spine.controlAxis = CVec3{0.0f, 0.0f, 1.0f};
    SBoneOnFile tail = Bone("tail", 3, {0.0f, -0.5f, 0.0f}, {0.0f, 0.6f, 0.0f, 0.8f}, {});
    tail.controlKind = 2;
    tail.controlAxis = CVec3{0.0f, -1.0f, 0.0f};
    SSkeletonOnFile skeleton;
    skeleton.bones = {spine, Bone("root", 0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0, 3}),
                      Bone("head", 2, {0.0f, 0.25f, 0.75f}, {0.6f, 0.0f, 0.0f, 0.8f}, {}), tail};
    skeleton.rootBone = 1;
    skeleton.listedBones = std::vector<int32_t>{2, 0};
    return skeleton;
}

// 3 x 2 and 1 x 4 tables, an animation without a table, and a 0 x 2 table
// without a keys chunk.
inline std::vector<SMeshAnimationOnFile> SeedMeshAnimations() {
    using namespace NAnimMeshSeedFiles;
    SKeyTableOnFile withoutKeys{0, 2, {}};
    withoutKeys.keysChunk = false;
    return {{"walk", SKeyTableOnFile{3, 2, Keys(3, 2)}},
            {"wave", SKeyTableOnFile{1, 4, Keys(1, 4)}},
            {"pose", std::nullopt},
            {"rest", withoutKeys}};
}
