// The animation manager: animation objects made from files loaded once per
// name into its four tables, the tables cleared, saved and restored.
#include "anim/AnimationManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "anim/mesh/MeshAnimation.h"
#include "anim/sprites/ComplexSprite.h"
#include "anim/sprites/SpriteAnimation.h"
#include "tests/anim/AnimFileFixture.h"
#include "tests/support/GlobalVarText.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

constexpr int32_t FRAME_TIME = 100;
constexpr int SKELETON_FILE_BONES = 3;
// The left edge of sprite 0 of Castle(); sprite 1's lies elsewhere.
constexpr int SPRITE_0_LEFT = 7;

// One animation whose direction 0 runs `steps` frames, so that its length
// tells the files apart.
Bytes WalkFile(int steps) {
    SSpriteAnimationFormat::SAnimation walk;
    walk.frames.resize(1);
    walk.directions = {std::vector<int16_t>(static_cast<size_t>(steps), 0)};
    walk.frameTime = FRAME_TIME;
    return SpriteAnimationFileBytes(OnFile({walk}));
}

SSpriteOnFile Sprite(float left) {
    SSpriteOnFile sprite;
    SSpritesPack::SPart part;
    part.size = 2.0f;
    sprite.parts = {part};
    sprite.maskValues = {0, 3};
    sprite.maskRowCounts = {2};
    sprite.bounds = {left, 0.0f, left + 10.0f, 10.0f};
    return sprite;
}

Bytes CastleFile() { return SpritesPackFileBytes({Sprite(SPRITE_0_LEFT), Sprite(50.0f)}); }

// Bone 0 is the root over bones 1 and 2; bone i reads track i.
Bytes TankSkeletonFile() {
    SSkeletonOnFile skeleton;
    std::vector<SBoneOnFile> bones(SKELETON_FILE_BONES);
    for (int i = 0; i < SKELETON_FILE_BONES; ++i) {
        bones[i].name = "Bone" + std::to_string(i);
        bones[i].trackIndex = i;
        bones[i].position = CVec3{static_cast<float>(i), 0, 0};
        bones[i].rotation = CQuat{0, 0, 0, 1};
        bones[i].children = std::vector<int32_t>{};
    }
    bones[0].children = {1, 2};
    skeleton.bones = bones;
    skeleton.rootBone = 0;
    return SkeletonFileBytes({skeleton});
}

// One animation of two steps for each bone's track.
Bytes TankAnimationFile() {
    SKeyTableOnFile table{2, SKELETON_FILE_BONES,
                          std::vector<SAnimationKey>(2 * SKELETON_FILE_BONES, {{0, 0, 0}, {0, 0, 0, 1}})};
    return MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>{{"Drive", table}});
}

// The resource the table holds under the name, or null.
template <class Resource, int TYPE_ID>
Resource* Held(const CBasicShare<Resource, TYPE_ID>& share, const std::string& name) {
    Resource* found = nullptr;
    share.ForEach([&](const std::string& key, Resource* resource) {
        if (key == name)
            found = resource;
    });
    return found;
}

// The identifiers of the chunks inside the main data chunk of a saved
// stream, in the order they lie there.
std::vector<int> MainChunkIDs(const Bytes& bytes) {
    struct SSpan {
        int id;
        size_t begin;
        size_t end;
    };
    const auto chunksIn = [&](size_t at, size_t end) {
        std::vector<SSpan> chunks;
        while (at + 2 <= end) {
            uint32_t word = bytes[at + 1];
            size_t header = 2;
            if ((word & 1) != 0) {
                if (at + 5 > end)
                    break;
                word |= static_cast<uint32_t>(bytes[at + 2]) << 8 |
                        static_cast<uint32_t>(bytes[at + 3]) << 16 |
                        static_cast<uint32_t>(bytes[at + 4]) << 24;
                header = 5;
            }
            const size_t first = at + header;
            const size_t last = first + (word >> 1);
            if (last > end)
                break;
            chunks.push_back({bytes[at], first, last});
            at = last;
        }
        EXPECT_EQ(at, end) << "chunks do not fill their parent";
        return chunks;
    };
    std::vector<int> ids;
    for (const SSpan& top : chunksIn(0, bytes.size())) {
        if (top.id == 1) {
            for (const SSpan& inner : chunksIn(top.begin, top.end))
                ids.push_back(inner.id);
        }
    }
    return ids;
}

