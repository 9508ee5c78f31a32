// Mesh animations: the animation chosen by index and played from a start
// time at a speed, timed bone moves, effectors attached by bone and
// identifier, and the bone matrices under the object's placement, checked
// against points carried bone by bone without the module's matrix code; the
// bone names for tools; saved games, also damaged ones; emptying.
#include "anim/mesh/MeshAnimation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "anim/maths/Transforms.h"
#include "anim/mesh/MatrixEffectorJogging.h"
#include "anim/mesh/MatrixEffectorLeveling.h"
#include "tests/anim/AnimFileFixture.h"
#include "tests/anim/TankSkeleton.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

// The keys of each of the two animations turn about its own axis.
const CVec3 ANIMATION_AXES[] = {Y_AXIS, X_AXIS};

// The 0 that Serialize must return is checked here, so a failed save shows up at its source and
// not as a puzzling chunk mismatch in the caller. Serialize works in both directions: given a
// saver it writes, and given the result of Open, as further down, it restores.
Bytes SavedForm(IRefCount* object) {
    return Save([&](IStructureSaver* saver) { EXPECT_EQ(object->Serialize(saver), 0); }, AnimClasses());
}

// Chunks 1 to 4 of the saved form.
struct SSavedClock {
    // -1 stands for no animation; without key tables it is whatever index was last asked for.
    int32_t animation;
    uint32_t start;
    // The time of the last Update. It is the one clock value that outlives the emptying of the
    // object.
    uint32_t current;
    float speed;
};

// Goes through a full save instead of getters, so it sees the clock exactly as a saved game would
// carry it. The animation itself is left unchanged and can go on being used in the same test.
SSavedClock ReadClock(IRefCount* animation) {
    CRefPtr<IStructureSaver> reader = Open(SavedForm(animation), AnimClasses());
    // Zeroed first, so a chunk that cannot be read leaves a defined value for the comparison that
    // follows.
    SSavedClock clock = {};
    const auto read = [&](ChunkID id, void* data) {
        // The length must match exactly, because the read below takes 4 bytes whatever the chunk
        // holds.
        EXPECT_EQ(reader->GetChunkLength(id), 4) << "chunk " << int{id};
        reader->DataChunk(id, data, 4);
    };
    read(1, &clock.animation);
    read(2, &clock.start);
    read(3, &clock.current);
    read(4, &clock.speed);
    return clock;
}

// The floats are compared for equality on purpose: speed is stored and read back, not computed, so
// no rounding is allowed for.
void ExpectClock(IRefCount* animation, const SSavedClock& expected) {
    const SSavedClock clock = ReadClock(animation);
    EXPECT_EQ(clock.animation, expected.animation);
    EXPECT_EQ(clock.start, expected.start);
    EXPECT_EQ(clock.current, expected.current);
    EXPECT_EQ(clock.speed, expected.speed);
}

// The levelling effector's update count, chunk 9 of its saved form.
float LevelingUpdates(CMatrixEffectorLeveling* effector) {
    CRefPtr<IStructureSaver> reader = Open(Save([&](IStructureSaver* saver) { effector->Serialize(saver); }));
    // No count can be -1, so a read that delivers nothing cannot pass for a valid result.
    float count = -1.0f;
    EXPECT_EQ(reader->GetChunkLength(9), 4);
    reader->DataChunk(9, &count, 4);
    return count;
}

// Comparing these bytes compares the whole saved state of two effectors at once, without a getter
// for each value.
Bytes EffectorBytes(IRefCount* effector) {
    return Save([&](IStructureSaver* saver) { effector->Serialize(saver); });
}

// One effector entry of a saved effector list.
void WriteEntry(IStructureSaver* saver, IRefCount* effector, int32_t identifier) {
    // Both levels use chunk number 1: the outer one is the entry, the inner one holds the object.
    // The identifier follows as chunk 2 of the entry. The chunk-by-chunk reading in the saved game
    // test relies on this same nesting.
    saver->StartChunk(1);
    saver->StartChunk(1);
    saver->StoreObject(effector);
    saver->FinishChunk();
    saver->DataChunk(2, &identifier, sizeof(identifier));
    saver->FinishChunk();
}

