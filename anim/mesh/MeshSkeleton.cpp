#include "anim/mesh/MeshSkeleton.h"

#include <algorithm>

#include "anim/maths/Transforms.h"
#include "anim/mesh/BoneMoves.h"

namespace {

constexpr double KEY_MILLISECONDS = 1000.0 / ANIMATION_KEYS_PER_SECOND;

// The bone's pose at the local time from its row of keys: between two keys
// by their fraction, the last key held after the end. False when the table
// has no keys for the bone's track.
bool SampleKeys(const CKeyTable& keys, int32_t track, uint32_t localTime, CMatrix4& pose) {
    const int steps = keys.GetSizeX();
    if (steps <= 0 || track < 0 || track >= keys.GetSizeY())
        return false;
    const auto frame = static_cast<int64_t>(localTime / KEY_MILLISECONDS);
    if (frame < steps - 1) {
        const auto fraction = static_cast<float>((localTime - static_cast<double>(frame) * KEY_MILLISECONDS) /
                                                 KEY_MILLISECONDS);
        const SAnimationKey& from = keys(static_cast<int>(frame), track);
        const SAnimationKey& to = keys(static_cast<int>(frame) + 1, track);
        pose = NAnimMaths::RotationMatrix(NAnimMaths::Slerp(from.rotation, to.rotation, fraction),
                                          NAnimMaths::Lerp(from.position, to.position, fraction));
    } else {
        const SAnimationKey& last = keys(steps - 1, track);
        pose = NAnimMaths::RotationMatrix(last.rotation, last.position);
    }
    return true;
}

// Every node of the tree in depth-first order, parents first.
template <class Visit>
void WalkNodes(SBoneNode& node, Visit visit) {
    visit(node);
    for (SBoneNode& child : node.children)
        WalkNodes(child, visit);
}

}  // namespace

void CMeshSkeleton::SetData(SMeshSkeletonData* data) {
    pData = data;
    BuildNode(oRoot, data != nullptr ? data->GetRootBone() : 0, 1);
    RebuildIndex(data != nullptr ? data->GetBones().size() : 0);
}

SBoneNode* CMeshSkeleton::FindNode(int32_t bone) const {
    return bone >= 0 && static_cast<size_t>(bone) < vNodeIndex.size() ? vNodeIndex[static_cast<size_t>(bone)]
                                                                      : nullptr;
}

void CMeshSkeleton::CalcMatrices(const SBonePose& pose, CMatrixStack& boneStack, std::span<CMatrix4> output) {
    CalcSubtree(oRoot, pose, boneStack, output);
}

void CMeshSkeleton::CalcRootMatrix(const SBonePose& pose, CMatrixStack& boneStack, CMatrix4& output) {
    const int pushed = PushBone(oRoot, pose, boneStack);
    if (pushed < 0)
        return;
    output = boneStack.GetTopMatrix();
    boneStack.Pop(pushed);
}

void CMeshSkeleton::ClearContents() {
    pData.Reset();
    oRoot = SBoneNode();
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
    node.children.resize(stored.children.size());
    for (size_t i = 0; i < stored.children.size(); ++i)
        BuildNode(node.children[i], stored.children[i], depth + 1);
}

void CMeshSkeleton::RebuildIndex(size_t size) {
    vNodeIndex.assign(size, nullptr);
    WalkNodes(oRoot, [&](SBoneNode& node) {
        if (node.bone >= 0 && static_cast<size_t>(node.bone) < size &&
            vNodeIndex[static_cast<size_t>(node.bone)] == nullptr)
            vNodeIndex[static_cast<size_t>(node.bone)] = &node;
    });
}

void CMeshSkeleton::CalcSubtree(SBoneNode& node, const SBonePose& pose, CMatrixStack& boneStack,
                                std::span<CMatrix4> output) {
    const int pushed = PushBone(node, pose, boneStack);
    if (pushed < 0)
        return;
    if (static_cast<size_t>(node.bone) < output.size())
        output[static_cast<size_t>(node.bone)] = boneStack.GetTopMatrix();
    for (SBoneNode& child : node.children)
        CalcSubtree(child, pose, boneStack, output);
    boneStack.Pop(pushed);
    node.lastTime = std::max(node.lastTime, pose.currentTime);
}

int CMeshSkeleton::PushBone(SBoneNode& node, const SBonePose& pose, CMatrixStack& boneStack) {
    if (!pData || node.bone < 0 || static_cast<size_t>(node.bone) >= pData->GetBones().size())
        return -1;
    const auto index = static_cast<size_t>(node.bone);
    const SSkeletonBone& bone = pData->GetBones()[index];
    const CEffectorList* effectors =
        index < pose.effectors.size() && !pose.effectors[index].empty() ? &pose.effectors[index] : nullptr;
    // A bone with effectors composes its own transforms on the effector
    // stack, so that it takes one level of the bone stack however many
    // there are.
    CMatrixStack& effectorStack = GetEffectorStack();
    CMatrixStack& own = effectors != nullptr ? effectorStack : boneStack;
    const int32_t ownBase = own.GetTop();

    CMatrix4 local;
    if (pose.keys == nullptr || !SampleKeys(*pose.keys, bone.trackIndex, pose.localTime, local))
        local = bone.restMatrix;
    own.Push(local);
    AdvanceMoves(node, pose.currentTime);
    if (node.value != 0.0f) {
        if (node.kind == BONE_CONTROL_TURNS) {
            own.Push(NAnimMaths::RotationMatrix(NAnimMaths::AxisAngle(bone.controlAxis, node.value)));
        } else {
            const CVec3& axis = bone.controlAxis;
            own.PushTranslation({node.value * axis.x, node.value * axis.y, node.value * axis.z});
        }
    }
    if (effectors == nullptr)
        return own.GetTop() - ownBase;

    for (const SEffectorEntry& entry : *effectors) {
        const CMatrix4* matrix = entry.effector ? entry.effector->GetMatrix() : nullptr;
        if (matrix != nullptr)
            effectorStack.PushFullProduct(*matrix);
    }
    const int pushed = boneStack.PushFullProduct(effectorStack.GetTopMatrix()) ? 1 : 0;
    effectorStack.Pop(effectorStack.GetTop() - ownBase);
    return pushed;
}