class CFixedEffector : public CTRefCount<IMatrixEffector> {
public:
    bool Update(uint32_t /*time*/) override { return true; }
    void SetStartTime(uint32_t /*time*/, int /*param*/) override {}
    const CMatrix4* GetMatrix() override { return &oMatrix; }

private:
    CMatrix4 oMatrix;
};

class AnimationManagerTest : public CAnimFileFixture {
protected:
    void SetUp() override {
        CAnimFileFixture::SetUp();
        AnimClasses();
        pManager = new CAnimationManager;
        ASSERT_TRUE(pManager->Init());
    }

    void TearDown() override {
        pManager.Reset();
        CAnimFileFixture::TearDown();
    }

    // Skeleton and mesh-animation files apart, so that a name may lack
    // either; the tables read the variables at every load.
    static void UseMeshExtensions() {
        auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
        vars->SetVar("SharedResource.Mesh.Skeleton.Ext", ".skel");
        vars->SetVar("SharedResource.Mesh.Animation.Ext", ".anim");
    }

    // One file of every kind: "walk", "castle", and "tank" for both mesh
    // tables.
    void WriteEveryKind() {
        UseMeshExtensions();
        WriteFile("walk", WalkFile(3));
        WriteFile("castle", CastleFile());
        WriteFile("tank.skel", TankSkeletonFile());
        WriteFile("tank.anim", TankAnimationFile());
    }

    // Whether each table, in the manager's table order, holds the name.
    std::vector<bool> Holding(const CAnimationManager* manager, const std::string& name) const {
        return {manager->GetSpriteAnimationShare().Holds(name), manager->GetComplexSpriteShare().Holds(name),
                manager->GetMeshSkeletonShare().Holds(name), manager->GetMeshAnimationShare().Holds(name)};
    }

    CRefPtr<CAnimationManager> pManager;
};

using Tables = std::vector<bool>;
const Tables NONE = {false, false, false, false};

TEST_F(AnimationManagerTest, InitPublishesTheEmptyExtensionsOfItsFourKinds) {
    for (const char* name :
         {"SharedResource.Sprite.Animation.Ext", "SharedResource.ComplexSprite.Animation.Ext",
          "SharedResource.Mesh.Skeleton.Ext", "SharedResource.Mesh.Animation.Ext"})
        EXPECT_EQ(GlobalVarText(name), "") << name;
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 0);
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 0);
}

// The program creates the manager on the module's factory, publishes it
// under its class identifier and finds it among the shared-resource
// managers by run-time type.
TEST_F(AnimationManagerTest, TheCommonFactoryMakesTheManagerUnderItsIdentifiers) {
    EXPECT_EQ(ANIMATION_MODULE_ID, 0x10020001);
    EXPECT_EQ(CLASS_ID_ANIMATION_MANAGER, 0x10020002);
    EXPECT_EQ(SINGLETON_ANIMATION_MANAGER, 0x10020002);
    CRefPtr<IRefCount> made = CreateCommonObject<IRefCount>(CLASS_ID_ANIMATION_MANAGER);
    EXPECT_NE(dynamic_cast<CAnimationManager*>(made.Get()), nullptr);
    EXPECT_NE(dynamic_cast<ISharedManager*>(made.Get()), nullptr);
}

