// A skinned mesh's bone matrices for one frame: a mesh animation of 64 bones
// playing a key-framed animation, 16 of its bones turning or sliding on
// moves that keep running and one levelled by an effector, beside a plain
// loop doing the same arithmetic with the module's own maths on flat arrays
// in the same parent order. Both lines count bone matrices per second; their
// ratio is what walking the skeleton (its node tree, the two matrix stacks,
// the effector lists, the move queues) costs over the sums themselves.
//
// The skeleton and the key table are written as files into a memory storage
// made the main data storage, and loaded from there as the game loads them.
// Before timing, the mesh animation's first frame is checked against the
// plain loop's, so that both lines are known to compute the same matrices.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "anim/files/MeshAnimationData.h"
#include "anim/files/MeshSkeletonData.h"
#include "anim/maths/Transforms.h"
#include "anim/mesh/MatrixEffectorLeveling.h"
#include "anim/mesh/MeshAnimation.h"
#include "anim/mesh/MeshSkeleton.h"
#include "bench/RatioReporter.h"
#include "fuzz/MainMemoryStorage.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

// The tree: a root (bone 0) with nine branches, each a chain of seven bones
// hanging from the root, so that every chain is eight bones deep. Bone
// 1 + 7 * branch + link is the link-th bone of its branch, and every bone is
// animated by the track of its own index.
constexpr int BRANCHES = 9;
constexpr int LINKS = 7;
constexpr int BONES = 1 + BRANCHES * LINKS;
static_assert(BONES == 64);
constexpr int KEYS = 32;
constexpr double KEY_MILLISECONDS = 1000.0 / ANIMATION_KEYS_PER_SECOND;

// Links 2 and 5 of the first eight branches move: on even branches they
// turn, on odd ones they slide. The last branch carries the effector.
constexpr int MOVING_LINKS[] = {2, 5};
constexpr int MOVING_BRANCHES = 8;
constexpr int EFFECTOR_BRANCH = 8;
constexpr int EFFECTOR_LINK = 3;
constexpr int EFFECTOR_ID = 1;

// Every move runs from 0 to an hour on, far past any time of a frame.
constexpr uint32_t MOVE_END = 3600 * 1000;
constexpr float TURN_TARGET = 2.5f;
constexpr float SLIDE_TARGET = 40.0f;

// Frame times walk through the animation in steps that are no multiple of a
// key's 62.5 ms, wrapping inside a window that stays between the first and
// the last key: every bone blends two keys, and every move is halfway.
constexpr uint32_t FIRST_TIME = 100;
constexpr uint32_t TIME_WINDOW = 1800;
constexpr uint32_t TIME_STEP = 7;
static_assert(FIRST_TIME + TIME_WINDOW < (KEYS - 1) * KEY_MILLISECONDS);
static_assert(FIRST_TIME + TIME_WINDOW < MOVE_END);

const CVec3 GROUND_NORMAL = {0.2f, -0.3f, 0.93273791f};

enum class EMove : uint8_t { NONE, TURN, SLIDE };

int BoneOf(int branch, int link) { return 1 + branch * LINKS + link; }

int ParentOf(int bone) {
    if (bone == 0)
        return -1;
    return (bone - 1) % LINKS == 0 ? 0 : bone - 1;
}

EMove MoveOf(int bone) {
    if (bone == 0)
        return EMove::NONE;
    const int branch = (bone - 1) / LINKS;
    const int link = (bone - 1) % LINKS;
    if (branch >= MOVING_BRANCHES)
        return EMove::NONE;
    for (const int moving : MOVING_LINKS) {
        if (link == moving)
            return branch % 2 == 0 ? EMove::TURN : EMove::SLIDE;
    }
    return EMove::NONE;
}

// A unit axis of its own for each bone.
CVec3 AxisOf(int bone) {
    const float a = 0.37f * static_cast<float>(bone);
    const CVec3 axis = {std::cos(a), std::sin(a), 0.5f};
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    return {axis.x / length, axis.y / length, axis.z / length};
}

CQuat About(const CVec3& axis, float angle) { return NAnimMaths::AxisAngle(axis, angle); }

// Keys a tenth of a radian apart, so that slerp takes its full path rather
// than the linear one for close quaternions.
SAnimationKey KeyOf(int step, int track) {
    const auto s = static_cast<float>(step);
    const auto t = static_cast<float>(track);
    return {{0.1f * s + 0.01f * t, 0.5f + 0.02f * t, -0.05f * s},
            About(AxisOf(track + 7), 0.1f * s + 0.03f * t)};
}

// Row after row, a row per track.
std::vector<SAnimationKey> Keys() {
    std::vector<SAnimationKey> keys;
    for (int track = 0; track < BONES; ++track) {
        for (int step = 0; step < KEYS; ++step)
            keys.push_back(KeyOf(step, track));
    }
    return keys;
}

