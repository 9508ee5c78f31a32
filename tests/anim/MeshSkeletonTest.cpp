// Skeleton instances: every bone's matrix from keys, timed moves and
// effectors under a root matrix, checked against points carried bone by bone
// without the module's matrix code; the moves' arithmetic; the saved tree.
#include "anim/mesh/MeshSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "anim/maths/Transforms.h"
#include "anim/mesh/BoneMoves.h"
#include "tests/anim/AnimFileFixture.h"
#include "tests/anim/PointTransforms.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

constexpr float TOLERANCE = 1e-4f;
const CVec3 PROBES[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3, 0.5f}};

CQuat About(const CVec3& axis, float angle) {
    const float half = angle * 0.5f;
    return {axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half)};
}

// A bone's own transform: turned by the rotation, then moved by the position.
struct STransform {
    CQuat rotation = {0, 0, 0, 1};
    CVec3 position = {};

    CVec3 operator()(const CVec3& p) const {
        const CVec3 turned = Sandwich(rotation, p);
        return {turned.x + position.x, turned.y + position.y, turned.z + position.z};
    }
};

using PointStep = std::function<CVec3(const CVec3&)>;

// The point carried from the bone out to the world: the bone's own steps
// first, then its parent's, last the root placement.
CVec3 Carry(const std::vector<PointStep>& innermostFirst, CVec3 p) {
    for (const PointStep& step : innermostFirst)
        p = step(p);
    return p;
}

void ExpectCarries(const CMatrix4& matrix, const std::vector<PointStep>& innermostFirst) {
    for (const CVec3& probe : PROBES) {
        SCOPED_TRACE(::testing::Message()
                     << "probe (" << probe.x << ", " << probe.y << ", " << probe.z << ")");
        ExpectVecNear(Apply(matrix, probe), Carry(innermostFirst, probe), TOLERANCE);
    }
}

const CVec3 X_AXIS = {1, 0, 0};
const CVec3 Y_AXIS = {0, 1, 0};
const CVec3 Z_AXIS = {0, 0, 1};

// The root placement: a quarter turn about Y, then 10 along X.
const STransform PLACEMENT = {About(Y_AXIS, 1.5707964f), {10, 0, 0}};
// Rest transforms of the bones of Tank() by bone index.
const STransform REST[] = {
    {About(X_AXIS, 0.5f), {0, 1, 0}},        // 0 Spare, under Gun
    {About(X_AXIS, 0.25f), {0, 0, 1}},       // 1 Turret, under Hull
    {About(Z_AXIS, 1.5707964f), {1, 2, 3}},  // 2 Hull, the root
    {{0, 0, 0, 1}, {2, 0, 0}},               // 3 Gun, under Hull
    {{0, 0, 0, 1}, {5, 5, 5}},               // 4 Loose, not reached
};
// Each bone's parent in Tank(); -1 for the root, -2 for none reached.
const int PARENT[] = {3, 2, -1, 2, -2};
constexpr int BONES = 5;

SBoneOnFile Bone(int index, std::vector<int32_t> children, int32_t track) {
    SBoneOnFile bone;
    bone.name = "Bone";
    bone.trackIndex = track;
    bone.rotation = REST[index].rotation;
    bone.position = REST[index].position;
    bone.children = std::move(children);
    return bone;
}

// Each bone's key track, other than its index.
const int TRACK[] = {1, 2, 3, 4, 0};

// Hull (root) over Turret and Gun, Spare under Gun, Loose unreached. Turret
// turns about Z, Gun slides along X.
SSkeletonOnFile Tank() {
    SBoneOnFile turret = Bone(1, {}, TRACK[1]);
    turret.controlKind = BONE_CONTROL_TURNS;
    turret.controlAxis = Z_AXIS;
    SBoneOnFile gun = Bone(3, {0}, TRACK[3]);
    gun.controlKind = 0;
    gun.controlAxis = CVec3{2, 0, 0};
    SSkeletonOnFile skeleton;
    skeleton.bones = {{Bone(0, {}, TRACK[0]), turret, Bone(2, {1, 3}, TRACK[2]), gun, Bone(4, {}, TRACK[4])}};
    skeleton.rootBone = 2;
    return skeleton;
}