// The file is rewritten between the two requests: only a reload reads it
// again, and both objects show the one format either way.
TEST_F(AnimationManagerTest, RequestsForOneSpriteNameShareOneFormat) {
    const struct {
        int reloadMode;
        int length;
    } CASES[] = {{SHARE_RELOAD_NEVER, 3 * FRAME_TIME}, {SHARE_RELOAD_ALWAYS, 5 * FRAME_TIME}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.reloadMode);
        pManager = new CAnimationManager;
        pManager->SetReloadMode(test.reloadMode);
        WriteFile("walk", WalkFile(3));
        CRefPtr<ISpriteAnimation> first = pManager->CreateSpriteAnimation("walk");
        WriteFile("walk", WalkFile(5));
        CRefPtr<ISpriteAnimation> second = pManager->CreateSpriteAnimation("walk");
        ASSERT_NE(dynamic_cast<CSpriteAnimation*>(first.Get()), nullptr);
        ASSERT_NE(dynamic_cast<CSpriteAnimation*>(second.Get()), nullptr);
        EXPECT_NE(first.Get(), second.Get());
        EXPECT_EQ(second->GetLength(0), test.length);
        EXPECT_EQ(first->GetLength(0), test.length);
        SSpriteAnimationFormat* format = Held(pManager->GetSpriteAnimationShare(), "walk");
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->GetRefCount(), static_cast<uint32_t>(REF_OWNING + 2));
        EXPECT_EQ(Holding(pManager, "walk"), (Tables{true, false, false, false}));
    }
}

TEST_F(AnimationManagerTest, APackNameGivesAComplexSpriteShowingSpriteZero) {
    WriteFile("castle", CastleFile());
    CRefPtr<ISpriteAnimation> sprite = pManager->CreateSpriteAnimation("castle");
    ASSERT_NE(dynamic_cast<CComplexSprite*>(sprite.Get()), nullptr);
    EXPECT_EQ(sprite->GetFrameIndex(), 0);
    EXPECT_EQ(sprite->GetFrame()->pixels.x1, SPRITE_0_LEFT);
    EXPECT_EQ(Holding(pManager, "castle"), (Tables{false, true, false, false}));
    EXPECT_EQ(Held(pManager->GetComplexSpriteShare(), "castle")->GetRefCount(),
              static_cast<uint32_t>(REF_OWNING + 1));
}

// Neither kind takes the file, or there is none: nothing comes and nothing
// is remembered.
TEST_F(AnimationManagerTest, ANameWithoutALoadableFileGivesNothing) {
    // A signature that is neither a sprite animation's nor a pack's.
    WriteFile("odd", SpriteAnimationFileBytes({}, 7));
    const struct {
        const char* name;
        bool mesh;
    } CASES[] = {{"ghost", false}, {"ghost", true}, {"odd", false}, {nullptr, false}, {nullptr, true}};
    for (const auto& test : CASES) {
        const std::string name = test.name != nullptr ? test.name : "<null>";
        SCOPED_TRACE(name + (test.mesh ? " mesh" : " sprite"));
        if (test.mesh)
            EXPECT_EQ(pManager->CreateMeshAnimation(test.name), nullptr);
        else
            EXPECT_EQ(pManager->CreateSpriteAnimation(test.name), nullptr);
        EXPECT_EQ(Holding(pManager, name), NONE);
    }
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 0);
}

