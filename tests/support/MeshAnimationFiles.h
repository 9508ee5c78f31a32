#pragma once
// Skeleton and mesh-animation files written through the real structure
// saver, chunk by chunk as the makers of those files lay them out, for the
// animation tests and fuzz seeds. Every part can be left out, and counts can
// be stated apart from the data written, to make odd and damaged files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anim/files/MeshAnimationData.h"
#include "tests/support/SaverTestSupport.h"

struct SBoneOnFile {
    std::optional<std::string> name;
    std::optional<int32_t> trackIndex;
    std::optional<CVec3> position;
    std::optional<CQuat> rotation;
    // Chunk 12, written when either part is given.
    std::optional<uint32_t> controlKind;
    std::optional<CVec3> controlAxis;
    std::optional<std::vector<int32_t>> children;
    std::optional<int32_t> statedChildCount;
};

struct SSkeletonOnFile {
    // Chunk 1, with one chunk 1 per bone, when given.
    std::optional<std::vector<SBoneOnFile>> bones;
    std::optional<int32_t> rootBone;
    std::optional<std::vector<int32_t>> listedBones;
    std::optional<int32_t> statedListedCount;
};

// Chunk 1 the count (the indices' number unless stated), chunk 2 the indices
// when there are any.
inline void WriteIndexList(IStructureSaver* saver, ChunkID id, const std::vector<int32_t>& indices,
                           std::optional<int32_t> statedCount) {
    saver->StartChunk(id);
    int32_t count = statedCount.value_or(static_cast<int32_t>(indices.size()));
    saver->DataChunk(1, &count, sizeof(count));
    if (!indices.empty())
        saver->DataChunk(2, const_cast<int32_t*>(indices.data()), static_cast<int>(indices.size() * 4));
    saver->FinishChunk();
}

// Chunk `id` holding chunk 1 the length and chunk 2 the characters.
inline void WriteFileName(IStructureSaver* saver, ChunkID id, const std::string& name) {
    saver->StartChunk(id);
    auto length = static_cast<int32_t>(name.size());
    saver->DataChunk(1, &length, sizeof(length));
    saver->DataChunk(2, const_cast<char*>(name.data()), static_cast<int>(name.size()));
    saver->FinishChunk();
}

template <class T>
void WriteValue(IStructureSaver* saver, ChunkID id, const std::optional<T>& value) {
    if (!value)
        return;
    T copy = *value;
    saver->DataChunk(id, &copy, sizeof(copy));
}

inline void WriteBone(IStructureSaver* saver, const SBoneOnFile& bone) {
    if (bone.name)
        WriteFileName(saver, 1, *bone.name);
    WriteValue(saver, 2, bone.trackIndex);
    WriteValue(saver, 10, bone.position);
    WriteValue(saver, 11, bone.rotation);
    if (bone.controlKind || bone.controlAxis) {
        saver->StartChunk(12);
        WriteValue(saver, 1, std::optional<uint32_t>(0xDEAD));
        WriteValue(saver, 2, std::optional<float>(9.0f));
        WriteValue(saver, 3, bone.controlKind);
        WriteValue(saver, 4, bone.controlAxis);
        saver->FinishChunk();
    }
    if (bone.children)
        WriteIndexList(saver, 20, *bone.children, bone.statedChildCount);
}

inline void WriteSkeleton(IStructureSaver* saver, const SSkeletonOnFile& skeleton) {
    if (skeleton.bones) {
        saver->StartChunk(1);
        for (const SBoneOnFile& bone : *skeleton.bones) {
            saver->StartChunk(1);
            WriteBone(saver, bone);
            saver->FinishChunk();
        }
        saver->FinishChunk();
    }
    WriteValue(saver, 2, skeleton.rootBone);
    if (skeleton.listedBones)
        WriteIndexList(saver, 3, *skeleton.listedBones, skeleton.statedListedCount);
}

// Top-level chunk 1 for each skeleton given (files hold one).
inline Bytes SkeletonFileBytes(const std::vector<SSkeletonOnFile>& skeletons) {
    return Save([&](IStructureSaver* saver) {
        for (const SSkeletonOnFile& skeleton : skeletons) {
            saver->StartChunk(1);
            WriteSkeleton(saver, skeleton);
            saver->FinishChunk();
        }
    });
}

struct SKeyTableOnFile {
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    std::vector<SAnimationKey> keys;
    // Chunk 3, written when there are keys unless left out.
    bool keysChunk = true;
};

struct SMeshAnimationOnFile {
    std::string name;
    std::optional<SKeyTableOnFile> table;
};

inline void WriteMeshAnimations(IStructureSaver* saver, const std::vector<SMeshAnimationOnFile>& animations) {
    for (const SMeshAnimationOnFile& animation : animations) {
        saver->StartChunk(1);
        WriteFileName(saver, 1, animation.name);
        if (animation.table) {
            const SKeyTableOnFile& table = *animation.table;
            saver->StartChunk(2);
            WriteValue(saver, 1, std::optional<int32_t>(table.sizeX));
            WriteValue(saver, 2, std::optional<int32_t>(table.sizeY));
            if (table.keysChunk && !table.keys.empty())
                saver->DataChunk(3, const_cast<SAnimationKey*>(table.keys.data()),
                                 static_cast<int>(table.keys.size() * sizeof(SAnimationKey)));
            saver->FinishChunk();
        }
        // Values the files carry and the engine does not use.
        for (const ChunkID unused : {3, 4, 5})
            WriteValue(saver, unused, std::optional<int32_t>(unused * 11));
        saver->FinishChunk();
    }
}

// Top-level chunk 3 holding the animations, when given.
inline Bytes MeshAnimationFileBytes(const std::optional<std::vector<SMeshAnimationOnFile>>& animations) {
    return Save([&](IStructureSaver* saver) {
        if (!animations)
            return;
        saver->StartChunk(3);
        WriteMeshAnimations(saver, *animations);
        saver->FinishChunk();
    });
}