// The bone's steps out to the world, given each bone's own steps.
std::vector<PointStep> ChainOf(int bone, const std::function<std::vector<PointStep>(int)>& own) {
    std::vector<PointStep> steps;
    for (int at = bone; at >= 0; at = PARENT[at]) {
        for (const PointStep& step : own(at))
            steps.push_back(step);
    }
    steps.push_back(PLACEMENT);
    return steps;
}

std::vector<PointStep> RestOf(int bone) { return {REST[bone]}; }

CMatrix4 Sentinel() {
    CMatrix4 matrix;
    for (float& each : matrix.m)
        each = 99.0f;
    return matrix;
}

bool IsSentinel(const CMatrix4& matrix) {
    for (float each : matrix.m) {
        if (each != 99.0f)
            return false;
    }
    return true;
}

class CFixedEffector : public CTRefCount<IMatrixEffector> {
public:
    explicit CFixedEffector(const CMatrix4& matrix) : oMatrix(matrix) {}
    bool Update(uint32_t /*time*/) override { return true; }
    void SetStartTime(uint32_t /*time*/, int /*param*/) override {}
    const CMatrix4* GetMatrix() override { return &oMatrix; }

private:
    CMatrix4 oMatrix;
};

class MeshSkeletonTest : public CAnimFileFixture {
protected:
    void SetUp() override {
        CAnimFileFixture::SetUp();
        WriteFile("tank", SkeletonFileBytes({Tank()}));
        pData = Loaded<SMeshSkeletonData>("tank");
        ASSERT_EQ(pData->GetBones().size(), static_cast<size_t>(BONES));
        pSkeleton = new CMeshSkeleton;
        pSkeleton->SetData(pData);
    }

    // Computes every bone under the placement, checking that both stacks
    // are left as they were found.
    std::vector<CMatrix4> Calc(const SBonePose& pose) {
        CMatrixStack& bones = GetBoneStack();
        EXPECT_TRUE(
            bones.PushFullProduct(NAnimMaths::RotationMatrix(PLACEMENT.rotation, PLACEMENT.position)));
        std::vector<CMatrix4> output(BONES, Sentinel());
        pSkeleton->CalcMatrices(pose, bones, output);
        EXPECT_EQ(bones.GetTop(), 1);
        EXPECT_EQ(GetEffectorStack().GetTop(), 0);
        bones.Pop(1);
        return output;
    }

    CRefPtr<SMeshSkeletonData> pData;
    CRefPtr<CMeshSkeleton> pSkeleton;
};

TEST_F(MeshSkeletonTest, WithoutKeysEveryBoneShowsItsRestPoseDownTheTree) {
    const std::vector<CMatrix4> matrices = Calc({});
    for (int bone = 0; bone < BONES; ++bone) {
        SCOPED_TRACE(bone);
        if (PARENT[bone] == -2)
            EXPECT_TRUE(IsSentinel(matrices[bone])) << "a bone the tree lacks keeps its matrix";
        else
            ExpectCarries(matrices[bone], ChainOf(bone, RestOf));
    }
    CMatrix4 root = Sentinel();
    CMatrixStack& stack = GetBoneStack();
    stack.PushFullProduct(NAnimMaths::RotationMatrix(PLACEMENT.rotation, PLACEMENT.position));
    pSkeleton->CalcRootMatrix({}, stack, root);
    EXPECT_EQ(stack.GetTop(), 1);
    stack.Pop(1);
    ExpectCarries(root, ChainOf(2, RestOf));
}

// Keys of every track: key k turns by 0.25 k about Y and stands at (k, 0, 0).
SKeyTableOnFile KeyTable(int steps, int tracks) {
    SKeyTableOnFile table{steps, tracks, {}};
    for (int track = 0; track < tracks; ++track) {
        for (int step = 0; step < steps; ++step) {
            const float k = static_cast<float>(step + track);
            table.keys.push_back({{k, 0, 0}, About(Y_AXIS, 0.25f * k)});
        }
    }
    return table;
}

STransform KeyAt(int track, float step) {
    const float k = step + static_cast<float>(track);
    return {About(Y_AXIS, 0.25f * k), {k, 0, 0}};
}

