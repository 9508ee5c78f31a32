// Skeleton instances: every bone's matrix from keys, timed moves and
// effectors under a root matrix, checked against points carried bone by bone
// without the module's matrix code; the moves' arithmetic; the saved tree.
#include "anim/mesh/MeshSkeleton.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "anim/maths/Transforms.h"
#include "anim/mesh/BoneMoves.h"
#include "tests/anim/AnimFileFixture.h"
#include "tests/anim/TankSkeleton.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

// Builds a CMeshSkeleton over a small tank loaded from a file and checks its matrices, its queued
// moves and the saved form of its tree. Calc pushes the placement on the bone stack, lets
// CalcMatrices fill the output and pops the stack again; tests that work the stack by hand have to
// leave it the same way, or the next check of its top fails. Expected results are lists of steps a
// point goes through. The BoneMovesTest cases need no skeleton and work directly on nodes and
// moves, while the saving tests write or read the tree chunk by chunk.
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
        EXPECT_TRUE(bones.PushFullProduct(Placement()));
        // Sentinels mark the slots CalcMatrices did not write, so a bone left out can be told from
        // a computed one.
        std::vector<CMatrix4> output(BONES, Sentinel());
        pSkeleton->CalcMatrices(pose, bones, output);
        // The one level is the placement pushed above, so the stack has to be empty before Calc.
        // Levels that CalcMatrices adds for the bones it has to pop itself.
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
        SCOPED_TRACE(NAMES[bone]);
        if (PARENT[bone] == -2)
            EXPECT_TRUE(IsSentinel(matrices[bone])) << "a bone the tree lacks keeps its matrix";
        else
            ExpectCarries(matrices[bone], ChainOf(bone, RestOf));
    }
    CMatrix4 root = Sentinel();
    CMatrixStack& stack = GetBoneStack();
    stack.PushFullProduct(Placement());
    // Gives the matrix of the root bone alone, its own rest pose included, and leaves the pushed
    // placement for the caller to pop.
    pSkeleton->CalcRootMatrix({}, stack, root);
    EXPECT_EQ(stack.GetTop(), 1);
    stack.Pop(1);
    ExpectCarries(root, ChainOf(HULL, RestOf));
}

TEST_F(MeshSkeletonTest, KeysArePlayedBetweenStepsAndTheLastOneHeld) {
    struct SCase {
        const char* what;
        int steps;
        uint32_t localTime;
        float step;
    };
    // A step lasts 62.5 units of time, a factor of 0.016: 31 gives 0.496 and 125 gives 2. Time
    // 1000 would be step 16, past the last of four keys, and holds at step 3; with a single key,
    // 400 stays at step 0.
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
                                   {"Drive", KeyTable(Y_AXIS, each.steps)}}));
        CRefPtr<SMeshAnimationData> animation = Loaded<SMeshAnimationData>("tank.keys");
        ASSERT_EQ(animation->GetKeyTables().size(), 1u);
        SBonePose pose;
        // The pose holds a plain pointer into the animation's tables, so the animation has to live
        // until Calc is done.
        pose.keys = &animation->GetKeyTables()[0];
        pose.localTime = each.localTime;
        const std::vector<CMatrix4> matrices = Calc(pose);
        ExpectCarries(matrices[SPARE], ChainOf(SPARE, KeysOf(Y_AXIS, each.step)));
    }
}

// Data the table cannot sample for a bone: that bone shows its rest pose.
TEST_F(MeshSkeletonTest, BonesTheKeysDoNotCoverShowTheirRestPose) {
    // Zero steps leave no key to read for any track; three steps of two tracks cover tracks 0 and
    // 1 only. The gap has to be noticed for each bone, so that nothing is read past the table.
    for (const auto& [steps, tracks] : {std::pair{0, BONES}, std::pair{3, 2}}) {
        SCOPED_TRACE(::testing::Message() << steps << " x " << tracks);
        WriteFile("short.keys",
                  MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>{
                      {"Short", SKeyTableOnFile{steps, tracks, KeyTable(Y_AXIS, steps, tracks).keys}}}));
        CRefPtr<SMeshAnimationData> animation = Loaded<SMeshAnimationData>("short.keys");
        SBonePose pose;
        pose.keys = &animation->GetKeyTables()[0];
        const std::vector<CMatrix4> matrices = Calc(pose);
        // Gun (track 4) and Hull (track 3) lie past two rows.
        ExpectCarries(matrices[GUN], ChainOf(GUN, RestOf));
    }
}

