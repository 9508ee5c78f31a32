/*
 * Loads a skeleton file into bones ready for use and refuses one whose links from the root do not
 * form a tree. The file is first read into plain records, which are checked as a whole and only
 * then converted. The members are replaced last, so a failed load leaves the earlier skeleton in
 * place.
 */
#include "anim/files/MeshSkeletonData.h"

#include <algorithm>
#include <utility>

#include "anim/maths/Transforms.h"
#include "base/ChunkArrays.h"
#include "base/SavedStrings.h"

namespace {

constexpr ChunkID CHUNK_SKELETON = 1;
// Inside the skeleton.
constexpr ChunkID CHUNK_BONES = 1;
constexpr ChunkID CHUNK_ROOT_BONE = 2;
constexpr ChunkID CHUNK_LISTED_BONES = 3;
// Inside a bone.
constexpr ChunkID CHUNK_BONE_NAME = 1;
constexpr ChunkID CHUNK_BONE_TRACK = 2;
constexpr ChunkID CHUNK_BONE_POSITION = 10;
constexpr ChunkID CHUNK_BONE_ROTATION = 11;
constexpr ChunkID CHUNK_BONE_CONTROL = 12;
constexpr ChunkID CHUNK_BONE_CHILDREN = 20;
// Inside a bone's control; chunks 1 and 2 are not used.
constexpr ChunkID CHUNK_CONTROL_KIND = 3;
constexpr ChunkID CHUNK_CONTROL_AXIS = 4;

// A bone as the file stores it.
struct SFileBone {
    std::string name;
    int32_t trackIndex = 0;
    CVec3 position = {};
    CQuat rotation = {};
    uint32_t controlKind = 0;
    CVec3 controlAxis = {};
    std::vector<int32_t> children;
};

struct SFileSkeleton {
    std::vector<SFileBone> bones;
    // Stays 0 when the file has no such chunk, which makes the first bone the root.
    int32_t rootBone = 0;
    std::vector<int32_t> listedBones;
};

bool ReadBone(IStructureSaver* saver, SFileBone& bone) {
    SerializeStringChunk(saver, CHUNK_BONE_NAME, bone.name);
    saver->DataChunk(CHUNK_BONE_TRACK, &bone.trackIndex, sizeof(bone.trackIndex));
    saver->DataChunk(CHUNK_BONE_POSITION, &bone.position, sizeof(bone.position));
    saver->DataChunk(CHUNK_BONE_ROTATION, &bone.rotation, sizeof(bone.rotation));
    // A bone without this chunk keeps control kind 0 and a zero axis.
    if (saver->StartChunk(CHUNK_BONE_CONTROL)) {
        saver->DataChunk(CHUNK_CONTROL_KIND, &bone.controlKind, sizeof(bone.controlKind));
        saver->DataChunk(CHUNK_CONTROL_AXIS, &bone.controlAxis, sizeof(bone.controlAxis));
        saver->FinishChunk();
    }
    return ReadRecordsChunk(saver, CHUNK_BONE_CHILDREN, bone.children);
}

bool ReadSkeleton(IStructureSaver* saver, SFileSkeleton& skeleton) {
    if (saver->StartChunk(CHUNK_BONES)) {
        const bool sound = ReadChunkList(saver, skeleton.bones, ReadBone);
        saver->FinishChunk();
        if (!sound)
            return false;
    }
    saver->DataChunk(CHUNK_ROOT_BONE, &skeleton.rootBone, sizeof(skeleton.rootBone));
    return ReadRecordsChunk(saver, CHUNK_LISTED_BONES, skeleton.listedBones);
}

// With 3 bones, 0 to 2 pass while -1 and 3 fail.
bool IsBone(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Every bone named exists, also by bones the root does not reach; below the
// root every bone is reached at most once (no cycle, no bone under two
// parents), on chains of at most MAX_BONE_CHAIN bones.
bool FormsATree(const SFileSkeleton& skeleton) {
    const std::vector<SFileBone>& bones = skeleton.bones;
    const auto exists = [&](int32_t index) { return IsBone(index, bones.size()); };
    // Tested before the empty case, so a file that lists a bone but stores none is refused.
    if (!std::all_of(skeleton.listedBones.begin(), skeleton.listedBones.end(), exists))
        return false;
    // The root index is not checked here, so it may name no bone when there are none.
    if (bones.empty())
        return true;
    if (!exists(skeleton.rootBone))
        return false;
    // Checking every child up front lets the walk below index the vectors without further tests.
    for (const SFileBone& bone : bones) {
        if (!std::all_of(bone.children.begin(), bone.children.end(), exists))
            return false;
    }
    std::vector<bool> reached(bones.size(), false);
    // Bones to visit, each with its place on its chain (the root is 1).
    std::vector<std::pair<int32_t, int>> pending = {{skeleton.rootBone, 1}};
    // Marked at the start, so a link leading back to the root counts as a second visit.
    reached[static_cast<size_t>(skeleton.rootBone)] = true;
    while (!pending.empty()) {
        const auto [bone, place] = pending.back();
        pending.pop_back();
        for (const int32_t child : bones[static_cast<size_t>(bone)].children) {
            // If bone 0 has children 1 and 2, and bone 2 has child 1, visiting 0 marks both; bone
            // 2 is taken next, finds 1 already marked, and the file is refused. A bone at place
            // MAX_BONE_CHAIN is allowed but may have no child.
            if (reached[static_cast<size_t>(child)] || place >= MAX_BONE_CHAIN)
                return false;
            reached[static_cast<size_t>(child)] = true;
            pending.emplace_back(child, place + 1);
        }
    }
    // Bones the root does not reach do not cause a refusal; only their child indices were checked.
    return true;
}

// Moves the name and the children out of the stored record, which must not be read for them
// afterwards.
SSkeletonBone BuildBone(SFileBone& stored) {
    SSkeletonBone bone;
    bone.name = std::move(stored.name);
    // The rotation is taken as stored, not normalised.
    bone.restMatrix = NAnimMaths::RotationMatrix(stored.rotation, stored.position);
    bone.trackIndex = stored.trackIndex;
    bone.controlAxis = stored.controlAxis;
    // Only the low 8 bits are kept, so a stored 258 becomes 2.
    bone.controlKind = static_cast<uint8_t>(stored.controlKind & 0xFF);
    bone.children = std::move(stored.children);
    return bone;
}

}  // namespace

void SMeshSkeletonData::SwapData(ISharedResource* other) {
    auto* skeleton = dynamic_cast<SMeshSkeletonData*>(other);
    if (skeleton == nullptr || skeleton == this)
        return;
    // All three change places together, because the root and the listed bones are indices into the
    // bone vector.
    std::swap(vBones, skeleton->vBones);
    std::swap(nRootBone, skeleton->nRootBone);
    std::swap(vListedBones, skeleton->vListedBones);
}

bool SMeshSkeletonData::Load(int /*flag*/) {
    CRefPtr<IStructureSaver> saver = OpenFile("SharedResource.Mesh.Skeleton.Ext");
    if (!saver)
        return false;
    SFileSkeleton read;
    // A file without this chunk still loads and gives a skeleton with no bones, root 0 and nothing
    // listed.
    if (saver->StartChunk(CHUNK_SKELETON)) {
        const bool sound = ReadSkeleton(saver, read);
        saver->FinishChunk();
        if (!sound || !FormsATree(read))
            return false;
    }
    std::vector<SSkeletonBone> bones;
    bones.reserve(read.bones.size());
    for (SFileBone& stored : read.bones)
        bones.push_back(BuildBone(stored));
    // The new bones are complete by now and the rest is moves and a copy, so no failure can leave
    // the members half replaced.
    vBones = std::move(bones);
    nRootBone = read.rootBone;
    vListedBones = std::move(read.listedBones);
    return true;
}

void SMeshSkeletonData::ClearContents() {
    // Swapping with an empty vector gives the storage back, which clear() would keep. The root
    // index stays as it was and has no bone to name until the next load.
    std::vector<SSkeletonBone>().swap(vBones);
    std::vector<int32_t>().swap(vListedBones);
    CAnimationResource::ClearContents();
}