TEST_F(MeshSkeletonTest, KeysArePlayedBetweenStepsAndTheLastOneHeld) {
    struct SCase {
        const char* what;
        int steps;
        uint32_t localTime;
        float step;
    };
    const SCase cases[] = {
        {"time 0", 4, 0, 0.0f},
        {"half way to the second key", 4, 31, 0.496f},
        {"on the third key", 4, 125, 2.0f},
        {"past the last key", 4, 1000, 3.0f},
        {"just before the last key", 4, 187, 2.992f},
        {"one key per track", 1, 400, 0.0f},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile("tank.keys", MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>{
                                   {"Drive", KeyTable(each.steps, BONES)}}));
        CRefPtr<SMeshAnimationData> animation = Loaded<SMeshAnimationData>("tank.keys");
        ASSERT_EQ(animation->GetKeyTables().size(), 1u);
        SBonePose pose;
        pose.keys = &animation->GetKeyTables()[0];
        pose.localTime = each.localTime;
        const std::vector<CMatrix4> matrices = Calc(pose);
        const float step = each.step;
        ExpectCarries(matrices[0], ChainOf(0, [step](int bone) {
                          return std::vector<PointStep>{KeyAt(TRACK[bone], step)};
                      }));
    }
}

// Data the table cannot sample for a bone: that bone shows its rest pose.
TEST_F(MeshSkeletonTest, BonesTheKeysDoNotCoverShowTheirRestPose) {
    for (const auto& [steps, tracks] : {std::pair{0, BONES}, std::pair{3, 2}}) {
        SCOPED_TRACE(::testing::Message() << steps << " x " << tracks);
        WriteFile("short.keys",
                  MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>{
                      {"Short", SKeyTableOnFile{steps, tracks, KeyTable(steps, tracks).keys}}}));
        CRefPtr<SMeshAnimationData> animation = Loaded<SMeshAnimationData>("short.keys");
        SBonePose pose;
        pose.keys = &animation->GetKeyTables()[0];
        const std::vector<CMatrix4> matrices = Calc(pose);
        // Gun (track 4) and Hull (track 3) lie past two rows.
        ExpectCarries(matrices[3], ChainOf(3, RestOf));
    }
}

TEST_F(MeshSkeletonTest, MovesTurnAndSlideBonesOnTopOfTheirPose) {
    SBoneNode* turret = pSkeleton->FindNode(1);
    SBoneNode* gun = pSkeleton->FindNode(3);
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(turret->kind, BONE_CONTROL_TURNS);
    turret->value = 0.75f;
    gun->value = 1.5f;
    SBonePose pose;
    pose.currentTime = 50;
    const std::vector<CMatrix4> matrices = Calc(pose);
    const auto own = [](int bone) {
        std::vector<PointStep> steps;
        if (bone == 1)
            steps.push_back(STransform{About(Z_AXIS, 0.75f), {}});
        if (bone == 3)
            steps.push_back(STransform{{0, 0, 0, 1}, {3, 0, 0}});
        steps.push_back(REST[bone]);
        return steps;
    };
    ExpectCarries(matrices[1], ChainOf(1, own));
    ExpectCarries(matrices[0], ChainOf(0, own));
    EXPECT_EQ(turret->lastTime, 50u);
}

// A queued move runs with the computations: half way through its time the
// bone stands half way to its target.
TEST_F(MeshSkeletonTest, QueuedMovesRunWithTheComputations) {
    SBoneNode* turret = pSkeleton->FindNode(1);
    turret->moves = {{1000, 2000, 1.0f, 0.0f}};
    CalcMoveRate(*turret, turret->moves.front());
    SBonePose pose;
    pose.currentTime = 1500;
    const std::vector<CMatrix4> matrices = Calc(pose);
    EXPECT_NEAR(turret->value, 0.5f, 1e-5f);
    ExpectCarries(matrices[1], ChainOf(1, [](int bone) {
                      std::vector<PointStep> steps;
                      if (bone == 1)
                          steps.push_back(STransform{About(Z_AXIS, 0.5f), {}});
                      steps.push_back(REST[bone]);
                      return steps;
                  }));
}

