/*
 * Computes a mesh's bone matrices and manages the moves and effectors that alter them.
 * CalcMatrices and CalcRootMatrix both go through Compute, which looks up the keys, fits the
 * per-bone arrays, updates the effectors and then hands the skeleton a pose holding times, keys
 * and effector lists. Matrices and effector lists are indexed by bone number, so both must match
 * the skeleton data before the skeleton is run. Moves are not kept here but in the skeleton's
 * nodes, which MoveBone and StopBones edit directly.
 */
#include "anim/mesh/MeshAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "anim/maths/Transforms.h"
#include "anim/mesh/BoneMoves.h"

namespace {

// Local times beyond a signed 32-bit count; the skeleton, reading it
// unsigned, finds it past the end of every animation.
constexpr int32_t LOCAL_TIME_OUT_OF_RANGE = std::numeric_limits<int32_t>::min();

// The animation time `elapsed` milliseconds after the start at the speed,
// rounded to the nearest whole millisecond.
uint32_t LocalTime(uint32_t elapsed, float speed) {
    // 1000 ms at speed 1.5 give 1500. In the default rounding mode a tie goes to the even number,
    // so 2.5 becomes 2.
    const float scaled = static_cast<float>(elapsed) * speed;
    const float rounded = std::nearbyint(scaled);
    // Written so that a NaN falls outside too.
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f))
        return static_cast<uint32_t>(LOCAL_TIME_OUT_OF_RANGE);
    // The cast goes through the signed type because converting a negative float straight to
    // unsigned is undefined; -1500 becomes 4294965796.
    return static_cast<uint32_t>(static_cast<int32_t>(rounded));
}

// Advancing comes first because TruncateMoves cuts the running move from the node's current value.
void Reposition(SBoneNode& node, uint32_t time) {
    AdvanceMoves(node, time);
    TruncateMoves(node, time);
}

}  // namespace

void CMeshAnimation::Bind(CMeshSkeleton* skeleton, SMeshAnimationData* data) {
    pSkeleton = skeleton;
    pData = data;
    // Fitting at once gives each bone its effector list, so effectors can be attached before the
    // first computation.
    FitBones();
}

bool CMeshAnimation::SetAnimation(int animation) {
    if (animation != nAnimation) {
        nAnimation = animation;
        if (FindKeys(animation) != nullptr) {
            fSpeed = 1.0f;
            return true;
        }
        // With no key tables bound the requested index is kept, to be looked up once there are
        // some; with tables that lack it, nothing stays selected.
        if (pData && animation != -1)
            nAnimation = -1;
        return false;
    }
    if (!pData || animation == -1)
        return false;
    return ResolveKeys() != nullptr;
}

// The pointer leads into the animation's own array, so a later change in the number of bones can
// invalidate it. Without a skeleton the array is emptied and the result is null.
const CMatrix4* CMeshAnimation::CalcMatrices(const CMatrix4& root) {
    Compute(root, nullptr);
    return GetMatrices();
}

void CMeshAnimation::CalcRootMatrix(const CMatrix4& root, CMatrix4& output) { Compute(root, &output); }

void CMeshAnimation::MoveBone(int bone, uint32_t now, uint32_t start, uint32_t end, float target) {
    SBoneNode* node = bone != MESH_BONE_ALL && pSkeleton ? pSkeleton->FindNode(bone) : nullptr;
    if (node == nullptr)
        return;
    // Going no further than `now` keeps the bone from running ahead to a start that still lies in
    // the future.
    AdvanceMoves(*node, std::min(now, start));
    TruncateMoves(*node, start);
    // The rate stays 0 while another move is ahead; AdvanceMoves sets it when this one reaches the
    // head, since only then is the value it starts from known.
    node->moves.push_back({start, end, target, 0.0f});
    if (node->moves.size() == 1)
        CalcMoveRate(*node, node->moves.front());
}

void CMeshAnimation::StopBones(uint32_t time, int bone) {
    if (!pSkeleton)
        return;
    if (bone == MESH_BONE_ALL) {
        pSkeleton->ForEachIndexedNode([time](SBoneNode& node) { Reposition(node, time); });
    } else if (SBoneNode* node = pSkeleton->FindNode(bone)) {
        Reposition(*node, time);
    }
}

void CMeshAnimation::AddEffector(IMatrixEffector* effector, int identifier, int bone) {
    if (effector == nullptr)
        return;
    // Removing first keeps an identifier unique on its bone. The new entry goes to the end, so a
    // replacement is applied after the effectors already there.
    RemoveEffector(identifier, bone);
    if (bone == MESH_BONE_ROOT)
        bone = RootBone();
    if (CEffectorList* list = EffectorsOf(bone))
        list->push_back({effector, identifier});
}

void CMeshAnimation::RemoveEffector(int identifier, int bone) {
    if (bone == MESH_BONE_ALL) {
        for (CEffectorList& list : vEffectors)
            list.clear();
        return;
    }
    if (bone == MESH_BONE_ROOT)
        bone = RootBone();
    // Anonymous entries cannot be told apart, so they are not removed one by one; they go when all
    // lists are cleared or when their Update answers false.
    CEffectorList* list = identifier != EFFECTOR_ANONYMOUS ? EffectorsOf(bone) : nullptr;
    if (list == nullptr)
        return;
    const auto found = std::find_if(list->begin(), list->end(), [identifier](const SEffectorEntry& entry) {
        return entry.identifier == identifier;
    });
    if (found != list->end())
        list->erase(found);
}