TEST_F(MeshSkeletonTest, MovesTurnAndSlideBonesOnTopOfTheirPose) {
    SBoneNode* turret = pSkeleton->FindNode(TURRET);
    SBoneNode* gun = pSkeleton->FindNode(GUN);
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(turret->kind, BONE_CONTROL_TURNS);
    turret->value = 0.75f;
    gun->value = 1.5f;
    SBonePose pose;
    pose.currentTime = 50;
    const std::vector<CMatrix4> matrices = Calc(pose);
    const OwnSteps own = RestWith({{TURRET, {Turned(0.75f)}}, {GUN, {Slid(1.5f)}}});
    ExpectCarries(matrices[TURRET], ChainOf(TURRET, own));
    ExpectCarries(matrices[SPARE], ChainOf(SPARE, own));
    // No move is queued here, and AdvanceMoves leaves lastTime alone on an empty queue, so the 50
    // has to be set by the computation itself.
    EXPECT_EQ(turret->lastTime, 50u);
}

// A queued move runs with the computations: half way through its time the
// bone stands half way to its target.
TEST_F(MeshSkeletonTest, QueuedMovesRunWithTheComputations) {
    SBoneNode* turret = pSkeleton->FindNode(TURRET);
    turret->moves = {{1000, 2000, 1.0f, 0.0f}};
    // The move was queued with rate 0, and its rate has to be worked out before it runs: (1 - 0) /
    // (2000 - 1000) = 0.001. At time 1500 that makes 500 * 0.001 = 0.5.
    CalcMoveRate(*turret, turret->moves.front());
    SBonePose pose;
    pose.currentTime = 1500;
    const std::vector<CMatrix4> matrices = Calc(pose);
    EXPECT_NEAR(turret->value, 0.5f, 1e-5f);
    ExpectCarries(matrices[TURRET], ChainOf(TURRET, RestWith({{TURRET, {Turned(0.5f)}}})));
}

// An output shorter than the tree's bones gets only the bones it holds.
TEST_F(MeshSkeletonTest, ShortOutputsHoldOnlyTheirBones) {
    CMatrixStack& stack = GetBoneStack();
    stack.PushFullProduct(NAnimMaths::IDENTITY_MATRIX);
    std::vector<CMatrix4> output(2, Sentinel());
    // The span has room for bones 0 and 1 only; a matrix for a higher bone must not be written,
    // whatever its place in the tree.
    pSkeleton->CalcMatrices({}, stack, std::span<CMatrix4>(output.data(), 2));
    EXPECT_EQ(stack.GetTop(), 1);
    stack.Pop(1);
    EXPECT_FALSE(IsSentinel(output[0]));
    EXPECT_FALSE(IsSentinel(output[1]));
}