SSkeletonOnFile Skeleton() {
    std::vector<SBoneOnFile> bones(BONES);
    for (int bone = 0; bone < BONES; ++bone) {
        SBoneOnFile& stored = bones[static_cast<size_t>(bone)];
        stored.name = "bone" + std::to_string(bone);
        stored.trackIndex = bone;
        stored.position = CVec3{0.0f, 0.0f, 1.0f};
        stored.rotation = CQuat{0.0f, 0.0f, 0.0f, 1.0f};
        stored.children = std::vector<int32_t>();
        if (MoveOf(bone) != EMove::NONE) {
            stored.controlKind = MoveOf(bone) == EMove::TURN ? BONE_CONTROL_TURNS : 0;
            stored.controlAxis = AxisOf(bone);
        }
        const int parent = ParentOf(bone);
        if (parent >= 0)
            bones[static_cast<size_t>(parent)].children->push_back(bone);
    }
    SSkeletonOnFile skeleton;
    skeleton.bones = bones;
    skeleton.rootBone = 0;
    return skeleton;
}

CMatrix4 Placement() {
    return NAnimMaths::RotationMatrix(About({0.0f, 1.0f, 0.0f}, 0.7f), {10.0f, 0.0f, -3.0f});
}

uint32_t FrameTime(int64_t frame) {
    return FIRST_TIME + static_cast<uint32_t>(frame * TIME_STEP % TIME_WINDOW);
}

// The mesh animation as the game sets one up.
struct SScene {
    CRefPtr<CMeshSkeleton> skeleton;
    CRefPtr<CMeshAnimation> animation;
    CRefPtr<CMatrixEffectorLeveling> effector;
};

// The files are loaded from a memory storage that is the main data storage
// only while they load; false when one of them did not load.
bool MakeScene(SScene& scene) {
    SMainMemoryStorage storage;
    const Bytes skeletonFile = SkeletonFileBytes({Skeleton()});
    SKeyTableOnFile table;
    table.sizeX = KEYS;
    table.sizeY = BONES;
    table.keys = Keys();
    const Bytes animationFile = MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>{{"walk", table}});
    if (!storage.Store("bench-skeleton", skeletonFile.data(), skeletonFile.size()) ||
        !storage.Store("bench-animations", animationFile.data(), animationFile.size()))
        return false;
    CRefPtr<SMeshSkeletonData> data = new SMeshSkeletonData;
    data->SetSharedResourceName("bench-skeleton");
    CRefPtr<SMeshAnimationData> keys = new SMeshAnimationData;
    keys->SetSharedResourceName("bench-animations");
    if (!data->Load(1) || !keys->Load(1) || data->GetBones().size() != BONES)
        return false;

    scene.skeleton = new CMeshSkeleton;
    scene.skeleton->SetData(data);
    scene.animation = new CMeshAnimation;
    scene.animation->Bind(scene.skeleton, keys);
    if (!scene.animation->SetAnimation(0))
        return false;
    scene.animation->Start(0);
    for (int bone = 0; bone < BONES; ++bone) {
        if (MoveOf(bone) != EMove::NONE)
            scene.animation->MoveBone(bone, 0, 0, MOVE_END,
                                      MoveOf(bone) == EMove::TURN ? TURN_TARGET : SLIDE_TARGET);
    }
    scene.effector = new CMatrixEffectorLeveling;
    scene.effector->SetNormal(GROUND_NORMAL, 0);
    scene.animation->AddEffector(scene.effector, EFFECTOR_ID, BoneOf(EFFECTOR_BRANCH, EFFECTOR_LINK));
    return true;
}

// The same skeleton on flat arrays indexed by bone.
struct SPlainSkeleton {
    // Parents before their children.
    std::vector<int> order;
    std::vector<int> parents;
    // KEYS per bone, bone after bone.
    std::vector<SAnimationKey> keys;
    std::vector<EMove> moves;
    std::vector<CVec3> axes;
    // Value units per millisecond from time 0.
    std::vector<float> rates;
    int effectorBone = -1;
    float angleX = 0.0f;
    float angleY = 0.0f;
};

// The angle that turns the Z axis onto (side, up) in their plane, signed as
// the levelling effector signs it.
float TiltAngle(float side, float up) { return std::acos(up / std::sqrt(side * side + up * up)); }

SPlainSkeleton PlainSkeleton() {
    SPlainSkeleton plain;
    plain.order.push_back(0);
    for (int branch = 0; branch < BRANCHES; ++branch) {
        for (int link = 0; link < LINKS; ++link)
            plain.order.push_back(BoneOf(branch, link));
    }
    plain.keys = Keys();
    for (int bone = 0; bone < BONES; ++bone) {
        plain.parents.push_back(ParentOf(bone));
        plain.moves.push_back(MoveOf(bone));
        plain.axes.push_back(AxisOf(bone));
        const float target = MoveOf(bone) == EMove::TURN ? TURN_TARGET : SLIDE_TARGET;
        plain.rates.push_back(MoveOf(bone) == EMove::NONE ? 0.0f : target / static_cast<float>(MOVE_END));
    }
    plain.effectorBone = BoneOf(EFFECTOR_BRANCH, EFFECTOR_LINK);
    plain.angleX = -TiltAngle(GROUND_NORMAL.y, GROUND_NORMAL.z) * NAnimMaths::Sign(GROUND_NORMAL.y);
    plain.angleY = TiltAngle(GROUND_NORMAL.x, GROUND_NORMAL.z) * NAnimMaths::Sign(GROUND_NORMAL.x);
    return plain;
}