// Loads the tank's bones and its two animations once per test, then builds a skeleton and an
// animation over them. Tests that loop over cases call Rebuild to start again from a clean pair,
// while the loaded data stays shared between the pairs. Most checks go through CalcAt, which also
// watches that the matrix stacks are balanced.
class MeshAnimationTest : public CAnimFileFixture {
protected:
    void SetUp() override {
        CAnimFileFixture::SetUp();
        WriteFile("tank", SkeletonFileBytes({Tank()}));
        WriteFile("tank.keys",
                  MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>{
                      {"Drive", KeyTable(ANIMATION_AXES[0])}, {"Nod", KeyTable(ANIMATION_AXES[1])}}));
        pBones = Loaded<SMeshSkeletonData>("tank");
        pKeys = Loaded<SMeshAnimationData>("tank.keys");
        // Fatal checks, because the tests index arrays by the bone constants up to BONES and
        // select animations 0 and 1. When one fails in SetUp, the test body does not run.
        ASSERT_EQ(pBones->GetBones().size(), static_cast<size_t>(BONES));
        ASSERT_EQ(pKeys->GetKeyTables().size(), 2u);
        Rebuild(pKeys);
    }

    // A new animation over a new skeleton of the tank.
    void Rebuild(SMeshAnimationData* keys) {
        // The skeleton has to be new as well: planned moves and bone values live in its nodes, so
        // with only a new animation the moves of one case would leak into the next.
        pSkeleton = new CMeshSkeleton;
        pSkeleton->SetData(pBones);
        pAnimation = new CMeshAnimation;
        // The keys may be null, which gives an animation that can show only the rest pose, moves
        // and effectors.
        pAnimation->Bind(pSkeleton, keys);
    }

    // Every bone's matrix under the placement at the time. Both stacks are
    // left at 0 with the placement at level 1 of the bone stack.
    std::vector<CMatrix4> CalcAt(uint32_t time) {
        // Update only sets the time; the effectors are updated by the matrix computation that
        // follows. The levelling test shows this, where a computation without a new Update still
        // raises the count.
        pAnimation->Update(time);
        const CMatrix4* first = pAnimation->CalcMatrices(Placement());
        EXPECT_EQ(GetBoneStack().GetTop(), 0);
        EXPECT_EQ(GetEffectorStack().GetTop(), 0);
        EXPECT_EQ(first, pAnimation->GetMatrices());
        const int count = pAnimation->GetNumMatrices();
        // An empty result keeps the copy below from starting at a null pointer. Callers check the
        // size with ASSERT_EQ before they index by bone.
        if (first == nullptr || count <= 0)
            return {};
        EXPECT_TRUE(SameBytes(*GetBoneStack().GetLevel(1), Placement()));
        // Returned as a copy, because the next computation writes into the same array and some
        // tests compare the results of two moments.
        return std::vector<CMatrix4>(first, first + count);
    }

    float ValueOf(int bone) {
        const SBoneNode* node = pSkeleton->FindNode(bone);
        EXPECT_NE(node, nullptr) << "bone " << bone;
        // NAN fails any EXPECT_NEAR, so a missing node is reported as a failure and not read
        // through a null pointer.
        return node != nullptr ? node->value : NAN;
    }

    CRefPtr<SMeshSkeletonData> pBones;
    CRefPtr<SMeshAnimationData> pKeys;
    // Held here as well as by the animation, so tests can look at node values and reference counts
    // directly.
    CRefPtr<CMeshSkeleton> pSkeleton;
    CRefPtr<CMeshAnimation> pAnimation;
};

TEST_F(MeshAnimationTest, DefinedFromCreationOn) {
    CRefPtr<CMeshAnimation> fresh = new CMeshAnimation;
    // Nothing is bound yet, so these are the constructor's own values: no animation, both times 0
    // and speed 1.
    ExpectClock(fresh, {-1, 0, 0, 1.0f});
    EXPECT_EQ(fresh->GetAnimation(), -1);
    EXPECT_EQ(fresh->GetNumMatrices(), 0);
    // Bound, one identity matrix per bone until the first computation.
    ASSERT_EQ(pAnimation->GetNumMatrices(), BONES);
    for (int bone = 0; bone < BONES; ++bone) {
        SCOPED_TRACE(bone);
        ExpectIdentity(pAnimation->GetMatrices()[bone]);
    }
}

TEST_F(MeshAnimationTest, SelectingAnotherAnimationStartsItAtSpeedOne) {
    struct SStep {
        const char* what;
        int index;
        float speedBefore;
        bool answer;
        int after;
        float speedAfter;
    };
    // The steps run in order on one animation, so each depends on the index the step before left.
    // Speed returns to 1 only when the index changes to one that exists: choosing 0 again keeps
    // 2.5, going from 0 to 1 turns 3 into 1, and a failed choice sets the index to -1 but leaves
    // the speed. Index -7 taken as unsigned is 4294967289, far past the two tables.
    const SStep steps[] = {
        {"a first animation", 0, 2.0f, true, 0, 1.0f},
        {"the same one again keeps the speed", 0, 2.5f, true, 0, 2.5f},
        {"another one", 1, 3.0f, true, 1, 1.0f},
        {"the table count", 2, 3.0f, false, -1, 3.0f},
        {"none again", -1, 3.0f, false, -1, 3.0f},
        {"back to one that exists", 1, 0.5f, true, 1, 1.0f},
        {"far past the tables", 1000, 0.5f, false, -1, 0.5f},
        {"a negative index, compared unsigned", -7, 0.5f, false, -1, 0.5f},
        {"one that exists after a failure", 0, 4.0f, true, 0, 1.0f},
        {"none", -1, 4.0f, false, -1, 4.0f},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        // Set before the selection, so that a reset to 1 can be told from a speed that was kept.
        pAnimation->SetSpeed(step.speedBefore);
        EXPECT_EQ(pAnimation->SetAnimation(step.index), step.answer);
        EXPECT_EQ(pAnimation->GetAnimation(), step.after);
        EXPECT_EQ(ReadClock(pAnimation).speed, step.speedAfter);
    }
}

// Without key tables nothing can be selected; the index asked for stays,
// and the computation shows the rest pose with moves and effectors.
TEST_F(MeshAnimationTest, WithoutKeysEverySelectionFailsAndTheRestPoseShows) {
    Rebuild(nullptr);
    pAnimation->SetSpeed(2.0f);
    // Unlike the case with tables, where a failed choice falls back to -1, the index is kept here
    // even though the answer is false. The repeated 0 shows that asking for the index already held
    // does not count as success either.
    const std::pair<int, int> steps[] = {{0, 0}, {0, 0}, {5, 5}, {-1, -1}, {1, 1}};
    for (const auto& [index, after] : steps) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(pAnimation->SetAnimation(index));
        EXPECT_EQ(pAnimation->GetAnimation(), after);
    }
    // No selection succeeded, so nothing has set the speed back to 1.
    EXPECT_EQ(ReadClock(pAnimation).speed, 2.0f);

    const STransform lift = {{0, 0, 0, 1}, {0, 4, 0}};
    CRefPtr<CProbeEffector> effector = new CProbeEffector(MatrixOf(lift));
    pAnimation->AddEffector(effector, 1, GUN);
    // The move ends at 100 and the matrices are computed at 200, so the turret has its full turn
    // of 0.5 by then.
    pAnimation->MoveBone(TURRET, 0, 0, 100, 0.5f);
    const std::vector<CMatrix4> matrices = CalcAt(200);
    ASSERT_EQ(matrices.size(), static_cast<size_t>(BONES));
    const OwnSteps own = RestWith({{TURRET, {Turned(0.5f)}}, {GUN, {lift}}});
    // LOOSE is left out, since no node carries it and it has no chain of parents to compare with.
    for (int bone : {SPARE, TURRET, HULL, GUN}) {
        SCOPED_TRACE(NAMES[bone]);
        ExpectCarries(matrices[bone], ChainOf(bone, own));
    }
}