// Effectors apply after the pose and the move, in list order: E1 then E2
// seen from the bone's parent, so a point meets E2 first.
TEST_F(MeshSkeletonTest, EffectorsApplyInOrderAndTakeOneLevelOfTheBoneStack) {
    // A shift and a turn do not commute, so a wrong order shows. The origin, turned first and then
    // shifted, ends at 5 along Z; shifted first, it would be swung to about 2.7 along Z and 4.2
    // off along Y.
    const STransform shift = {{0, 0, 0, 1}, {0, 0, 5}};
    const STransform turn = {About(X_AXIS, 1.0f), {}};
    CRefPtr<IMatrixEffector> first = new CProbeEffector(MatrixOf(shift));
    CRefPtr<IMatrixEffector> second = new CProbeEffector(MatrixOf(turn));
    std::vector<CEffectorList> effectors(BONES);
    effectors[TURRET] = {{first, 7}, {second, -1}};
    pSkeleton->FindNode(TURRET)->value = 0.75f;
    SBonePose pose;
    pose.effectors = effectors;
    const std::vector<CMatrix4> matrices = Calc(pose);
    ExpectCarries(matrices[TURRET], ChainOf(TURRET, RestWith({{TURRET, {turn, shift, Turned(0.75f)}}})));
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
    CRefPtr<IMatrixEffector> lift = new CProbeEffector(NAnimMaths::RotationMatrix({0, 0, 0, 1}, {0, 1, 0}));
    std::vector<CEffectorList> effectors(MAX_BONE_CHAIN, CEffectorList{{lift, 1}});
    for (int i = 0; i < MAX_BONE_CHAIN; ++i)
        skeleton->FindNode(i)->value = 0.1f;
    SBonePose pose;
    pose.effectors = effectors;
    CMatrixStack& stack = GetBoneStack();
    // The root's level and 31 bones make 32 levels. If each effector took a level of its own as
    // well, the chain would need 63.
    stack.PushFullProduct(NAnimMaths::RotationMatrix({0, 0, 0, 1}, {0, 0, 0}));
    std::vector<CMatrix4> output(MAX_BONE_CHAIN, Sentinel());
    skeleton->CalcMatrices(pose, stack, output);
    EXPECT_EQ(stack.GetTop(), 1);
    EXPECT_EQ(GetEffectorStack().GetTop(), 0);
    stack.Pop(1);
    // Each link: lift by 1 along Y, turn 0.1 about X, then 1 along Z.
    std::vector<PointStep> steps;
    // The point starts in the last link and passes outwards. All links are alike, so the same
    // three steps repeat, and the last bone's matrix shows an error made in a link above it.
    for (int i = 0; i < MAX_BONE_CHAIN; ++i) {
        steps.push_back(STransform{{0, 0, 0, 1}, {0, 1, 0}});
        steps.push_back(STransform{About(X_AXIS, 0.1f), {}});
        steps.push_back(STransform{{0, 0, 0, 1}, {0, 0, 1}});
    }
    ExpectCarries(output[MAX_BONE_CHAIN - 1], steps);
}

// Kind and value have to be set before the rate, which depends on both. Only the first move gets
// its rate here: that of a later one depends on the value the earlier move leaves, so AdvanceMoves
// has to work it out when its turn comes. The list must not be empty, as its front is taken.
SBoneNode Turning(float value, std::vector<SBoneMove> moves) {
    SBoneNode node;
    node.kind = BONE_CONTROL_TURNS;
    node.value = value;
    node.moves.assign(moves.begin(), moves.end());
    CalcMoveRate(node, node.moves.front());
    return node;
}

