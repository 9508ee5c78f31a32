// Skeleton files: bones with rest matrices built at load, controls, children
// and listed bones, from the main data storage; damaged trees are refused.
#include "anim/files/MeshSkeletonData.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "anim/maths/Transforms.h"
#include "tests/anim/AnimFileFixture.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

// Writes small skeleton files with known bones, loads them through SMeshSkeletonData and compares
// what its getters return. TankOnFile supplies the good tree and Chain the deep ones;
// SkeletonFileBytes turns them into bytes, which WriteFile and Loaded carry to a skeleton object.
// The damage test keeps one loaded skeleton and calls Load on it for each bad file, so it rests on
// a refused load changing neither bones, root nor listed bones. Matrices are compared float by
// float without a tolerance, so the inputs are numbers a float holds exactly.
bool operator==(const CMatrix4& a, const CMatrix4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i])
            return false;
    }
    return true;
}

// Every bone made here gets track 7, so a 7 read back came from the file, while 0 is what a
// missing track reads as.
SBoneOnFile Bone(const std::string& name, std::vector<int32_t> children = {}) {
    SBoneOnFile bone;
    bone.name = name;
    bone.trackIndex = 7;
    bone.children = std::move(children);
    return bone;
}

// A root (bone 2) with two children, the second with a child of its own;
// bone 4 is not reached from the root.
SSkeletonOnFile TankOnFile() {
    SSkeletonOnFile skeleton;
    // Indices in this file are Spare 0, Turret 1, Hull 2, Gun 3 and Loose 4. Child lists, root and
    // listed bones all use them, so reordering the bones below means changing those too.
    SBoneOnFile hull = Bone("Hull", {1, 3});
    hull.position = CVec3{1, 2, 3};
    hull.rotation = CQuat{0, 0, 0, 1};
    SBoneOnFile turret = Bone("Turret");
    // 257 is 0x101: its low byte is 1, the kind that turns, and the load has to drop the bits
    // above it. A plain 1 would not show that.
    turret.controlKind = 257;
    turret.controlAxis = CVec3{0, 0, 1};
    SBoneOnFile gun = Bone("Gun", {0});
    gun.controlKind = 2;
    gun.controlAxis = CVec3{0, 0.5f, 0};
    skeleton.bones = {{Bone("Spare"), turret, hull, gun, Bone("Loose")}};
    skeleton.rootBone = 2;
    skeleton.listedBones = {{1, 3}};
    return skeleton;
}

std::vector<std::string> NamesOf(const SMeshSkeletonData& skeleton) {
    std::vector<std::string> names;
    for (const SSkeletonBone& bone : skeleton.GetBones())
        names.push_back(bone.name);
    return names;
}

class MeshSkeletonDataTest : public CAnimFileFixture {
protected:
    // The extension has to be set before a test loads anything: with it the resource name
    // "Tanks/T34" leads to the stored file "Tanks/T34.skel".
    void SetUp() override {
        CAnimFileFixture::SetUp();
        FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)
            ->SetVar("SharedResource.Mesh.Skeleton.Ext", ".skel");
    }
};