TEST_F(MeshAnimationTest, TheKeysShownFollowTheTimeSinceTheStartAtTheSpeed) {
    struct SCase {
        const char* what;
        uint32_t start;
        uint32_t current;
        float speed;
        float step;
    };
    // Keys lie 62.5 ms apart, so 125 ms is step 2, and 250 ms at half speed is the same 125. 209
    // times 0.3 is 62.7, rounded to 63, hence 63 / 62.5. A current time of 500 with a start of
    // 1000 wraps to 4294966796 and shows the last key, step 3. So does a negative product such as
    // -10, while -1 times 0 ms is still step 0. The product 4e9 exceeds the largest signed 32-bit
    // value, 2147483647, and must also end at the last key.
    const SCase cases[] = {
        {"at the start", 1000, 1000, 1.0f, 0.0f},
        {"two keys on", 1000, 1125, 1.0f, 2.0f},
        {"half speed", 0, 250, 0.5f, 2.0f},
        {"rounded to the nearest millisecond", 0, 209, 0.3f, 63 / 62.5f},
        {"a time before the start wraps round past the end", 1000, 500, 1.0f, 3.0f},
        {"a negative speed once time has passed", 0, 10, -1.0f, 3.0f},
        {"a negative speed before any time passed", 50, 50, -1.0f, 0.0f},
        {"speed 0", 0, 5000, 0.0f, 0.0f},
        {"a product past 32 bits", 0, 2, 2e9f, 3.0f},
        {"a negative product past 32 bits", 0, 2, -2e9f, 3.0f},
    };
    // Selected once, ahead of the loop: the selection sets the speed to 1 and would undo a speed
    // set before it. The cases then change only start, speed and current time.
    ASSERT_TRUE(pAnimation->SetAnimation(0));
    const CVec3& axis = ANIMATION_AXES[0];
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        pAnimation->Start(each.start);
        pAnimation->SetSpeed(each.speed);
        const std::vector<CMatrix4> matrices = CalcAt(each.current);
        ASSERT_EQ(matrices.size(), static_cast<size_t>(BONES));
        const OwnSteps own = KeysOf(axis, each.step);
        ExpectCarries(matrices[SPARE], ChainOf(SPARE, own));
        ExpectCarries(matrices[HULL], ChainOf(HULL, own));
    }
}

// An effector that asks to be detached is let go before it could act, and
// is not asked again.
TEST_F(MeshAnimationTest, AnEffectorAnsweringFalseIsDetachedUnapplied) {
    const STransform shift = {{0, 0, 0, 1}, {0, 0, 5}};
    const STransform turn = {About(X_AXIS, 1.0f), {}};
    CRefPtr<CProbeEffector> leaving = new CProbeEffector(MatrixOf(shift), false);
    // Attached after the leaving one on the same bone, so the test also shows that detaching an
    // entry in the middle of the walk does not skip the next.
    CRefPtr<CProbeEffector> staying = new CProbeEffector(MatrixOf(turn), true);
    pAnimation->AddEffector(leaving, 3, TURRET);
    pAnimation->AddEffector(staying, 4, TURRET);
    // One reference is this test's pointer, the other the entry on the bone.
    EXPECT_EQ(leaving->GetRefCountWord(), 2u);

    std::vector<CMatrix4> matrices = CalcAt(40);
    EXPECT_EQ(leaving->Updates(), 1);
    EXPECT_EQ(leaving->LastTime(), 40u);
    EXPECT_EQ(pAnimation->GetEffector(3, TURRET), nullptr);
    EXPECT_EQ(pAnimation->GetEffector(4, TURRET), staying.Get());
    EXPECT_EQ(leaving->GetRefCountWord(), 1u) << "released";
    // Only the turn is expected. Had the detached effector still acted, its shift of 5 along z
    // would move the checked points.
    ExpectCarries(matrices[TURRET], ChainOf(TURRET, RestWith({{TURRET, {turn}}})));

    matrices = CalcAt(80);
    EXPECT_EQ(leaving->Updates(), 1);
    EXPECT_EQ(staying->Updates(), 2);
    EXPECT_EQ(staying->LastTime(), 80u);
}

// Adding an identifier the bone has replaces its entry and puts it last;
// anonymous entries repeat.
TEST_F(MeshAnimationTest, AnIdentifierAddedAgainMovesToTheEnd) {
    std::vector<const IMatrixEffector*> log;
    const STransform shift = {{0, 0, 0, 1}, {0, 0, 5}};
    const STransform turn = {About(X_AXIS, 1.0f), {}};
    CRefPtr<CProbeEffector> first = new CProbeEffector(MatrixOf(shift), true, &log);
    CRefPtr<CProbeEffector> second = new CProbeEffector(MatrixOf(turn), true, &log);
    CRefPtr<CProbeEffector> replacement = new CProbeEffector(MatrixOf(shift), true, &log);
    CRefPtr<CProbeEffector> anonymous = new CProbeEffector(NAnimMaths::IDENTITY_MATRIX, true, &log);
    // The turret's list goes from 5, 6 to 6, 5: the third call drops the first entry and appends
    // the replacement behind identifier 6.
    pAnimation->AddEffector(first, 5, TURRET);
    pAnimation->AddEffector(second, 6, TURRET);
    pAnimation->AddEffector(replacement, 5, TURRET);
    pAnimation->AddEffector(anonymous, EFFECTOR_ANONYMOUS, GUN);
    pAnimation->AddEffector(anonymous, EFFECTOR_ANONYMOUS, GUN);
    EXPECT_EQ(pAnimation->GetEffector(5, TURRET), replacement.Get());
    EXPECT_EQ(pAnimation->GetEffector(6, TURRET), second.Get());
    EXPECT_EQ(pAnimation->GetEffector(EFFECTOR_ANONYMOUS, GUN), anonymous.Get());
    EXPECT_EQ(first->GetRefCountWord(), 1u) << "released when replaced";

    const std::vector<CMatrix4> matrices = CalcAt(10);
    // The log is filled as the effectors are updated, so it shows the order in the list. The
    // anonymous effector appears twice because both its entries stayed; a repeated identifier
    // other than the anonymous one would have left a single entry.
    const std::vector<const IMatrixEffector*> order = {second.Get(), replacement.Get(), anonymous.Get(),
                                                       anonymous.Get()};
    EXPECT_EQ(log, order);
    EXPECT_EQ(first->Updates(), 0);
    // The last attached is met first by a point of the bone.
    ExpectCarries(matrices[TURRET], ChainOf(TURRET, RestWith({{TURRET, {shift, turn}}})));
}