// Without an animation file the mesh animation has no animations; with or
// without, it has a matrix and an effector list per bone, and its skeleton
// instance goes with it.
TEST_F(AnimationManagerTest, AMeshAnimationHasItsOwnSkeletonAndOneEntryPerBone) {
    UseMeshExtensions();
    WriteFile("tank.skel", TankSkeletonFile());
    for (const bool withAnimations : {false, true}) {
        SCOPED_TRACE(withAnimations);
        pManager = new CAnimationManager;
        if (withAnimations)
            WriteFile("tank.anim", TankAnimationFile());
        CRefPtr<IMeshAnimation> animation = pManager->CreateMeshAnimation("tank");
        ASSERT_NE(dynamic_cast<CMeshAnimation*>(animation.Get()), nullptr);
        EXPECT_EQ(Holding(pManager, "tank"), (Tables{false, false, true, withAnimations}));
        EXPECT_EQ(animation->SetAnimation(0), withAnimations);
        EXPECT_EQ(animation->GetNumMatrices(), SKELETON_FILE_BONES);

        CRefPtr<IMatrixEffector> effector = new CFixedEffector;
        animation->AddEffector(effector, 5, SKELETON_FILE_BONES - 1);
        animation->AddEffector(effector, 6, SKELETON_FILE_BONES);
        EXPECT_EQ(animation->GetEffector(5, SKELETON_FILE_BONES - 1), effector.Get());
        EXPECT_EQ(animation->GetEffector(6, SKELETON_FILE_BONES), nullptr);

        SMeshSkeletonData* skeleton = Held(pManager->GetMeshSkeletonShare(), "tank");
        ASSERT_NE(skeleton, nullptr);
        // The skeleton instance's plain reference, alive with the animation.
        EXPECT_EQ(skeleton->GetRefCount(), static_cast<uint32_t>(REF_OWNING + 1));
        if (withAnimations) {
            EXPECT_EQ(Held(pManager->GetMeshAnimationShare(), "tank")->GetRefCount(),
                      static_cast<uint32_t>(REF_OWNING + 1));
        }
        animation.Reset();
        EXPECT_EQ(skeleton->GetRefCount(), static_cast<uint32_t>(REF_OWNING));
    }
}

TEST_F(AnimationManagerTest, WithoutASkeletonNoMeshAnimationFileIsLoaded) {
    UseMeshExtensions();
    WriteFile("tank.anim", TankAnimationFile());
    EXPECT_EQ(pManager->CreateMeshAnimation("tank"), nullptr);
    EXPECT_EQ(Holding(pManager, "tank"), NONE);
}

// Files held by a live animation object stay; the others go, and the
// answer counts them across the tables.
TEST_F(AnimationManagerTest, ClearingUnreferencedKeepsTheFilesOfLiveObjects) {
    WriteEveryKind();
    const struct {
        bool holdSprite;
        bool holdMesh;
        int dropped;
    } CASES[] = {{false, false, 4}, {true, false, 3}, {false, true, 2}, {true, true, 1}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(::testing::Message() << test.holdSprite << test.holdMesh);
        pManager = new CAnimationManager;
        CRefPtr<ISpriteAnimation> walk = pManager->CreateSpriteAnimation("walk");
        CRefPtr<ISpriteAnimation> castle = pManager->CreateSpriteAnimation("castle");
        CRefPtr<IMeshAnimation> tank = pManager->CreateMeshAnimation("tank");
        ASSERT_TRUE(walk && castle && tank);
        castle.Reset();
        if (!test.holdSprite)
            walk.Reset();
        if (!test.holdMesh)
            tank.Reset();
        EXPECT_EQ(pManager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), test.dropped);
        EXPECT_EQ(Holding(pManager, "walk"), (Tables{test.holdSprite, false, false, false}));
        EXPECT_EQ(Holding(pManager, "castle"), NONE);
        EXPECT_EQ(Holding(pManager, "tank"), (Tables{false, false, test.holdMesh, test.holdMesh}));
        EXPECT_EQ(pManager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 0);
    }
}