// One frame's matrices by the arithmetic alone: the key pair and the
// fraction are the same for every bone, and so is the levelling turn, so
// each is worked out once.
void PlainFrame(const SPlainSkeleton& plain, uint32_t time, const CMatrix4& root, CMatrix4* output) {
    const auto frame = static_cast<int>(time / KEY_MILLISECONDS);
    const auto fraction = static_cast<float>((time - frame * KEY_MILLISECONDS) / KEY_MILLISECONDS);

    const float halfX = plain.angleX / 2.0f;
    const float halfY = plain.angleY / 2.0f;
    const CQuat aboutX = {std::sin(halfX), 0.0f, 0.0f, std::cos(halfX)};
    const CQuat aboutY = {0.0f, std::sin(halfY), 0.0f, std::cos(halfY)};
    const CMatrix4 levelling = NAnimMaths::RotationMatrix(NAnimMaths::Multiply(aboutY, aboutX));

    for (const int bone : plain.order) {
        const auto index = static_cast<size_t>(bone);
        const SAnimationKey& from = plain.keys[index * KEYS + static_cast<size_t>(frame)];
        const SAnimationKey& to = (&from)[1];
        const CMatrix4 local =
            NAnimMaths::RotationMatrix(NAnimMaths::Slerp(from.rotation, to.rotation, fraction),
                                       NAnimMaths::Lerp(from.position, to.position, fraction));
        const int parent = plain.parents[index];
        const CMatrix4& above = parent < 0 ? root : output[parent];
        if (bone == plain.effectorBone) {
            output[bone] = NAnimMaths::Multiply(above, NAnimMaths::Multiply(local, levelling));
            continue;
        }
        CMatrix4 world = NAnimMaths::MultiplyAffine(above, local);
        const float value = plain.rates[index] * static_cast<float>(time);
        const CVec3& axis = plain.axes[index];
        switch (plain.moves[index]) {
            case EMove::TURN:
                world = NAnimMaths::MultiplyAffine(
                    world, NAnimMaths::RotationMatrix(NAnimMaths::AxisAngle(axis, value)));
                break;
            case EMove::SLIDE:
                world = NAnimMaths::TranslateRight(world, {value * axis.x, value * axis.y, value * axis.z});
                break;
            case EMove::NONE:
                break;
        }
        output[bone] = world;
    }
}

// Both computations agree at the first frame, where the moves' values are
// still the same product of rate and time on both sides.
bool SameFirstFrame(SScene& scene, const SPlainSkeleton& plain, const CMatrix4& root) {
    const uint32_t time = FrameTime(0);
    scene.animation->Update(time);
    const CMatrix4* ours = scene.animation->CalcMatrices(root);
    std::vector<CMatrix4> expected(BONES);
    PlainFrame(plain, time, root, expected.data());
    if (ours == nullptr || scene.animation->GetNumMatrices() != BONES)
        return false;
    for (int bone = 0; bone < BONES; ++bone) {
        for (int entry = 0; entry < 16; ++entry) {
            const float a = ours[bone].m[entry];
            const float b = expected[static_cast<size_t>(bone)].m[entry];
            if (!(std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(b))))
                return false;
        }
    }
    return true;
}

void CountBoneMatrices(benchmark::State& state) {
    state.counters["bone_matrices"] =
        benchmark::Counter(static_cast<double>(state.iterations() * BONES), benchmark::Counter::kIsRate);
}

void BM_BoneMatrices_MeshAnimation(benchmark::State& state) {
    SScene scene;
    if (!MakeScene(scene)) {
        state.SkipWithError("the skeleton or the key table did not load");
        return;
    }
    const CMatrix4 root = Placement();
    if (!SameFirstFrame(scene, PlainSkeleton(), root)) {
        state.SkipWithError("the mesh animation and the plain loop disagree");
        return;
    }
    int64_t frame = 1;
    for (auto _ : state) {
        scene.animation->Update(FrameTime(frame++));
        benchmark::DoNotOptimize(scene.animation->CalcMatrices(root));
        benchmark::ClobberMemory();
    }
    CountBoneMatrices(state);
}
BENCHMARK(BM_BoneMatrices_MeshAnimation);

void BM_BoneMatrices_PlainLoop(benchmark::State& state) {
    const SPlainSkeleton plain = PlainSkeleton();
    const CMatrix4 root = Placement();
    std::vector<CMatrix4> output(BONES);
    int64_t frame = 1;
    for (auto _ : state) {
        PlainFrame(plain, FrameTime(frame++), root, output.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    CountBoneMatrices(state);
}
BENCHMARK(BM_BoneMatrices_PlainLoop);

constexpr SBenchRatio RATIOS[] = {
    {"bone matrices per second, share of the plain loop's", "BM_BoneMatrices_MeshAnimation",
     "BM_BoneMatrices_PlainLoop", ERatioOf::SHARE, "bone_matrices"},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