TEST_F(MeshAnimationTest, RemovingTakesTheBonesAndIdentifiersItNames) {
    // Spare: 5. Turret: 5, 6. Hull (the root): 5. Gun: anonymous, 5.
    struct SAttached {
        int identifier;
        int bone;
    };
    constexpr size_t COUNT = 6;
    const SAttached attached[COUNT] = {{5, SPARE}, {5, TURRET}, {6, TURRET}, {5, HULL}, {-1, GUN}, {5, GUN}};
    using Action = std::function<void(CMeshAnimation&, IMatrixEffector*)>;
    struct SCase {
        const char* what;
        Action action;
        // Matches the attached array position by position. Empty braces make all six false,
        // meaning that nothing stays attached.
        std::array<bool, COUNT> kept;
        bool extraKept;
    };
    // Bone -1 stands for all bones and then the identifier is ignored, so 9 clears everything
    // although no entry has it. For a single bone the identifier must match an entry, and the
    // anonymous -1 removes nothing, so anonymous effectors go only when all bones are cleared.
    // Bones outside the skeleton are ignored. Adding takes out the old entry first, which is why
    // adding to all bones empties them and then attaches nothing.
    const SCase cases[] = {
        {"any identifier of every bone",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(9, -1); },
         {},
         false},
        {"anonymous of every bone",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(-1, -1); },
         {},
         false},
        {"anonymous of one bone",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(-1, GUN); },
         {true, true, true, true, true, true},
         false},
        {"one identifier of one bone",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(5, TURRET); },
         {true, false, true, true, true, true},
         false},
        {"the root's",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(5, MESH_BONE_ROOT); },
         {true, true, true, false, true, true},
         false},
        {"past an anonymous one",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(5, GUN); },
         {true, true, true, true, true, false},
         false},
        {"anonymous of the root",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(-1, MESH_BONE_ROOT); },
         {true, true, true, true, true, true},
         false},
        {"another negative bone",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(5, -3); },
         {true, true, true, true, true, true},
         false},
        {"the bone count",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(5, BONES); },
         {true, true, true, true, true, true},
         false},
        {"an identifier the bone lacks",
         [](CMeshAnimation& a, IMatrixEffector*) { a.RemoveEffector(7, TURRET); },
         {true, true, true, true, true, true},
         false},
        {"adding to every bone removes from every bone and adds nothing",
         [](CMeshAnimation& a, IMatrixEffector* extra) { a.AddEffector(extra, 5, MESH_BONE_ALL); },
         {},
         false},
        {"adding in place of one",
         [](CMeshAnimation& a, IMatrixEffector* extra) { a.AddEffector(extra, 5, TURRET); },
         {true, false, true, true, true, true},
         true},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        Rebuild(pKeys);
        // These pointers keep the effectors alive after removal, so their counts can still be read
        // below.
        std::vector<CRefPtr<CProbeEffector>> effectors;
        for (const SAttached& one : attached) {
            effectors.emplace_back(new CProbeEffector);
            pAnimation->AddEffector(effectors.back(), one.identifier, one.bone);
        }
        CRefPtr<CProbeEffector> extra = new CProbeEffector;
        // Only the two adding cases use the extra effector; the removing ones ignore it.
        each.action(*pAnimation, extra);
        CalcAt(10);
        for (size_t i = 0; i < COUNT; ++i) {
            SCOPED_TRACE(::testing::Message()
                         << "identifier " << attached[i].identifier << " of " << NAMES[attached[i].bone]);
            // Two separate signs are checked: an update shows that the entry is still walked, and
            // a reference count of 2 that the bone still holds the effector. A removal that forgot
            // to release would pass the first and fail the second.
            EXPECT_EQ(effectors[i]->Updates(), each.kept[i] ? 1 : 0);
            EXPECT_EQ(effectors[i]->GetRefCountWord(), each.kept[i] ? 2u : 1u);
        }
        EXPECT_EQ(extra->Updates(), each.extraKept ? 1 : 0);
        EXPECT_EQ(extra->GetRefCountWord(), each.extraKept ? 2u : 1u);
    }
}

