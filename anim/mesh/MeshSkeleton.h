#pragma once
// The per-object half of a skinned mesh's bones (class 0x10020006): a tree
// of bone nodes mirroring the shared skeleton data, each bone's control
// value and queued moves, and the computation of one matrix per bone from
// the selected animation's keys, the moves and the attached effectors,
// composed down the tree under the caller's root matrix. Owned by one mesh
// animation, which calls it directly; saved with a saved game.
//
// Saved form: chunk 2 the root node, chunk 3 the skeleton data as an object
// reference. Node: chunk 2 bone, chunk 3 kind, chunk 4 last time, chunk 5
// value, chunk 6 the moves (one chunk 1 each: chunk 2 start, chunk 3 end,
// chunk 4 target, chunk 5 rate), chunk 7 the children (one chunk 1 each, a
// node).

#include <cstdint>
#include <span>
#include <vector>

#include "anim/files/MeshAnimationData.h"
#include "anim/files/MeshSkeletonData.h"
#include "anim/maths/MatrixStack.h"
#include "anim/mesh/BoneNode.h"
#include "anim/mesh/EffectorEntry.h"
#include "base/RefCount.h"

constexpr int CLASS_ID_MESH_SKELETON = 0x10020006;

// What one computation of a skeleton's matrices works from.
struct SBonePose {
    // Milliseconds: moves run up to the current time, keys are sampled at
    // the local time of the animation.
    uint32_t currentTime = 0;
    uint32_t localTime = 0;
    // The selected animation's keys, or none for the rest pose.
    const CKeyTable* keys = nullptr;
    // Indexed by bone; bones past its end have none.
    std::span<const CEffectorList> effectors;
};

class CMeshSkeleton : public CTRefCount<IRefCount> {
public:
    // Builds the tree and the node index of the data; every bone at value 0
    // without moves.
    void SetData(SMeshSkeletonData* data);
    SMeshSkeletonData* GetData() const { return pData; }

    // The first node of the bone in depth-first order; null when none.
    SBoneNode* FindNode(int32_t bone) const;
    const SBoneNode& GetRoot() const { return oRoot; }
    // Every node the index holds, in bone order.
    template <class Visit>
    void ForEachIndexedNode(Visit visit) {
        for (SBoneNode* node : vNodeIndex) {
            if (node != nullptr)
                visit(*node);
        }
    }

    // The matrices of every bone the root reaches into `output`, by bone
    // index. The caller placed its root matrix at `boneStack`'s top; both
    // stacks are left as they were found. Bones the data lacks, and their
    // subtrees, are skipped; bones past the output's end are computed but
    // not stored.
    void CalcMatrices(const SBonePose& pose, CMatrixStack& boneStack, std::span<CMatrix4> output);
    // The root bone's matrix alone; the root's last time stays where its
    // moves left it.
    void CalcRootMatrix(const SBonePose& pose, CMatrixStack& boneStack, CMatrix4& output);

    // Reading replaces the tree only when the whole saved tree is sound.
    int Serialize(IStructureSaver* saver) override;

protected:
    void ClearContents() override;

private:
    // The root and its children down to the data's depth limit.
    void BuildNode(SBoneNode& node, int32_t bone, int depth) const;
    void RebuildIndex(size_t size);
    // What one computation carries down the tree.
    struct SBoneWalk;

    void CalcSubtree(SBoneNode& node, const SBoneWalk& walk, std::span<CMatrix4> output);
    // Pushes the bone's matrix; answers the levels pushed onto the bone
    // stack, or -1 when the data lacks the bone.
    int PushBone(SBoneNode& node, const SBoneWalk& walk);

    SBoneNode oRoot;
    std::vector<SBoneNode*> vNodeIndex;
    CRefPtr<SMeshSkeletonData> pData;
};