TEST(BoneMovesTest, ATurnTakesTheShortWayAndEndsOnItsTarget) {
    // From 3 to -3 is -6 directly, but -6 + 6.2832 = 0.2832 the short way. At 1500 half of that is
    // done: 3 + 0.1416 = 3.1416.
    SBoneNode node = Turning(3.0f, {{1000, 2000, -3.0f, 0.0f}});
    EXPECT_NEAR(node.moves.front().rate * 1000.0f, 0.2832f, 1e-4f);
    AdvanceMoves(node, 1500);
    EXPECT_NEAR(node.value, 3.1416f, 1e-4f);
    EXPECT_EQ(node.lastTime, 1500u);
    // Running on by the rate would end at 3.2832, the same angle as -3 but a full turn away. A
    // completed move sets its target instead, and lastTime becomes the move's end, not the time
    // asked for.
    AdvanceMoves(node, 2500);
    EXPECT_EQ(node.value, -3.0f) << "exactly its target";
    EXPECT_EQ(node.lastTime, 2000u);
    EXPECT_TRUE(node.moves.empty());
    // The other way round, and a change just short of a half turn.
    SBoneNode back = Turning(-3.0f, {{0, 1000, 3.0f, 0.0f}});
    EXPECT_NEAR(back.moves.front().rate * 1000.0f, -0.2832f, 1e-4f);
    // Just below pi, so the change keeps its sign; wrapped, it would come out near -3.1416.
    SBoneNode nearlyHalf = Turning(0.0f, {{0, 1000, 3.1415925f, 0.0f}});
    EXPECT_FLOAT_EQ(nearlyHalf.moves.front().rate * 1000.0f, 3.1415925f);
    // A slide of the same span is not wrapped.
    SBoneNode slide;
    // The kind is left as constructed, which is not a turn, so the rate is simply -6 / 100.
    slide.value = 3.0f;
    SBoneMove move = {0, 100, -3.0f, 0.0f};
    CalcMoveRate(slide, move);
    EXPECT_FLOAT_EQ(move.rate, -0.06f);
}

TEST(BoneMovesTest, MovesWaitForTheirStartAndRunOneAfterAnother) {
    SBoneNode node =
        Turning(0.0f, {{1000, 2000, 1.0f, 0.0f}, {2000, 3000, 2.0f, 0.0f}, {3000, 3000, 5.0f, 0.0f}});
    // Nothing moves before time 1000, yet lastTime follows to 500. The move therefore has to count
    // from its own start and not from lastTime.
    AdvanceMoves(node, 500);
    EXPECT_EQ(node.value, 0.0f);
    EXPECT_EQ(node.lastTime, 500u);
    // One call crosses two moves: the first ends at 2000 with value 1, and the second runs 500 of
    // its 1000 from there, giving 1.5.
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
    // In unsigned 32-bit arithmetic 200 - 500 is about 4.29 billion, which would finish the move
    // at once. lastTime has to stay at 500 too: back at 200, the advance to 600 would add 0.4
    // instead of 0.1.
    AdvanceMoves(node, 200);
    EXPECT_NEAR(node.value, 0.5f, 1e-5f);
    EXPECT_EQ(node.lastTime, 500u);
    AdvanceMoves(node, 600);
    EXPECT_NEAR(node.value, 0.6f, 1e-5f);
}

TEST(BoneMovesTest, TruncatingFreezesTheBoneWhereItIsNow) {
    SBoneNode node =
        Turning(0.0f, {{1000, 2000, 1.0f, 0.0f}, {2000, 3000, 2.0f, 0.0f}, {4000, 5000, 3.0f, 0.0f}});
    // A bone without a control advances and is cut like the others. The rate of 0.001 was worked
    // out before the change of kind.
    node.kind = 0;
    AdvanceMoves(node, 1500);
    TruncateMoves(node, 1500);
    // The two waiting moves are dropped. The running one now ends at 1500 with the value reached
    // as its target, so the next advance completes it there instead of going on to 1.
    ASSERT_EQ(node.moves.size(), 1u);
    EXPECT_EQ(node.moves.front().end, 1500u);
    EXPECT_NEAR(node.moves.front().target, 0.5f, 1e-5f);
    AdvanceMoves(node, 3000);
    EXPECT_NEAR(node.value, 0.5f, 1e-5f);
    EXPECT_TRUE(node.moves.empty());
}