TEST_F(MeshAnimationTest, TheRootBoneNumberNamesTheRootsEffectors) {
    CRefPtr<CProbeEffector> effector = new CProbeEffector;
    pAnimation->AddEffector(effector, 8, MESH_BONE_ROOT);
    // The hull is the root of this skeleton, so an effector added under MESH_BONE_ROOT is found
    // under the hull's own number too. The lookup does not accept MESH_BONE_ALL, although removing
    // does.
    EXPECT_EQ(pAnimation->GetEffector(8, HULL), effector.Get());
    EXPECT_EQ(pAnimation->GetEffector(8, MESH_BONE_ROOT), effector.Get());
    EXPECT_EQ(pAnimation->GetEffector(9, MESH_BONE_ROOT), nullptr);
    EXPECT_EQ(pAnimation->GetEffector(8, MESH_BONE_ALL), nullptr);
    EXPECT_EQ(pAnimation->GetEffector(8, -3), nullptr);
    pAnimation->RemoveEffector(8, MESH_BONE_ROOT);
    EXPECT_EQ(pAnimation->GetEffector(8, HULL), nullptr);
    EXPECT_EQ(effector->GetRefCountWord(), 1u);

    // A null effector adds nothing and leaves the entry it would replace.
    pAnimation->AddEffector(effector, 8, TURRET);
    // The null check has to come before the removal of the old entry; in the other order this call
    // would act as a removal.
    pAnimation->AddEffector(nullptr, 8, TURRET);
    EXPECT_EQ(pAnimation->GetEffector(8, TURRET), effector.Get());
}

// The caller must name a bone the skeleton carries; others are ignored.
TEST_F(MeshAnimationTest, BonesTheSkeletonDoesNotCarryTakeNoEffectors) {
    const std::pair<const char*, int> bones[] = {
        {"the bone count", BONES}, {"far past it", 1000}, {"a bone no node carries", LOOSE}, {"-3", -3}};
    for (const auto& [what, bone] : bones) {
        SCOPED_TRACE(what);
        Rebuild(pKeys);
        CRefPtr<CProbeEffector> effector = new CProbeEffector;
        pAnimation->AddEffector(effector, 8, bone);
        EXPECT_EQ(pAnimation->GetEffector(8, bone), nullptr);
        // The count of 1 shows that the effector was not taken and kept somewhere out of reach.
        EXPECT_EQ(effector->GetRefCountWord(), 1u);
        CalcAt(10);
        EXPECT_EQ(effector->Updates(), 0);
    }
}

TEST_F(MeshAnimationTest, StoppedBonesHoldTheValueTheyHadThen) {
    struct SCase {
        const char* what;
        int bone;
        float turret;
        float gun;
    };
    // At 500 both moves are half done, so a stopped turret holds 1.0 * 0.5 = 0.5 and a stopped gun
    // 2.0 * 0.5 = 1.0. Bones not stopped go on to 1.0 and 2.0. Numbers that name no carried bone
    // stop nothing.
    const SCase cases[] = {
        {"every bone", MESH_BONE_ALL, 0.5f, 1.0f},
        {"one bone", TURRET, 0.5f, 2.0f},
        {"the other", GUN, 1.0f, 1.0f},
        {"the bone count", BONES, 1.0f, 2.0f},
        {"-5", -5, 1.0f, 2.0f},
        {"a bone no node carries", LOOSE, 1.0f, 2.0f},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        Rebuild(pKeys);
        pAnimation->MoveBone(TURRET, 0, 0, 1000, 1.0f);
        pAnimation->MoveBone(GUN, 0, 0, 1000, 2.0f);
        pAnimation->StopBones(500, each.bone);
        // 2000 lies well past the end of both moves, so a bone that was only slowed or delayed
        // would show a different value from one that was stopped.
        const std::vector<CMatrix4> matrices = CalcAt(2000);
        EXPECT_NEAR(ValueOf(TURRET), each.turret, 1e-5f);
        EXPECT_NEAR(ValueOf(GUN), each.gun, 1e-5f);
        const OwnSteps own = RestWith({{TURRET, {Turned(each.turret)}}, {GUN, {Slid(each.gun)}}});
        ASSERT_EQ(matrices.size(), static_cast<size_t>(BONES));
        ExpectCarries(matrices[TURRET], ChainOf(TURRET, own));
        ExpectCarries(matrices[SPARE], ChainOf(SPARE, own));
    }
}

// A new move replaces what was planned from its start on and continues from
// the value the bone has then. Before that start the cut move runs at the
// rate the skeleton gives it, which is its business.
TEST_F(MeshAnimationTest, AMoveReplacesThePlanFromItsStartOn) {
    pAnimation->MoveBone(GUN, 0, 0, 1000, 1.0f);
    pAnimation->MoveBone(GUN, 200, 500, 1500, -1.0f);
    // The first move has reached 0.5 when the second takes over at 500. From there it covers -1.5
    // in 1000 ms, so at 1000 the value is 0.5 - 0.75 = -0.25. It arrives at -1 at 1500 and stays
    // there.
    const std::pair<uint32_t, float> timeline[] = {{500, 0.5f}, {1000, -0.25f}, {1500, -1.0f}, {3000, -1.0f}};
    for (const auto& [time, value] : timeline) {
        SCOPED_TRACE(time);
        const std::vector<CMatrix4> matrices = CalcAt(time);
        EXPECT_NEAR(ValueOf(GUN), value, 1e-5f);
        ASSERT_EQ(matrices.size(), static_cast<size_t>(BONES));
        ExpectCarries(matrices[GUN], ChainOf(GUN, RestWith({{GUN, {Slid(value)}}})));
    }
}

TEST_F(MeshAnimationTest, MovesOfBonesTheSkeletonDoesNotCarryDoNothing) {
    // MESH_BONE_ALL and MESH_BONE_ROOT are in this list because a move needs a real bone number,
    // although stopping accepts the one and effectors the other.
    for (int bone : {LOOSE, BONES, 1000, MESH_BONE_ALL, MESH_BONE_ROOT, -7}) {
        SCOPED_TRACE(bone);
        Rebuild(pKeys);
        pAnimation->MoveBone(bone, 0, 0, 1000, 1.0f);
        CalcAt(1000);
        // Looks at all the nodes, so a move that landed on the wrong bone is found too. The value
        // is checked besides the list, as the move would have reached 1 by this time.
        pSkeleton->ForEachIndexedNode([](SBoneNode& node) {
            EXPECT_TRUE(node.moves.empty()) << "bone " << node.bone;
            EXPECT_EQ(node.value, 0.0f) << "bone " << node.bone;
        });
    }
}