// An output shorter than the tree's bones gets only the bones it holds.
TEST_F(MeshSkeletonTest, ShortOutputsHoldOnlyTheirBones) {
    CMatrixStack& stack = GetBoneStack();
    stack.PushFullProduct(NAnimMaths::IDENTITY_MATRIX);
    std::vector<CMatrix4> output(2, Sentinel());
    pSkeleton->CalcMatrices({}, stack, std::span<CMatrix4>(output.data(), 2));
    EXPECT_EQ(stack.GetTop(), 1);
    stack.Pop(1);
    EXPECT_FALSE(IsSentinel(output[0]));
    EXPECT_FALSE(IsSentinel(output[1]));
}

// Effectors apply after the pose and the move, in list order: E1 then E2
// seen from the bone's parent, so a point meets E2 first.
TEST_F(MeshSkeletonTest, EffectorsApplyInOrderAndTakeOneLevelOfTheBoneStack) {
    const CMatrix4 shift = NAnimMaths::RotationMatrix({0, 0, 0, 1}, {0, 0, 5});
    const CMatrix4 turn = NAnimMaths::RotationMatrix(About(X_AXIS, 1.0f));
    CRefPtr<IMatrixEffector> first = new CFixedEffector(shift);
    CRefPtr<IMatrixEffector> second = new CFixedEffector(turn);
    std::vector<CEffectorList> effectors(BONES);
    effectors[1] = {{first, 7}, {second, -1}};
    pSkeleton->FindNode(1)->value = 0.75f;
    SBonePose pose;
    pose.effectors = effectors;
    const std::vector<CMatrix4> matrices = Calc(pose);
    ExpectCarries(matrices[1], ChainOf(1, [](int bone) {
                      std::vector<PointStep> steps;
                      if (bone == 1) {
                          steps.push_back(STransform{About(X_AXIS, 1.0f), {}});
                          steps.push_back(STransform{{0, 0, 0, 1}, {0, 0, 5}});
                          steps.push_back(STransform{About(Z_AXIS, 0.75f), {}});
                      }
                      steps.push_back(REST[bone]);
                      return steps;
                  }));
}

// Thirty-one bones in a chain, each turned and with an effector: one bone
// stack level each, so the whole chain fits between the root's level and
// the last.
TEST_F(MeshSkeletonTest, AFullChainWithMovesAndEffectorsFitsTheBoneStack) {
    SSkeletonOnFile chain;
    chain.bones.emplace();
    for (int i = 0; i < MAX_BONE_CHAIN; ++i) {
        SBoneOnFile link;
        link.position = CVec3{0, 0, 1};
        link.controlKind = BONE_CONTROL_TURNS;
        link.controlAxis = X_AXIS;
        if (i + 1 < MAX_BONE_CHAIN)
            link.children = std::vector<int32_t>{i + 1};
        chain.bones->push_back(link);
    }
    WriteFile("chain", SkeletonFileBytes({chain}));
    CRefPtr<SMeshSkeletonData> data = Loaded<SMeshSkeletonData>("chain");
    ASSERT_EQ(data->GetBones().size(), static_cast<size_t>(MAX_BONE_CHAIN));
    CRefPtr<CMeshSkeleton> skeleton = new CMeshSkeleton;
    skeleton->SetData(data);
    CRefPtr<IMatrixEffector> lift = new CFixedEffector(NAnimMaths::RotationMatrix({0, 0, 0, 1}, {0, 1, 0}));
    std::vector<CEffectorList> effectors(MAX_BONE_CHAIN, CEffectorList{{lift, 1}});
    for (int i = 0; i < MAX_BONE_CHAIN; ++i)
        skeleton->FindNode(i)->value = 0.1f;
    SBonePose pose;
    pose.effectors = effectors;
    CMatrixStack& stack = GetBoneStack();
    stack.PushFullProduct(NAnimMaths::RotationMatrix({0, 0, 0, 1}, {0, 0, 0}));
    std::vector<CMatrix4> output(MAX_BONE_CHAIN, Sentinel());
    skeleton->CalcMatrices(pose, stack, output);
    EXPECT_EQ(stack.GetTop(), 1);
    EXPECT_EQ(GetEffectorStack().GetTop(), 0);
    stack.Pop(1);
    // Each link: lift by 1 along Y, turn 0.1 about X, then 1 along Z.
    std::vector<PointStep> steps;
    for (int i = 0; i < MAX_BONE_CHAIN; ++i) {
        steps.push_back(STransform{{0, 0, 0, 1}, {0, 1, 0}});
        steps.push_back(STransform{About(X_AXIS, 0.1f), {}});
        steps.push_back(STransform{{0, 0, 0, 1}, {0, 0, 1}});
    }
    ExpectCarries(output[MAX_BONE_CHAIN - 1], steps);
}