TEST_F(AnimationManagerTest, ClearingAllEmptiesTheFilesObjectsStillHold) {
    WriteEveryKind();
    CRefPtr<ISpriteAnimation> walk = pManager->CreateSpriteAnimation("walk");
    CRefPtr<IMeshAnimation> tank = pManager->CreateMeshAnimation("tank");
    ASSERT_TRUE(walk && tank);
    ASSERT_EQ(walk->GetLength(0), 3 * FRAME_TIME);
    ASSERT_TRUE(tank->SetAnimation(0));
    CRefPtr<SSpriteAnimationFormat> format = Held(pManager->GetSpriteAnimationShare(), "walk");
    CRefPtr<SMeshAnimationData> keys = Held(pManager->GetMeshAnimationShare(), "tank");

    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 3);
    EXPECT_EQ(Holding(pManager, "walk"), NONE);
    EXPECT_EQ(Holding(pManager, "tank"), NONE);
    EXPECT_EQ(format->IsValid(), 0);
    EXPECT_EQ(keys->IsValid(), 0);
    EXPECT_EQ(walk->GetLength(0), 1);

    // The name loads again into a new format.
    CRefPtr<ISpriteAnimation> again = pManager->CreateSpriteAnimation("walk");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetLength(0), 3 * FRAME_TIME);
    EXPECT_NE(Held(pManager->GetSpriteAnimationShare(), "walk"), format.Get());
}

TEST_F(AnimationManagerTest, SavesItsTablesInChunkOrderAndServesRestoredOnesWithoutLoading) {
    WriteEveryKind();
    {
        CRefPtr<ISpriteAnimation> walk = pManager->CreateSpriteAnimation("walk");
        CRefPtr<ISpriteAnimation> castle = pManager->CreateSpriteAnimation("castle");
        CRefPtr<IMeshAnimation> tank = pManager->CreateMeshAnimation("tank");
        ASSERT_TRUE(walk && castle && tank);
    }
    int answer = -1;
    const Bytes saved =
        Save([&](IStructureSaver* saver) { answer = pManager->Serialize(saver); }, AnimClasses());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(MainChunkIDs(saved), (std::vector<int>{101, 102, 103, 114}));

    CRefPtr<CAnimationManager> restored = new CAnimationManager;
    EXPECT_EQ(restored->Serialize(Open(saved, AnimClasses())), 0);
    WriteFile("walk", WalkFile(5));
    CRefPtr<ISpriteAnimation> walk = restored->CreateSpriteAnimation("walk");
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->GetLength(0), 3 * FRAME_TIME);
    walk.Reset();
    EXPECT_EQ(Holding(restored, "walk"), (Tables{true, false, false, false}));
    EXPECT_EQ(Holding(restored, "castle"), (Tables{false, true, false, false}));
    EXPECT_EQ(Holding(restored, "tank"), (Tables{false, false, true, true}));
    EXPECT_EQ(restored->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 4);
}

// The last owning reference goes while an ordinary one remains: the tables
// are emptied and back in the modes of a new manager.
TEST_F(AnimationManagerTest, LosingItsOwnerEmptiesTheTables) {
    WriteFile("walk", WalkFile(3));
    COwnerPtr<CAnimationManager> owner = pManager.Get();
    pManager->SetReloadMode(SHARE_RELOAD_ALWAYS);
    CRefPtr<ISpriteAnimation> walk = pManager->CreateSpriteAnimation("walk");
    ASSERT_TRUE(walk);
    CRefPtr<SSpriteAnimationFormat> format = Held(pManager->GetSpriteAnimationShare(), "walk");

    owner.Reset();
    EXPECT_EQ(pManager->IsValid(), 0);
    EXPECT_EQ(Holding(pManager, "walk"), NONE);
    EXPECT_EQ(format->IsValid(), 0);
    EXPECT_EQ(pManager->GetSpriteAnimationShare().GetReloadMode(), SHARE_RELOAD_NEVER);
    EXPECT_EQ(pManager->GetComplexSpriteShare().GetReloadMode(), SHARE_RELOAD_NEVER);
    EXPECT_EQ(pManager->GetMeshSkeletonShare().GetReloadMode(), SHARE_RELOAD_NEVER);
    EXPECT_EQ(pManager->GetMeshAnimationShare().GetReloadMode(), SHARE_RELOAD_NEVER);
}

}  // namespace