TEST_F(MeshAnimationTest, TheRootMatrixAloneLeavesTheArrayAsItWas) {
    ASSERT_TRUE(pAnimation->SetAnimation(1));
    pAnimation->Start(0);
    // The copy is taken before the effector is attached and the time moves on, so a root
    // computation that touched the array would show as a difference in bytes.
    const std::vector<CMatrix4> before = CalcAt(0);
    ASSERT_EQ(before.size(), static_cast<size_t>(BONES));

    const STransform lift = {{0, 0, 0, 1}, {0, 4, 0}};
    CRefPtr<CProbeEffector> effector = new CProbeEffector(MatrixOf(lift));
    pAnimation->AddEffector(effector, 2, MESH_BONE_ROOT);
    pAnimation->Update(1000);
    // Filled with known contents first, so a computation that writes nothing cannot leave a matrix
    // that happens to be right.
    CMatrix4 root = Sentinel();
    pAnimation->CalcRootMatrix(Placement(), root);
    EXPECT_EQ(GetBoneStack().GetTop(), 0);
    EXPECT_EQ(GetEffectorStack().GetTop(), 0);
    EXPECT_EQ(effector->Updates(), 1);
    // A point meets the effector's lift first, then the hull's key, then the placement. At 1000 ms
    // the animation is long past its keys, so the last one is shown.
    ExpectCarries(
        root, {lift, KeyAt(ANIMATION_AXES[1], TRACK[HULL], static_cast<float>(KEY_STEPS - 1)), PLACEMENT});
    ASSERT_EQ(pAnimation->GetNumMatrices(), BONES);
    for (int bone = 0; bone < BONES; ++bone)
        EXPECT_TRUE(SameBytes(pAnimation->GetMatrices()[bone], before[bone])) << NAMES[bone];
}

TEST_F(MeshAnimationTest, AnEffectorOnTwoBonesIsUpdatedForEach) {
    CRefPtr<CMatrixEffectorLeveling> leveling = new CMatrixEffectorLeveling;
    // The normal has unit length, since 0.36 + 0.64 is 1.
    leveling->SetNormal({0, 0.6f, 0.8f}, 1);
    pAnimation->AddEffector(leveling, 4, TURRET);
    pAnimation->AddEffector(leveling, 4, GUN);
    CalcAt(10);
    EXPECT_EQ(LevelingUpdates(leveling), 2.0f);
    CalcAt(20);
    EXPECT_EQ(LevelingUpdates(leveling), 4.0f);
    CMatrix4 root;
    // Asking for the root alone still updates the effectors of the other bones: neither entry is
    // on the root, yet the count goes from 4 to 6. Code that calls both computations in one frame
    // therefore updates its effectors twice.
    pAnimation->CalcRootMatrix(Placement(), root);
    EXPECT_EQ(LevelingUpdates(leveling), 6.0f);
}

TEST_F(MeshAnimationTest, BoneNamesAsFarAsTheCallersArrayReaches) {
    const char* const unwritten = "unwritten";
    std::vector<const char*> names(BONES, unwritten);
    pAnimation->GetBoneNames(names);
    for (int bone = 0; bone < BONES; ++bone) {
        // The pointers are compared, not the text. The names are not copied, so a caller may use
        // them only as long as the skeleton data lives.
        EXPECT_EQ(names[bone], pBones->GetBones()[bone].name.c_str()) << "the data's own text";
        EXPECT_STREQ(names[bone], NAMES[bone]);
    }
    // Exactly as long as it reaches, so that a write past it is caught.
    std::vector<const char*> two(2, unwritten);
    pAnimation->GetBoneNames(two);
    EXPECT_STREQ(two[0], "Spare");
    EXPECT_STREQ(two[1], "Turret");

    ASSERT_EQ(pAnimation->GetNumListedBones(), 2);
    ASSERT_NE(pAnimation->GetListedBones(), nullptr);
    // Listed bones keep the order of the list, not that of the bone numbers: here the gun comes
    // before the turret, and the names below follow the same order.
    EXPECT_EQ(pAnimation->GetListedBones()[0], GUN);
    EXPECT_EQ(pAnimation->GetListedBones()[1], TURRET);
    std::vector<const char*> listed(2, unwritten);
    pAnimation->GetListedBoneNames(listed);
    EXPECT_STREQ(listed[0], "Gun");
    EXPECT_STREQ(listed[1], "Turret");
    std::vector<const char*> one(1, unwritten);
    pAnimation->GetListedBoneNames(one);
    EXPECT_STREQ(one[0], "Gun");
}