SBoneNode Turning(float value, std::vector<SBoneMove> moves) {
    SBoneNode node;
    node.kind = BONE_CONTROL_TURNS;
    node.value = value;
    node.moves.assign(moves.begin(), moves.end());
    CalcMoveRate(node, node.moves.front());
    return node;
}

TEST(BoneMovesTest, ATurnTakesTheShortWayAndEndsOnItsTarget) {
    SBoneNode node = Turning(3.0f, {{1000, 2000, -3.0f, 0.0f}});
    EXPECT_NEAR(node.moves.front().rate * 1000.0f, 0.2832f, 1e-4f);
    AdvanceMoves(node, 1500);
    EXPECT_NEAR(node.value, 3.1416f, 1e-4f);
    EXPECT_EQ(node.lastTime, 1500u);
    AdvanceMoves(node, 2500);
    EXPECT_EQ(node.value, -3.0f) << "exactly its target";
    EXPECT_EQ(node.lastTime, 2000u);
    EXPECT_TRUE(node.moves.empty());
    // The other way round, and a change just short of a half turn.
    SBoneNode back = Turning(-3.0f, {{0, 1000, 3.0f, 0.0f}});
    EXPECT_NEAR(back.moves.front().rate * 1000.0f, -0.2832f, 1e-4f);
    SBoneNode nearlyHalf = Turning(0.0f, {{0, 1000, 3.1415925f, 0.0f}});
    EXPECT_FLOAT_EQ(nearlyHalf.moves.front().rate * 1000.0f, 3.1415925f);
    // A slide of the same span is not wrapped.
    SBoneNode slide;
    slide.value = 3.0f;
    SBoneMove move = {0, 100, -3.0f, 0.0f};
    CalcMoveRate(slide, move);
    EXPECT_FLOAT_EQ(move.rate, -0.06f);
}

TEST(BoneMovesTest, MovesWaitForTheirStartAndRunOneAfterAnother) {
    SBoneNode node =
        Turning(0.0f, {{1000, 2000, 1.0f, 0.0f}, {2000, 3000, 2.0f, 0.0f}, {3000, 3000, 5.0f, 0.0f}});
    AdvanceMoves(node, 500);
    EXPECT_EQ(node.value, 0.0f);
    EXPECT_EQ(node.lastTime, 500u);
    AdvanceMoves(node, 2500);
    EXPECT_NEAR(node.value, 1.5f, 1e-5f);
    ASSERT_EQ(node.moves.size(), 2u);
    // The last move takes no time: once its start passed it completes.
    AdvanceMoves(node, 3001);
    EXPECT_EQ(node.value, 5.0f);
    EXPECT_EQ(node.lastTime, 3000u);
    EXPECT_TRUE(node.moves.empty());
    AdvanceMoves(node, 4000);
    EXPECT_EQ(node.lastTime, 3000u) << "an empty queue keeps the last time";
}

TEST(BoneMovesTest, ATimeGoneBackPassesNoTime) {
    SBoneNode node = Turning(0.0f, {{0, 1000, 1.0f, 0.0f}});
    AdvanceMoves(node, 500);
    AdvanceMoves(node, 200);
    EXPECT_NEAR(node.value, 0.5f, 1e-5f);
    EXPECT_EQ(node.lastTime, 500u);
    AdvanceMoves(node, 600);
    EXPECT_NEAR(node.value, 0.6f, 1e-5f);
}

TEST(BoneMovesTest, TruncatingFreezesTheBoneWhereItIsNow) {
    SBoneNode node =
        Turning(0.0f, {{1000, 2000, 1.0f, 0.0f}, {2000, 3000, 2.0f, 0.0f}, {4000, 5000, 3.0f, 0.0f}});
    node.kind = 0;
    AdvanceMoves(node, 1500);
    TruncateMoves(node, 1500);
    ASSERT_EQ(node.moves.size(), 1u);
    EXPECT_EQ(node.moves.front().end, 1500u);
    EXPECT_NEAR(node.moves.front().target, 0.5f, 1e-5f);
    AdvanceMoves(node, 3000);
    EXPECT_NEAR(node.value, 0.5f, 1e-5f);
    EXPECT_TRUE(node.moves.empty());
}