TEST_F(MeshSkeletonDataTest, LoadsTheBonesOfTheFileNamedWithItsExtension) {
    WriteFile("Tanks/T34.skel", SkeletonFileBytes({TankOnFile()}));
    bool loaded = false;
    CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("Tanks/T34", &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(NamesOf(*skeleton), (std::vector<std::string>{"Spare", "Turret", "Hull", "Gun", "Loose"}));
    EXPECT_EQ(skeleton->GetRootBone(), 2);
    EXPECT_EQ(skeleton->GetListedBones(), (std::vector<int32_t>{1, 3}));
    const std::vector<SSkeletonBone>& bones = skeleton->GetBones();
    EXPECT_EQ(bones[2].children, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(bones[3].children, std::vector<int32_t>{0});
    EXPECT_TRUE(bones[1].children.empty());
    EXPECT_EQ(bones[0].trackIndex, 7);

    // Rotation (0, 0, 0, 1) at (1, 2, 3).
    CMatrix4 placed = NAnimMaths::IDENTITY_MATRIX;
    // The matrix is stored row by row with the translation in the fourth column, so x, y and z sit
    // at 3, 7 and 11.
    placed.m[3] = 1;
    placed.m[7] = 2;
    placed.m[11] = 3;
    EXPECT_TRUE(bones[2].restMatrix == placed);
    // No position and no rotation: (0, 0, 0, 0) turns nothing either.
    EXPECT_TRUE(bones[0].restMatrix == NAnimMaths::IDENTITY_MATRIX);

    // The low byte of 257 turns; 2 slides; no control slides along nothing.
    EXPECT_EQ(bones[1].controlKind, BONE_CONTROL_TURNS);
    EXPECT_EQ(bones[1].controlAxis.z, 1.0f);
    EXPECT_EQ(bones[3].controlKind, 2);
    // An axis of length 0.5 comes back as stored; the load does not bring it to unit length.
    EXPECT_EQ(bones[3].controlAxis.y, 0.5f);
    EXPECT_EQ(bones[0].controlKind, 0);
    EXPECT_EQ(bones[0].controlAxis.x, 0.0f);
    EXPECT_EQ(bones[0].controlAxis.y, 0.0f);
    EXPECT_EQ(bones[0].controlAxis.z, 0.0f);
}

// The stored rotation is used as it is, also when it is not of unit length.
TEST_F(MeshSkeletonDataTest, TheRestRotationIsNotNormalised) {
    SSkeletonOnFile skeleton;
    SBoneOnFile bone = Bone("Arm");
    // With x = 1 and w = 1 the formula for unit quaternions gives 1 - 2 * 1 = -1 on the diagonal
    // and 2 * 1 * 1 = 2 beside it. Normalised first, these would be 0 and 1, a plain quarter turn.
    bone.rotation = CQuat{1, 0, 0, 1};
    bone.position = CVec3{-4, 0, 0.5f};
    skeleton.bones = {{bone}};
    WriteFile("arm.skel", SkeletonFileBytes({skeleton}));
    CRefPtr<SMeshSkeletonData> loaded = Loaded<SMeshSkeletonData>("arm");
    ASSERT_EQ(loaded->GetBones().size(), 1u);
    // Rows: (1, 0, 0, -4), (0, -1, -2, 0), (0, 2, -1, 0.5), (0, 0, 0, 1).
    const CMatrix4 expected = {{1, 0, 0, -4, 0, -1, -2, 0, 0, 2, -1, 0.5f, 0, 0, 0, 1}};
    EXPECT_TRUE(loaded->GetBones()[0].restMatrix == expected);
}

TEST_F(MeshSkeletonDataTest, MissingPartsReadAsEmptyOrZero) {
    struct SCase {
        const char* what;
        std::vector<SSkeletonOnFile> file;
        size_t bones;
    };
    SSkeletonOnFile bare;
    SBoneOnFile unnamed;
    unnamed.name = "";
    bare.bones = {{unnamed, SBoneOnFile()}};
    const SCase cases[] = {
        {"no skeleton chunk", {}, 0},
        {"an empty skeleton", {SSkeletonOnFile()}, 0},
        {"bones without root or listed bones", {bare}, 2},
    };
    // A missing part is not damage: the load succeeds in each case and the getters answer zero or
    // nothing. Root 0 is also what a skeleton without bones reports, so the bone count has to be
    // looked at before the root is used as an index.
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile("bare.skel", SkeletonFileBytes(each.file));
        bool loaded = false;
        CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("bare", &loaded);
        EXPECT_TRUE(loaded);
        ASSERT_EQ(skeleton->GetBones().size(), each.bones);
        EXPECT_EQ(skeleton->GetRootBone(), 0);
        EXPECT_TRUE(skeleton->GetListedBones().empty());
        for (const SSkeletonBone& bone : skeleton->GetBones()) {
            EXPECT_EQ(bone.name, "");
            EXPECT_EQ(bone.trackIndex, 0);
            EXPECT_TRUE(bone.children.empty());
        }
    }
}

TEST_F(MeshSkeletonDataTest, OnlyTheFirstSkeletonChunkIsRead) {
    SSkeletonOnFile second;
    second.bones = {{Bone("Other")}};
    WriteFile("two.skel", SkeletonFileBytes({TankOnFile(), second}));
    CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("two");
    // Five bones mean the first chunk alone: six would mean that both were joined, one that the
    // second replaced the first.
    EXPECT_EQ(skeleton->GetBones().size(), 5u);
}

TEST_F(MeshSkeletonDataTest, AReloadReplacesEverythingAndAMissingFileNothing) {
    WriteFile("tank.skel", SkeletonFileBytes({TankOnFile()}));
    CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("tank");
    // This file states neither a root nor listed bones. The tank had root 2 and list {1, 3}, so
    // anything left over from the earlier load would show below; root 2 would even lie past the
    // two new bones.
    SSkeletonOnFile smaller;
    smaller.bones = {{Bone("Body", {1}), Bone("Head")}};
    WriteFile("tank.skel", SkeletonFileBytes({smaller}));
    ASSERT_TRUE(skeleton->Load(1));
    EXPECT_EQ(NamesOf(*skeleton), (std::vector<std::string>{"Body", "Head"}));
    EXPECT_EQ(skeleton->GetRootBone(), 0);
    EXPECT_TRUE(skeleton->GetListedBones().empty());

    // For a name without a file Load answers false and the bones read earlier stay, although the
    // resource name has already changed.
    skeleton->SetSharedResourceName("gone");
    EXPECT_FALSE(skeleton->Load(1));
    EXPECT_EQ(NamesOf(*skeleton), (std::vector<std::string>{"Body", "Head"}));
}

TEST_F(MeshSkeletonDataTest, SwapDataExchangesTheBonesOnly) {
    WriteFile("tank.skel", SkeletonFileBytes({TankOnFile()}));
    CRefPtr<SMeshSkeletonData> tank = Loaded<SMeshSkeletonData>("tank");
    CRefPtr<SMeshSkeletonData> fresh = new SMeshSkeletonData;
    fresh->SetSharedResourceName("fresh");
    // Root and listed bones are indices into the bones, so the three have to change hands
    // together. The skeleton that had loaded nothing passes its empty state to the other.
    fresh->SwapData(tank);
    EXPECT_EQ(fresh->GetBones().size(), 5u);
    EXPECT_EQ(fresh->GetRootBone(), 2);
    EXPECT_EQ(fresh->GetListedBones().size(), 2u);
    EXPECT_TRUE(tank->GetBones().empty());
    EXPECT_EQ(tank->GetRootBone(), 0);
    EXPECT_TRUE(tank->GetListedBones().empty());
    EXPECT_STREQ(fresh->GetSharedResourceName(), "fresh");
    EXPECT_STREQ(tank->GetSharedResourceName(), "tank");
}

// A chain of `length` bones, each the only child of the one before.
SSkeletonOnFile Chain(int length) {
    SSkeletonOnFile skeleton;
    // The bone list is optional and has to be created before it can be appended to. The root stays
    // unset and so reads as 0, the head of the chain. Chain(3) gives the child lists {1}, {2} and
    // {}.
    skeleton.bones.emplace();
    for (int i = 0; i < length; ++i)
        skeleton.bones->push_back(
            Bone("Link", i + 1 < length ? std::vector<int32_t>{i + 1} : std::vector<int32_t>{}));
    return skeleton;
}

TEST_F(MeshSkeletonDataTest, ChainsUpToTheBoneStacksDepthLoad) {
    // The longest chain accepted. The damage test below expects one bone more to be refused, so
    // the two tests hold the limit from both sides.
    WriteFile("chain.skel", SkeletonFileBytes({Chain(MAX_BONE_CHAIN)}));
    bool loaded = false;
    CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("chain", &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(skeleton->GetBones().size(), static_cast<size_t>(MAX_BONE_CHAIN));
}

TEST_F(MeshSkeletonDataTest, DamagedFilesLeaveTheLoadedSkeletonAsItWas) {
    // Starts from a new tank and makes one change, so a refusal can be put down to that change
    // alone. Giving Gun the child 1, for example, puts Turret under both Hull and Gun.
    const auto changed = [](auto change) {
        SSkeletonOnFile skeleton = TankOnFile();
        change(skeleton);
        return skeleton;
    };
    const struct {
        const char* what;
        SSkeletonOnFile skeleton;
    } cases[] = {
        {"a cycle", changed([](SSkeletonOnFile& s) { (*s.bones)[1].children = {{2}}; })},
        {"the root its own child", changed([](SSkeletonOnFile& s) { (*s.bones)[2].children = {{2}}; })},
        {"a child under two parents", changed([](SSkeletonOnFile& s) { (*s.bones)[3].children = {{1}}; })},
        {"a child twice under one parent", changed([](SSkeletonOnFile& s) {
             (*s.bones)[3].children = {{0, 0}};
         })},
        {"a child past the bones", changed([](SSkeletonOnFile& s) { (*s.bones)[3].children = {{5}}; })},
        {"a child below 0", changed([](SSkeletonOnFile& s) { (*s.bones)[3].children = {{-1}}; })},
        {"a child past the bones under a bone not reached", changed([](SSkeletonOnFile& s) {
             (*s.bones)[4].children = {{0, 7}};
         })},
        {"a root past the bones", changed([](SSkeletonOnFile& s) { s.rootBone = 5; })},
        {"a listed bone past the bones", changed([](SSkeletonOnFile& s) {
             s.listedBones = {{1, 9}};
         })},
        {"a negative child count", changed([](SSkeletonOnFile& s) { (*s.bones)[2].statedChildCount = -1; })},
        {"a child count past its chunk",
         changed([](SSkeletonOnFile& s) { (*s.bones)[2].statedChildCount = 3; })},
        {"a huge child count",
         changed([](SSkeletonOnFile& s) { (*s.bones)[2].statedChildCount = 0x7FFFFFFF; })},
        {"a negative listed count", changed([](SSkeletonOnFile& s) { s.statedListedCount = -1; })},
        {"a listed bone without bones",
         [] {
             // A skeleton without bones loads well by itself, as the test of missing parts shows;
             // here index 7 is what has no bone to refer to.
             SSkeletonOnFile s;
             s.listedBones = {{7}};
             return s;
         }()},
        {"a chain of 40", Chain(40)},
        {"a chain one past the limit", Chain(MAX_BONE_CHAIN + 1)},
    };
    const Bytes good = SkeletonFileBytes({TankOnFile()});
    WriteFile("tank.skel", good);
    CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("tank");
    const std::vector<std::string> names = NamesOf(*skeleton);
    ASSERT_EQ(names.size(), 5u);
    // All cases reload the same object, so Load has to check the new data in full before it takes
    // over any of it. Data half taken over in one case would upset the later ones too.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile("tank.skel", SkeletonFileBytes({each.skeleton}));
        EXPECT_FALSE(skeleton->Load(1));
        EXPECT_EQ(NamesOf(*skeleton), names);
        EXPECT_EQ(skeleton->GetRootBone(), 2);
        EXPECT_EQ(skeleton->GetListedBones(), (std::vector<int32_t>{1, 3}));
    }
    // Cut inside its data, the file loses it: refused, not taken as empty.
    for (size_t length : {size_t{3}, good.size() / 2, good.size() - 5}) {
        SCOPED_TRACE(length);
        WriteFile("tank.skel", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(skeleton->Load(1));
        EXPECT_EQ(NamesOf(*skeleton), names);
    }
}

// Files on disk come through a file stream: the same answers, whole or cut.
TEST_F(MeshSkeletonDataTest, AFolderStorageGivesTheSameAnswers) {
    const Bytes good = SkeletonFileBytes({TankOnFile()});
    const CTempFolder folder;
    folder.Write("Tanks/T34.skel", std::string(good.begin(), good.end()));
    folder.Write("Tanks/Cut.skel", FirstHalf(good));
    ASSERT_TRUE(UseFolderStorage(folder));
    bool loaded = false;
    // The resource name has a backslash where the file was written with a forward slash; both have
    // to lead to the same file.
    CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("Tanks\\T34", &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(skeleton->GetBones().size(), 5u);
    skeleton->SetSharedResourceName("Tanks\\Cut");
    EXPECT_FALSE(skeleton->Load(1));
    EXPECT_EQ(skeleton->GetBones().size(), 5u);
}

TEST_F(MeshSkeletonDataTest, EmptiesWhenTheLastOwnerLetsGoKeepingTheRoot) {
    WriteFile("tank.skel", SkeletonFileBytes({TankOnFile()}));
    CRefPtr<SMeshSkeletonData> holder = Loaded<SMeshSkeletonData>("tank");
    // The owner pointer is the only owner, the other pointer a plain reference. Letting the owner
    // go empties the skeleton, while the reference keeps the object alive so that it can still be
    // asked.
    COwnerPtr<SMeshSkeletonData> table = holder.Get();
    table.Reset();
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_TRUE(holder->GetBones().empty());
    EXPECT_TRUE(holder->GetListedBones().empty());
    EXPECT_STREQ(holder->GetSharedResourceName(), "");
    // The root is not cleared with the bones: 2 now points past an empty list, so it must not be
    // used as an index without looking at the bone count.
    EXPECT_EQ(holder->GetRootBone(), 2);
}

// Nothing of a skeleton travels in saved games.
TEST_F(MeshSkeletonDataTest, SavesNothingOfItsOwn) {
    WriteFile("tank.skel", SkeletonFileBytes({TankOnFile()}));
    CRefPtr<SMeshSkeletonData> skeleton = Loaded<SMeshSkeletonData>("tank");
    int answer = -1;
    // The answer starts at -1, so the 0 has to come from Serialize. The bytes are then compared
    // with a save in which nothing was written, which shows that no chunk was added.
    const Bytes saved = Save([&](IStructureSaver* saver) { answer = skeleton->Serialize(saver); });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(saved, Save([](IStructureSaver*) {}));
}

}  // namespace