TEST_F(MeshAnimationTest, ASavedGameCarriesTheClockMatricesAndEffectors) {
    ASSERT_TRUE(pAnimation->SetAnimation(1));
    // Has to follow SetAnimation, which would set the speed back to 1 and leave the saved 1.5
    // untested.
    pAnimation->SetSpeed(1.5f);
    pAnimation->Start(300);
    CRefPtr<CMatrixEffectorLeveling> leveling = new CMatrixEffectorLeveling;
    leveling->SetNormal({0, 0.6f, 0.8f}, 1);
    CRefPtr<CMatrixEffectorJogging> jogging = new CMatrixEffectorJogging;
    jogging->SetStartTime(50, 0);
    pAnimation->AddEffector(leveling, 7, TURRET);
    pAnimation->AddEffector(jogging, EFFECTOR_ANONYMOUS, GUN);
    // The same object as on the turret, under another identifier, to show that saving keeps one
    // shared effector and does not turn it into two.
    pAnimation->AddEffector(leveling, 9, GUN);
    // Computed before saving, so that the matrices are no longer the identity ones a restored
    // animation might have by default, and the current time differs from the start.
    CalcAt(900);

    CRefPtr<CMeshAnimation> copy = ThroughSavedGame(pAnimation.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetAnimation(), 1);
    ExpectClock(copy, {1, 300, 900, 1.5f});
    ASSERT_EQ(copy->GetNumMatrices(), BONES);
    for (int bone = 0; bone < BONES; ++bone)
        EXPECT_TRUE(SameBytes(copy->GetMatrices()[bone], pAnimation->GetMatrices()[bone])) << NAMES[bone];
    auto* leveled = dynamic_cast<CMatrixEffectorLeveling*>(copy->GetEffector(7, TURRET));
    ASSERT_NE(leveled, nullptr);
    EXPECT_EQ(copy->GetEffector(9, GUN), leveled) << "one object on both bones";
    EXPECT_EQ(EffectorBytes(leveled), EffectorBytes(leveling));
    auto* jogged = dynamic_cast<CMatrixEffectorJogging*>(copy->GetEffector(EFFECTOR_ANONYMOUS, GUN));
    ASSERT_NE(jogged, nullptr);
    EXPECT_EQ(EffectorBytes(jogged), EffectorBytes(jogging));

    // The chunks as they lie.
    CRefPtr<IStructureSaver> reader = Open(SavedForm(pAnimation), AnimClasses());
    ASSERT_TRUE(reader->StartChunk(5));
    int32_t count = 0;
    reader->DataChunk(1, &count, sizeof(count));
    EXPECT_EQ(count, BONES);
    // A matrix is 16 floats of 4 bytes, 64 bytes in all, and the matrices lie one after another
    // without gaps.
    ASSERT_EQ(reader->GetChunkLength(2), BONES * 64);
    std::vector<CMatrix4> matrices(BONES);
    reader->DataChunk(2, matrices.data(), BONES * 64);
    EXPECT_TRUE(SameBytes(matrices[GUN], pAnimation->GetMatrices()[GUN]));
    reader->FinishChunk();
    ASSERT_TRUE(reader->StartChunk(6));
    EXPECT_NE(dynamic_cast<CMeshSkeleton*>(reader->LoadObject()), nullptr);
    reader->FinishChunk();
    ASSERT_TRUE(reader->StartChunk(7));
    EXPECT_NE(dynamic_cast<SMeshAnimationData*>(reader->LoadObject()), nullptr);
    reader->FinishChunk();
    ASSERT_TRUE(reader->StartChunk(8));
    // There is one list for each bone, also for bones without effectors, because a list belongs to
    // a bone by its position alone.
    EXPECT_EQ(reader->CountChunks(1), BONES);
    // The counter starts at 1, so the list of bone GUN is number GUN + 1.
    reader->SetChunkCounter(GUN + 1);
    ASSERT_TRUE(reader->StartChunk(1));
    EXPECT_EQ(reader->CountChunks(1), 2);
    // The gun's second entry is the levelling effector with identifier 9; the anonymous one was
    // attached before it.
    reader->SetChunkCounter(2);
    ASSERT_TRUE(reader->StartChunk(1));
    int32_t identifier = 0;
    EXPECT_TRUE(reader->DataChunk(2, &identifier, sizeof(identifier)));
    EXPECT_EQ(identifier, 9);
    ASSERT_TRUE(reader->StartChunk(1));
    EXPECT_NE(dynamic_cast<CMatrixEffectorLeveling*>(reader->LoadObject()), nullptr);
}

// A saved game is outside data: its lists and matrices are fitted to the
// skeleton's bones before the next computation, the extra lists released.
TEST_F(MeshAnimationTest, SavedListsAndMatricesAreFittedToTheBones) {
    struct SCase {
        const char* what;
        int32_t statedMatrices;
        int writtenMatrices;
        int lists;
    };
    // The stated count and the matrices written are varied separately: 1000 stated with 2 written
    // must not lead to a read past the chunk, and -3 must not become a size. The number of lists
    // varies on its own as well.
    const SCase cases[] = {
        {"fewer than the bones", 2, 2, 3},
        {"more than the bones", 8, 8, 8},
        {"none", 0, 0, 0},
        {"a count past the matrices written", 1000, 2, 5},
        {"a negative count", -3, 0, 6},
    };
    constexpr int32_t IDENTIFIER = 40;
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        Rebuild(pKeys);
        CRefPtr<CMatrixEffectorLeveling> original = new CMatrixEffectorLeveling;
        // Chunks 6 and 7 are left out, so the animation keeps the skeleton and keys it was bound
        // to, and the lists and matrices are fitted to those bones.
        const Bytes saved = Save(
            [&](IStructureSaver* saver) {
                int32_t animation = -1;
                uint32_t time = 0;
                float speed = 1.0f;
                saver->DataChunk(1, &animation, 4);
                saver->DataChunk(2, &time, 4);
                saver->DataChunk(3, &time, 4);
                saver->DataChunk(4, &speed, 4);
                saver->StartChunk(5);
                int32_t count = each.statedMatrices;
                saver->DataChunk(1, &count, sizeof(count));
                // The written matrices have contents that match no bone, so one that survived the
                // next computation would fail the check against the rest pose.
                std::vector<CMatrix4> matrices(static_cast<size_t>(each.writtenMatrices), Sentinel());
                if (!matrices.empty())
                    saver->DataChunk(2, matrices.data(), static_cast<int>(matrices.size() * 64));
                saver->FinishChunk();
                saver->StartChunk(8);
                for (int list = 0; list < each.lists; ++list) {
                    saver->StartChunk(1);
                    // The same effector goes into the turret's list and into the lists past the
                    // last bone. If one of those were kept, both the update count and the
                    // reference count further down would be too high.
                    if (list == TURRET || list >= BONES)
                        WriteEntry(saver, original, IDENTIFIER + list);
                    saver->FinishChunk();
                }
                saver->FinishChunk();
            },
            AnimClasses());
        pAnimation->Serialize(Open(saved, AnimClasses()));
        CRefPtr<CMatrixEffectorLeveling> restored =
            dynamic_cast<CMatrixEffectorLeveling*>(pAnimation->GetEffector(IDENTIFIER + TURRET, TURRET));
        // With no lists at all there is no turret entry to restore; the other cases have at least
        // three lists and so reach the turret.
        EXPECT_EQ(restored != nullptr, each.lists > TURRET);

        const std::vector<CMatrix4> matrices = CalcAt(10);
        ASSERT_EQ(matrices.size(), static_cast<size_t>(BONES));
        // The levelling effector has no normal: its matrix is the identity.
        for (int bone : {SPARE, TURRET, HULL, GUN}) {
            SCOPED_TRACE(NAMES[bone]);
            ExpectCarries(matrices[bone], ChainOf(bone, RestOf));
        }
        if (restored) {
            EXPECT_EQ(LevelingUpdates(restored), 1.0f) << "only on the bone that exists";
            // The two references are the pointer in this test and the turret's entry.
            EXPECT_EQ(restored->GetRefCountWord(), 2u) << "the lists past the bones let it go";
        }
    }
}