TEST(BoneMovesTest, CuttingAMoveWithNothingLeftKeepsItsTarget) {
    SBoneMove move = {100, 100, 7.0f, 0.0f};
    CutMove(move, 1.0f, 100, 100);
    EXPECT_EQ(move.target, 7.0f);
    move = {100, 300, 7.0f, 0.0f};
    CutMove(move, 1.0f, 300, 300);
    EXPECT_EQ(move.target, 7.0f);
    // Half way from the last time: half the way to the target.
    move = {100, 300, 7.0f, 0.0f};
    CutMove(move, 1.0f, 200, 250);
    EXPECT_EQ(move.end, 250u);
    EXPECT_FLOAT_EQ(move.target, 4.0f);
}

// A saved tree: `bone` with the given children, each a node record.
struct SSavedNode {
    int32_t bone;
    float value;
    std::vector<SSavedNode> children;
};

void WriteSavedNode(IStructureSaver* saver, const SSavedNode& node) {
    int32_t bone = node.bone;
    float value = node.value;
    saver->DataChunk(2, &bone, sizeof(bone));
    saver->DataChunk(5, &value, sizeof(value));
    saver->StartChunk(7);
    for (const SSavedNode& child : node.children) {
        saver->StartChunk(1);
        WriteSavedNode(saver, child);
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

Bytes SavedSkeleton(const SSavedNode& root) {
    return Save([&](IStructureSaver* saver) {
        saver->StartChunk(2);
        WriteSavedNode(saver, root);
        saver->FinishChunk();
    });
}

SSavedNode SavedChain(int length) {
    SSavedNode node{length - 1, 0.0f, {}};
    for (int i = length - 2; i >= 0; --i) {
        SSavedNode parent{i, 0.0f, {}};
        parent.children.push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}

TEST_F(MeshSkeletonTest, ASavedTreeIsFoundByItsFirstNodesAndSkipsBonesTheDataLacks) {
    pSkeleton->Serialize(
        Open(SavedSkeleton({2, 0.0f, {{1, 1.0f, {}}, {1, 2.0f, {}}, {99, 0.0f, {{3, 0.0f, {}}}}}})));
    ASSERT_NE(pSkeleton->FindNode(1), nullptr);
    EXPECT_EQ(pSkeleton->FindNode(1)->value, 1.0f) << "the first in depth-first order";
    EXPECT_EQ(pSkeleton->FindNode(2), &pSkeleton->GetRoot());
    EXPECT_EQ(pSkeleton->FindNode(0), nullptr);
    EXPECT_EQ(pSkeleton->GetData(), pData.Get()) << "a save without the data keeps it";

    const std::vector<CMatrix4> matrices = Calc({});
    EXPECT_FALSE(IsSentinel(matrices[1]));
    EXPECT_TRUE(IsSentinel(matrices[3])) << "under a bone the data lacks";
    EXPECT_TRUE(IsSentinel(matrices[0]));

    // Two nodes: the index has two entries, though bone 4 is in the tree.
    pSkeleton->Serialize(Open(SavedSkeleton({0, 0.0f, {{4, 0.0f, {}}}})));
    EXPECT_EQ(pSkeleton->FindNode(0), &pSkeleton->GetRoot());
    EXPECT_EQ(pSkeleton->FindNode(4), nullptr);
}

TEST_F(MeshSkeletonTest, ASavedTreeNestedPastTheBoneChainsIsRefused) {
    pSkeleton->Serialize(Open(SavedSkeleton(SavedChain(MAX_BONE_CHAIN))));
    EXPECT_NE(pSkeleton->FindNode(MAX_BONE_CHAIN - 1), nullptr);
    pSkeleton->SetData(pData);
    pSkeleton->Serialize(Open(SavedSkeleton(SavedChain(MAX_BONE_CHAIN + 1))));
    EXPECT_EQ(pSkeleton->GetRoot().bone, 2) << "the tree it had";
    EXPECT_EQ(pSkeleton->FindNode(3)->bone, 3);
    // Far deeper: refused without exhausting the native stack.
    pSkeleton->Serialize(Open(SavedSkeleton(SavedChain(1000))));
    EXPECT_EQ(pSkeleton->GetRoot().bone, 2);
}

TEST_F(MeshSkeletonTest, QueuedMovesComeBackFromASavedGame) {
    SBoneNode* turret = pSkeleton->FindNode(1);
    turret->value = 0.5f;
    turret->lastTime = 70;
    turret->moves = {{100, 200, 1.0f, 0.005f}, {300, 400, -1.0f, 0.0f}};
    CRefPtr<CMeshSkeleton> restored = ThroughSavedGame(pSkeleton.Get());
    ASSERT_TRUE(restored);
    const SBoneNode* copy = restored->FindNode(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, BONE_CONTROL_TURNS);
    EXPECT_EQ(copy->value, 0.5f);
    EXPECT_EQ(copy->lastTime, 70u);
    ASSERT_EQ(copy->moves.size(), 2u);
    EXPECT_EQ(copy->moves.front().rate, 0.005f);
    EXPECT_EQ(copy->moves.back().end, 400u);
    EXPECT_EQ(restored->GetRoot().children.size(), 2u);
    EXPECT_NE(restored->GetData(), nullptr);

    // The data's class is checked: a skeleton instance in its place is not
    // taken.
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(3);
            saver->StoreObject(restored.Get());
            saver->FinishChunk();
        },
        AnimClasses());
    pSkeleton->Serialize(Open(saved, AnimClasses()));
    EXPECT_EQ(pSkeleton->GetData(), nullptr);
}

TEST_F(MeshSkeletonTest, WritesEachNodeValueInItsChunk) {
    SBoneNode* hull = pSkeleton->FindNode(2);
    hull->value = 0.25f;
    hull->lastTime = 70;
    hull->moves = {{100, 200, 1.0f, 0.005f}};
    CRefPtr<IStructureSaver> reader = Open(
        Save([&](IStructureSaver* saver) { pSkeleton->Serialize(saver); }, AnimClasses()), AnimClasses());
    EXPECT_EQ(reader->CountChunks(1), 0);
    EXPECT_EQ(reader->CountChunks(3), 1);
    ASSERT_TRUE(reader->StartChunk(2));
    int32_t bone = 0;
    int32_t kind = -1;
    uint32_t lastTime = 0;
    float value = 0.0f;
    reader->DataChunk(2, &bone, 4);
    reader->DataChunk(3, &kind, 4);
    reader->DataChunk(4, &lastTime, 4);
    reader->DataChunk(5, &value, 4);
    EXPECT_EQ(bone, 2);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(lastTime, 70u);
    EXPECT_EQ(value, 0.25f);
    ASSERT_TRUE(reader->StartChunk(6));
    ASSERT_TRUE(reader->StartChunk(1));
    SBoneMove move = {};
    reader->DataChunk(2, &move.start, 4);
    reader->DataChunk(3, &move.end, 4);
    reader->DataChunk(4, &move.target, 4);
    reader->DataChunk(5, &move.rate, 4);
    reader->FinishChunk();
    reader->FinishChunk();
    EXPECT_EQ(move.start, 100u);
    EXPECT_EQ(move.end, 200u);
    EXPECT_EQ(move.target, 1.0f);
    EXPECT_EQ(move.rate, 0.005f);
    ASSERT_TRUE(reader->StartChunk(7));
    EXPECT_EQ(reader->CountChunks(1), 2) << "the root's two children";
    reader->FinishChunk();
    reader->FinishChunk();
}

TEST_F(MeshSkeletonTest, EmptiedWhenTheLastOwnerLetsGo) {
    const uint32_t dataCount = pData->GetRefCountWord();
    auto* made = new CMeshSkeleton;
    COwnerPtr<CMeshSkeleton> owner = made;
    CRefPtr<CMeshSkeleton> holder = made;
    made->SetData(pData);
    owner.Reset();
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(pData->GetRefCountWord(), dataCount);
    EXPECT_EQ(holder->GetData(), nullptr);
    EXPECT_EQ(holder->FindNode(2), nullptr);
    EXPECT_EQ(holder->GetRoot().bone, 0);
    EXPECT_TRUE(holder->GetRoot().children.empty());
}

}  // namespace