TEST(BoneMovesTest, CuttingAMoveWithNothingLeftKeepsItsTarget) {
    SBoneMove move = {100, 100, 7.0f, 0.0f};
    // After the move come its bone's value, the last time and the time of the cut. The last time
    // equals the end here, so the share of the way would be 0 / 0 and the target has to stay.
    CutMove(move, 1.0f, 100, 100);
    EXPECT_EQ(move.target, 7.0f);
    move = {100, 300, 7.0f, 0.0f};
    CutMove(move, 1.0f, 300, 300);
    EXPECT_EQ(move.target, 7.0f);
    // Half way from the last time: half the way to the target.
    move = {100, 300, 7.0f, 0.0f};
    // (250 - 200) / (300 - 200) is half of the way from 1 to 7, which gives 4. The share is
    // counted from the last time and not from the move's start, because the value 1 belongs to
    // time 200.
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

// Writes fewer chunks than a saved skeleton has: bone, value and children, but no kind, last time
// or moves, so loading has to manage without them. Chunk 7 is written for a node without children
// too.
void WriteSavedNode(IStructureSaver* saver, const SSavedNode& node) {
    // Copies, because DataChunk takes a pointer it may write through: the same call fills the
    // variable when the saver is reading.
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
        // Chunk 2 holds the root node. Chunk 3, the place of the skeleton data, is left out, so a
        // load keeps the data already set.
        saver->StartChunk(2);
        WriteSavedNode(saver, root);
        saver->FinishChunk();
    });
}

SSavedNode SavedChain(int length) {
    // Built from the deepest bone outwards, so a chain of 1000 needs no recursion here.
    // SavedChain(3) starts with bone 2, puts it under 1 and that under 0.
    SSavedNode node{length - 1, 0.0f, {}};
    for (int i = length - 2; i >= 0; --i) {
        SSavedNode parent{i, 0.0f, {}};
        parent.children.push_back(std::move(node));
        node = std::move(parent);
    }
    return node;
}

TEST_F(MeshSkeletonTest, ASavedTreeIsFoundByItsFirstNodesAndSkipsBonesTheDataLacks) {
    pSkeleton->Serialize(Open(SavedSkeleton(
        {HULL, 0.0f, {{TURRET, 1.0f, {}}, {TURRET, 2.0f, {}}, {99, 0.0f, {{GUN, 0.0f, {}}}}}})));
    ASSERT_NE(pSkeleton->FindNode(TURRET), nullptr);
    EXPECT_EQ(pSkeleton->FindNode(TURRET)->value, 1.0f) << "the first in depth-first order";
    EXPECT_EQ(pSkeleton->FindNode(HULL), &pSkeleton->GetRoot());
    EXPECT_EQ(pSkeleton->FindNode(SPARE), nullptr);
    EXPECT_EQ(pSkeleton->GetData(), pData.Get()) << "a save without the data keeps it";

    const std::vector<CMatrix4> matrices = Calc({});
    EXPECT_FALSE(IsSentinel(matrices[TURRET]));
    EXPECT_TRUE(IsSentinel(matrices[GUN])) << "under a bone the data lacks";
    EXPECT_TRUE(IsSentinel(matrices[SPARE]));

    // Two nodes: the index has two entries, though Loose (bone 4) is in the
    // tree.
    pSkeleton->Serialize(Open(SavedSkeleton({SPARE, 0.0f, {{LOOSE, 0.0f, {}}}})));
    EXPECT_EQ(pSkeleton->FindNode(SPARE), &pSkeleton->GetRoot());
    EXPECT_EQ(pSkeleton->FindNode(LOOSE), nullptr);
}

TEST_F(MeshSkeletonTest, ASavedTreeNestedPastTheBoneChainsIsRefused) {
    pSkeleton->Serialize(Open(SavedSkeleton(SavedChain(MAX_BONE_CHAIN))));
    EXPECT_NE(pSkeleton->FindNode(MAX_BONE_CHAIN - 1), nullptr);
    // Setting the same data again builds the tank's tree anew, with Hull as its root. The chain
    // loaded before would otherwise be the tree that the refused load leaves in place.
    pSkeleton->SetData(pData);
    pSkeleton->Serialize(Open(SavedSkeleton(SavedChain(MAX_BONE_CHAIN + 1))));
    EXPECT_EQ(pSkeleton->GetRoot().bone, HULL) << "the tree it had";
    EXPECT_EQ(pSkeleton->FindNode(GUN)->bone, GUN);
    // Far deeper: refused without exhausting the native stack.
    pSkeleton->Serialize(Open(SavedSkeleton(SavedChain(1000))));
    EXPECT_EQ(pSkeleton->GetRoot().bone, HULL);
}

