/*
 * Turns an animation's keys, queued moves and attached effectors into one matrix per bone. SetData
 * mirrors the shared data as a tree of nodes and then indexes it by bone number; a computation
 * fixes one key step from the local time and recurses from the root, pushing a bone's matrix,
 * storing the stack top and visiting the children before popping. Parents reach their children
 * only through the stack, so pushes and pops must balance. The index holds plain pointers into the
 * tree and has to be rebuilt whenever the tree is replaced.
 */
#include "anim/mesh/MeshSkeleton.h"

#include <algorithm>

#include "anim/maths/Transforms.h"
#include "anim/mesh/BoneMoves.h"

namespace {

constexpr double KEY_MILLISECONDS = 1000.0 / ANIMATION_KEYS_PER_SECOND;

// The key before the local time and the fraction of the way to the next;
// the same for every bone of one computation.
struct SKeyStep {
    int64_t frame;
    float fraction;
};

// If a key lasted 40 ms, a local time of 100 would give 100 / 40 = 2.5: frame 2 and fraction (100
// - 80) / 40 = 0.5.
SKeyStep KeyStepAt(uint32_t localTime) {
    const auto frame = static_cast<int64_t>(localTime / KEY_MILLISECONDS);
    const auto fraction =
        static_cast<float>((localTime - static_cast<double>(frame) * KEY_MILLISECONDS) / KEY_MILLISECONDS);
    return {frame, fraction};
}

// The bone's pose from its row of keys: between two keys by the fraction,
// the last key held after the end. False when the table has no keys for the
// bone's track.
bool PushKeys(CMatrixStack& stack, const CKeyTable& keys, int32_t track, SKeyStep step) {
    const int steps = keys.GetSizeX();
    if (steps <= 0 || track < 0 || track >= keys.GetSizeY())
        return false;
    // Blending needs a following key: with 10 steps, frame 8 still blends keys 8 and 9, while
    // frame 9 and later hold key 9. Comparing in 64 bits first keeps the casts to int in range.
    if (step.frame < steps - 1) {
        const SAnimationKey& from = keys(static_cast<int>(step.frame), track);
        const SAnimationKey& to = keys(static_cast<int>(step.frame) + 1, track);
        stack.Push(NAnimMaths::RotationMatrix(NAnimMaths::Slerp(from.rotation, to.rotation, step.fraction),
                                              NAnimMaths::Lerp(from.position, to.position, step.fraction)));
    } else {
        const SAnimationKey& last = keys(steps - 1, track);
        stack.Push(NAnimMaths::RotationMatrix(last.rotation, last.position));
    }
    return true;
}

// Every node of the tree in depth-first order, parents first.
template <class Visit>
void WalkNodes(SBoneNode& node, Visit visit) {
    // The visitor is copied into each recursive call, so whatever it gathers must be held by
    // reference, as in RebuildIndex.
    visit(node);
    for (SBoneNode& child : node.children)
        WalkNodes(child, visit);
}

}  // namespace

struct CMeshSkeleton::SBoneWalk {
    const SBonePose& pose;
    CMatrixStack& boneStack;
    SKeyStep keyStep;
};

void CMeshSkeleton::SetData(SMeshSkeletonData* data) {
    pData = data;
    // BuildNode reads the bones through pData, so that is set first. Null data leaves a childless
    // root for bone 0 and an empty index.
    BuildNode(oRoot, data != nullptr ? data->GetRootBone() : 0, 1);
    RebuildIndex(data != nullptr ? data->GetBones().size() : 0);
}

SBoneNode* CMeshSkeleton::FindNode(int32_t bone) const {
    return bone >= 0 && static_cast<size_t>(bone) < vNodeIndex.size() ? vNodeIndex[static_cast<size_t>(bone)]
                                                                      : nullptr;
}

void CMeshSkeleton::CalcMatrices(const SBonePose& pose, CMatrixStack& boneStack, std::span<CMatrix4> output) {
    CalcSubtree(oRoot, {pose, boneStack, KeyStepAt(pose.localTime)}, output);
}

void CMeshSkeleton::CalcRootMatrix(const SBonePose& pose, CMatrixStack& boneStack, CMatrix4& output) {
    const int pushed = PushBone(oRoot, {pose, boneStack, KeyStepAt(pose.localTime)});
    // Nothing was pushed when the data lacks the root bone; the output then keeps what the caller
    // had in it.
    if (pushed < 0)
        return;
    output = boneStack.GetTopMatrix();
    boneStack.Pop(pushed);
}