IMatrixEffector* CMeshAnimation::GetEffector(int identifier, int bone) {
    if (bone == MESH_BONE_ROOT)
        bone = RootBone();
    const CEffectorList* list = EffectorsOf(bone);
    if (list == nullptr)
        return nullptr;
    // The first match wins, so asking for the anonymous identifier gives the earliest such
    // effector in the list.
    for (const SEffectorEntry& entry : *list) {
        if (entry.identifier == identifier)
            return entry.effector;
    }
    return nullptr;
}

void CMeshAnimation::GetBoneNames(std::span<const char*> names) {
    const SMeshSkeletonData* data = SkeletonData();
    if (data == nullptr)
        return;
    // The names point into the skeleton data and live no longer than its strings. Slots beyond the
    // last bone are not written.
    const std::vector<SSkeletonBone>& bones = data->GetBones();
    for (size_t i = 0; i < bones.size() && i < names.size(); ++i)
        names[i] = bones[i].name.c_str();
}

int CMeshAnimation::GetNumListedBones() {
    const SMeshSkeletonData* data = SkeletonData();
    return data != nullptr ? static_cast<int>(data->GetListedBones().size()) : 0;
}

const int* CMeshAnimation::GetListedBones() {
    const SMeshSkeletonData* data = SkeletonData();
    return data != nullptr ? data->GetListedBones().data() : nullptr;
}

void CMeshAnimation::GetListedBoneNames(std::span<const char*> names) {
    const SMeshSkeletonData* data = SkeletonData();
    if (data == nullptr)
        return;
    const std::vector<SSkeletonBone>& bones = data->GetBones();
    const std::vector<int32_t>& listed = data->GetListedBones();
    for (size_t i = 0; i < listed.size() && i < names.size(); ++i) {
        // A negative index becomes a huge unsigned one, so the single comparison below rejects it
        // too. The slot is filled even then, which keeps names in step with GetListedBones.
        const auto bone = static_cast<size_t>(listed[i]);
        names[i] = bone < bones.size() ? bones[bone].name.c_str() : "";
    }
}

void CMeshAnimation::ClearContents() {
    pData.Reset();
    nAnimation = -1;
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<CMatrix4>().swap(vMatrices);
    nStartTime = 0;
    fSpeed = 1.0f;
    std::vector<CEffectorList>().swap(vEffectors);
    pSkeleton.Reset();
}

const CKeyTable* CMeshAnimation::FindKeys(int animation) const {
    if (!pData || animation == -1)
        return nullptr;
    const std::vector<CKeyTable>& tables = pData->GetKeyTables();
    // The cast turns a negative index into one beyond the tables, so one comparison covers both
    // ends.
    return static_cast<unsigned int>(animation) < tables.size() ? &tables[static_cast<size_t>(animation)]
                                                                : nullptr;
}

const CKeyTable* CMeshAnimation::ResolveKeys() {
    const CKeyTable* keys = FindKeys(nAnimation);
    if (keys == nullptr && pData && nAnimation != -1)
        nAnimation = -1;
    return keys;
}

void CMeshAnimation::Compute(const CMatrix4& root, CMatrix4* rootOutput) {
    const CKeyTable* keys = ResolveKeys();
    FitBones();
    // Once per attachment; an effector that answers false is let go before
    // it could act.
    for (CEffectorList& list : vEffectors) {
        std::erase_if(list, [this](const SEffectorEntry& entry) {
            return !entry.effector || !entry.effector->Update(nCurrentTime);
        });
    }
    if (!pSkeleton)
        return;
    CMatrixStack& stack = GetBoneStack();
    stack.SetLevel(1, root);
    stack.SetTop(1);
    SBonePose pose;
    pose.currentTime = nCurrentTime;
    // Before the start the unsigned difference wraps: current 100 and start 200 give 4294967196,
    // which at speed 1 is out of LocalTime's range and so counts as past the end.
    pose.localTime = LocalTime(nCurrentTime - nStartTime, fSpeed);
    pose.keys = keys;
    pose.effectors = vEffectors;
    // Here the result goes only to the caller's matrix; the stored matrices are not recomputed.
    if (rootOutput != nullptr)
        pSkeleton->CalcRootMatrix(pose, stack, *rootOutput);
    else
        pSkeleton->CalcMatrices(pose, stack, vMatrices);
    stack.SetTop(0);
}

void CMeshAnimation::FitBones() {
    const SMeshSkeletonData* data = SkeletonData();
    const size_t bones = data != nullptr ? data->GetBones().size() : 0;
    // Resizing keeps the entries of remaining bones. New matrices are identity until computed, and
    // lists beyond the new count are dropped with their references.
    if (vMatrices.size() != bones)
        vMatrices.resize(bones, NAnimMaths::IDENTITY_MATRIX);
    if (vEffectors.size() != bones)
        vEffectors.resize(bones);
}

const SMeshSkeletonData* CMeshAnimation::SkeletonData() const {
    return pSkeleton ? pSkeleton->GetData() : nullptr;
}

CEffectorList* CMeshAnimation::EffectorsOf(int bone) {
    // A bone no node carries is never computed: effectors there would wait
    // for nothing.
    const bool carried = pSkeleton && pSkeleton->FindNode(bone) != nullptr;
    return carried && static_cast<size_t>(bone) < vEffectors.size() ? &vEffectors[static_cast<size_t>(bone)]
                                                                    : nullptr;
}

int CMeshAnimation::RootBone() const { return pSkeleton ? pSkeleton->GetRoot().bone : -1; }