TEST_F(MeshSkeletonTest, QueuedMovesComeBackFromASavedGame) {
    SBoneNode* turret = pSkeleton->FindNode(TURRET);
    turret->value = 0.5f;
    turret->lastTime = 70;
    // The rate fits the first move: (1 - 0.5) / (200 - 100) = 0.005. The second has not begun and
    // its rate is still 0; both have to come back as they are.
    turret->moves = {{100, 200, 1.0f, 0.005f}, {300, 400, -1.0f, 0.0f}};
    CRefPtr<CMeshSkeleton> restored = ThroughSavedGame(pSkeleton.Get());
    ASSERT_TRUE(restored);
    const SBoneNode* copy = restored->FindNode(TURRET);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, BONE_CONTROL_TURNS);
    EXPECT_EQ(copy->value, 0.5f);
    EXPECT_EQ(copy->lastTime, 70u);
    ASSERT_EQ(copy->moves.size(), 2u);
    EXPECT_EQ(copy->moves.front().rate, 0.005f);
    EXPECT_EQ(copy->moves.back().end, 400u);
    // The restored nodes must not be added to those the data brings: two children, not four.
    EXPECT_EQ(restored->GetRoot().children.size(), 2u);
    EXPECT_NE(restored->GetData(), nullptr);

    // The data's class is checked: a skeleton instance in its place is not
    // taken.
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            // A chunk 3 that holds an object of the wrong class clears the data, unlike a save
            // without that chunk, which keeps it.
            saver->StartChunk(3);
            saver->StoreObject(restored.Get());
            saver->FinishChunk();
        },
        AnimClasses());
    pSkeleton->Serialize(Open(saved, AnimClasses()));
    EXPECT_EQ(pSkeleton->GetData(), nullptr);
}

TEST_F(MeshSkeletonTest, WritesEachNodeValueInItsChunk) {
    SBoneNode* hull = pSkeleton->FindNode(HULL);
    hull->value = 0.25f;
    hull->lastTime = 70;
    hull->moves = {{100, 200, 1.0f, 0.005f}};
    CRefPtr<IStructureSaver> reader = Open(
        Save([&](IStructureSaver* saver) { pSkeleton->Serialize(saver); }, AnimClasses()), AnimClasses());
    // These numbers are the saved format: 2 the root node and 3 the data, then within a node 2
    // bone, 3 kind, 4 last time, 5 value, 6 moves and 7 children. A number changed for both saving
    // and loading would still pass the round trip above, but earlier saves would no longer be
    // read.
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
    EXPECT_EQ(bone, HULL);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(lastTime, 70u);
    EXPECT_EQ(value, 0.25f);
    ASSERT_TRUE(reader->StartChunk(6));
    // Each move has a chunk 1 of its own inside chunk 6. Both have to be closed again before chunk
    // 7 can be found at the node's level.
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
    // Taken before the new skeleton refers to the data. The same count after the owner is gone
    // shows that the emptied skeleton gave up its reference, although the holder still keeps the
    // object alive.
    const uint32_t dataCount = pData->GetRefCountWord();
    auto* made = new CMeshSkeleton;
    COwnerPtr<CMeshSkeleton> owner = made;
    CRefPtr<CMeshSkeleton> holder = made;
    made->SetData(pData);
    owner.Reset();
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(pData->GetRefCountWord(), dataCount);
    EXPECT_EQ(holder->GetData(), nullptr);
    EXPECT_EQ(holder->FindNode(HULL), nullptr);
    // 0 is a bone number too, so an emptied skeleton is told by IsValid or its missing data and
    // not by its root.
    EXPECT_EQ(holder->GetRoot().bone, 0);
    EXPECT_TRUE(holder->GetRoot().children.empty());
}

}  // namespace