void CMeshSkeleton::ClearContents() {
    pData.Reset();
    oRoot = SBoneNode();
    // Swapping with an empty vector gives back the storage too, where clear() would keep the
    // capacity.
    std::vector<SBoneNode*>().swap(vNodeIndex);
}

void CMeshSkeleton::BuildNode(SBoneNode& node, int32_t bone, int depth) const {
    node = SBoneNode();
    node.bone = bone;
    if (!pData || bone < 0 || static_cast<size_t>(bone) >= pData->GetBones().size())
        return;
    const SSkeletonBone& stored = pData->GetBones()[static_cast<size_t>(bone)];
    node.kind = stored.controlKind;
    // Loaded data keeps within the limit; the guard bounds the recursion.
    if (depth >= MAX_BONE_CHAIN)
        return;
    // Sized once before the recursion, so that no child moves while its own subtree is being
    // filled.
    node.children.resize(stored.children.size());
    for (size_t i = 0; i < stored.children.size(); ++i)
        BuildNode(node.children[i], stored.children[i], depth + 1);
}

void CMeshSkeleton::RebuildIndex(size_t size) {
    vNodeIndex.assign(size, nullptr);
    WalkNodes(oRoot, [&](SBoneNode& node) {
        // A bone met twice keeps its first node; a number outside the index gets no entry, and
        // FindNode answers null for it.
        if (node.bone >= 0 && static_cast<size_t>(node.bone) < size &&
            vNodeIndex[static_cast<size_t>(node.bone)] == nullptr)
            vNodeIndex[static_cast<size_t>(node.bone)] = &node;
    });
}

void CMeshSkeleton::CalcSubtree(SBoneNode& node, const SBoneWalk& walk, std::span<CMatrix4> output) {
    const int pushed = PushBone(node, walk);
    if (pushed < 0)
        return;
    if (static_cast<size_t>(node.bone) < output.size())
        output[static_cast<size_t>(node.bone)] = walk.boneStack.GetTopMatrix();
    // The children are computed while this bone's matrix is still on the stack, as theirs are
    // composed onto it; the pop has to wait for the last of them.
    for (SBoneNode& child : node.children)
        CalcSubtree(child, walk, output);
    walk.boneStack.Pop(pushed);
    // The maximum keeps the last time from running backwards when an earlier time is asked for.
    node.lastTime = std::max(node.lastTime, walk.pose.currentTime);
}

int CMeshSkeleton::PushBone(SBoneNode& node, const SBoneWalk& walk) {
    if (!pData || node.bone < 0 || static_cast<size_t>(node.bone) >= pData->GetBones().size())
        return -1;
    const SBonePose& pose = walk.pose;
    CMatrixStack& boneStack = walk.boneStack;
    const auto index = static_cast<size_t>(node.bone);
    const SSkeletonBone& bone = pData->GetBones()[index];
    const CEffectorList* effectors =
        index < pose.effectors.size() && !pose.effectors[index].empty() ? &pose.effectors[index] : nullptr;
    // A bone with effectors composes its own transforms on the effector
    // stack, so that it takes one level of the bone stack however many
    // there are.
    CMatrixStack& own = effectors != nullptr ? GetEffectorStack() : boneStack;
    // The stack may already hold the ancestors' levels, so only those above this mark are counted
    // or popped as the bone's own.
    const int32_t ownBase = own.GetTop();

    if (pose.keys == nullptr || !PushKeys(own, *pose.keys, bone.trackIndex, walk.keyStep))
        own.Push(bone.restMatrix);
    if (!node.moves.empty())
        AdvanceMoves(node, pose.currentTime);
    if (node.value != 0.0f) {
        if (node.kind == BONE_CONTROL_TURNS) {
            own.Push(NAnimMaths::RotationMatrix(NAnimMaths::AxisAngle(bone.controlAxis, node.value)));
        } else {
            // Every kind other than turning shifts along the axis: value 2 on axis (0, 0, 1) moves
            // the bone by (0, 0, 2).
            const CVec3& axis = bone.controlAxis;
            own.PushTranslation({node.value * axis.x, node.value * axis.y, node.value * axis.z});
        }
    }
    if (effectors == nullptr)
        return own.GetTop() - ownBase;

    for (const SEffectorEntry& entry : *effectors) {
        const CMatrix4* matrix = entry.effector ? entry.effector->GetMatrix() : nullptr;
        if (matrix != nullptr)
            own.PushFullProduct(*matrix);
    }
    // The product is taken from the effector stack before that is emptied. A refused push reports
    // 0 levels, so the caller pops nothing.
    const int pushed = boneStack.PushFullProduct(own.GetTopMatrix()) ? 1 : 0;
    own.Pop(own.GetTop() - ownBase);
    return pushed;
}