// Objects of another class where the skeleton, the key tables or an
// effector belong are not taken.
TEST_F(MeshAnimationTest, SavedObjectsOfTheWrongClassAreNotTaken) {
    CRefPtr<CMatrixEffectorLeveling> leveling = new CMatrixEffectorLeveling;
    struct SCase {
        const char* what;
        IRefCount* skeleton;
        IRefCount* keys;
        IRefCount* effector;
        int afterSelecting;
    };
    // The first case swaps the classes, but its second effector entry is a proper one. Even that
    // cannot be found, because without a skeleton there is no bone to look it up on. The second
    // case shows that the same chunks are accepted when the classes fit.
    const SCase cases[] = {
        {"each of another class", pKeys.Get(), pSkeleton.Get(), pSkeleton.Get(), 1},
        {"each of its class", pSkeleton.Get(), pKeys.Get(), leveling.Get(), -1},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        const Bytes saved = Save(
            [&](IStructureSaver* saver) {
                saver->StartChunk(6);
                saver->StoreObject(each.skeleton);
                saver->FinishChunk();
                saver->StartChunk(7);
                saver->StoreObject(each.keys);
                saver->FinishChunk();
                saver->StartChunk(8);
                saver->StartChunk(1);
                WriteEntry(saver, each.effector, 3);
                // A valid entry behind the doubtful one, to show that refusing an object does not
                // end the reading of the list.
                WriteEntry(saver, leveling, 4);
                saver->FinishChunk();
                saver->FinishChunk();
            },
            AnimClasses());
        CRefPtr<CMeshAnimation> animation = new CMeshAnimation;
        animation->Serialize(Open(saved, AnimClasses()));
        EXPECT_EQ(animation->GetNumListedBones(), 0);
        // Without key tables the index asked for stays; with empty ones it
        // falls back to none.
        EXPECT_FALSE(animation->SetAnimation(1));
        EXPECT_EQ(animation->GetAnimation(), each.afterSelecting);
        // Effectors are found on bones the restored skeleton carries.
        const bool carried = each.skeleton == pSkeleton.Get();
        EXPECT_EQ(animation->GetEffector(3, 0) != nullptr, carried && each.effector == leveling.Get());
        EXPECT_EQ(dynamic_cast<CMatrixEffectorLeveling*>(animation->GetEffector(4, 0)) != nullptr, carried);
        // The result is not used; the call has to cope with an animation that has no matrices to
        // fill and still leave the bone stack balanced.
        animation->CalcMatrices(Placement());
        EXPECT_EQ(GetBoneStack().GetTop(), 0);
        EXPECT_EQ(animation->GetNumMatrices(), 0);
    }
}

TEST_F(MeshAnimationTest, EmptiedWhenTheLastOwnerLetsGoButTheCurrentTimeStays) {
    // Taken before binding, so that equal counts afterwards mean the animation gave back exactly
    // the references it took.
    const uint32_t skeletonWord = pSkeleton->GetRefCountWord();
    const uint32_t keysWord = pKeys->GetRefCountWord();
    CRefPtr<CProbeEffector> effector = new CProbeEffector;
    auto* made = new CMeshAnimation;
    COwnerPtr<CMeshAnimation> owner = made;
    // Keeps the object itself in memory after the owner lets go, so its emptied state can be
    // examined. The plain pointer above is used only while both exist.
    CRefPtr<CMeshAnimation> holder = made;
    made->Bind(pSkeleton, pKeys);
    ASSERT_TRUE(made->SetAnimation(1));
    made->SetSpeed(2.0f);
    made->Start(100);
    made->Update(700);
    made->AddEffector(effector, 1, TURRET);
    made->CalcMatrices(Placement());

    // Letting go of the last owner empties the object at once, although a reference remains: the
    // skeleton, keys and effector are released here and not when the holder goes.
    owner.Reset();
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(pSkeleton->GetRefCountWord(), skeletonWord);
    EXPECT_EQ(pKeys->GetRefCountWord(), keysWord);
    EXPECT_EQ(effector->GetRefCountWord(), 1u);
    EXPECT_EQ(holder->GetNumMatrices(), 0);
    EXPECT_EQ(holder->GetEffector(1, TURRET), nullptr);
    EXPECT_EQ(holder->GetNumListedBones(), 0);
    EXPECT_EQ(holder->GetAnimation(), -1);
    // Animation, start and speed return to their values from creation, in place of 1, 100 and 2.
    // The 700 from the last Update stays.
    ExpectClock(holder, {-1, 0, 700, 1.0f});
}

}  // namespace
