// Sprite animation files loaded from the main data storage and carried
// through saved games.
#include "anim/files/SpriteAnimationFormat.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/anim/AnimFileFixture.h"

namespace {

using SAnimation = SSpriteAnimationFormat::SAnimation;

// Each value put in is a binary fraction, so the results compare exactly after a trip through a
// file. Left 0.125 gives the texture span 0.125 to 0.25 and handedOn1 0.375. The cast is needed
// because pixelLeft + 40 is an int, which braces refuse to narrow.
SSpriteFrame Frame(float left, int16_t pixelLeft) {
    SSpriteFrame frame;
    frame.texture = {left, 0.25f, left + 0.125f, 0.5f};
    frame.pixels = {pixelLeft, -20, static_cast<int16_t>(pixelLeft + 40), 12};
    frame.handedOn1 = left * 3;
    frame.handedOn2 = -1.5f;
    return frame;
}

// A walk of four directions whose numbers reach past its three frames and
// below 0, and a looped stand of one frame without directions.
std::vector<SAnimation> WalkAndStand() {
    SAnimation walk;
    walk.frames = {Frame(0.0f, -20), Frame(0.125f, -18), Frame(0.25f, -16)};
    // Loading has to hand these numbers back unchanged: with three frames only 0 to 2 name one, so
    // 7, -2 and 300 would show up as a difference if they were clamped or dropped. The empty
    // fourth direction must survive as well.
    walk.directions = {{0, 1, 2}, {2, 1}, {7, -2, 300}, {}};
    walk.frameTime = 80;
    walk.factor = 1.75f;
    SAnimation stand;
    stand.frames = {Frame(0.5f, 0)};
    stand.frameTime = 1000;
    stand.looped = true;
    return {walk, stand};
}

class SpriteAnimationFormatTest : public CAnimFileFixture {};

TEST_F(SpriteAnimationFormatTest, LoadsTheFileNamedWithItsExtensionAndCarriesItThroughSavedGames) {
    // The name passed to Loaded below has no extension while the file on storage has one, so the
    // load can succeed only if this variable is set first and its value is appended.
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->SetVar("SharedResource.Sprite.Animation.Ext", ".anm");
    WriteFile("Units/Walker.anm", SpriteAnimationFileBytes(OnFile(WalkAndStand())));
    bool loaded = false;
    CRefPtr<SSpriteAnimationFormat> format = Loaded<SSpriteAnimationFormat>("Units/Walker", &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(format->GetAnimations(), WalkAndStand());

    // The copy is compared with freshly built data rather than with format, so a round trip that
    // altered both objects would still be noticed.
    CRefPtr<SSpriteAnimationFormat> restored = ThroughSavedGame(format.Get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetAnimations(), WalkAndStand());
    // The name belongs to the table that holds the resource, not to its data.
    EXPECT_STREQ(restored->GetSharedResourceName(), "");
}

// What a saved game holds is the file's own layout, chunk for chunk.
TEST_F(SpriteAnimationFormatTest, WritesTheLayoutItReads) {
    std::vector<SAnimation> animations = WalkAndStand();
    // A default animation has neither frames nor directions, which brings empty lists into the
    // byte comparison.
    animations.push_back(SAnimation{});
    WriteFile("walker", SpriteAnimationFileBytes(OnFile(animations)));
    CRefPtr<SSpriteAnimationFormat> format = Loaded<SSpriteAnimationFormat>("walker");
    ASSERT_EQ(format->GetAnimations(), animations);
    // Both sides are complete saves compared as bytes. One is written by Serialize, the other by
    // the helper that also builds the test files, wrapped in chunk 1, so a changed chunk number or
    // order on either side fails here.
    EXPECT_EQ(Save([&](IStructureSaver* saver) { format->Serialize(saver); }),
              Save([&](IStructureSaver* saver) {
                  saver->StartChunk(1);
                  WriteSpriteAnimations(saver, OnFile(animations));
                  saver->FinishChunk();
              }));
}

TEST_F(SpriteAnimationFormatTest, FileKinds) {
    const std::vector<SAnimationOnFile> walk = OnFile({WalkAndStand().front()});
    // Only the frame time is set, so the list still counts one animation although it has no frames
    // to write.
    SAnimationOnFile noFrames;
    noFrames.animation.frameTime = 5;
    const struct {
        const char* what;
        Bytes file;
        bool loads;
        size_t animations;
    } cases[] = {
        {"a sprites pack's signature", SpriteAnimationFileBytes(walk, SPRITES_PACK_SIGNATURE), false, 0},
        {"any other signature", SpriteAnimationFileBytes(walk, 1), false, 0},
        {"no signature", SpriteAnimationFileBytes(walk), true, 1},
        {"signature 0", SpriteAnimationFileBytes(walk, 0), true, 1},
        {"neither signature nor data", AnimationFileBytes({}, nullptr), true, 0},
        {"an animation whose frame count is 0 and whose frames are missing",
         SpriteAnimationFileBytes({noFrames}), true, 1},
        {"no structure at all", Bytes{}, false, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile("file", each.file);
        // Starting from the opposite of the expected answer makes a flag that was never written
        // fail the test.
        bool loaded = !each.loads;
        CRefPtr<SSpriteAnimationFormat> format = Loaded<SSpriteAnimationFormat>("file", &loaded);
        EXPECT_EQ(loaded, each.loads);
        // Loaded hands back an object even when the load is refused, and its list is then empty,
        // which is why the refused cases expect 0.
        EXPECT_EQ(format->GetAnimations().size(), each.animations);
    }
    bool loaded = true;
    Loaded<SSpriteAnimationFormat>("missing", &loaded);
    EXPECT_FALSE(loaded);
}

TEST_F(SpriteAnimationFormatTest, DamagedDataLeavesTheLoadedListAsItWas) {
    const Bytes good = SpriteAnimationFileBytes(OnFile(WalkAndStand()));
    // Only the last animation is damaged. The walk before it is still readable, so a loader that
    // filled its list as it went would have replaced part of it before meeting the damage.
    const auto damaged = [](auto change) {
        std::vector<SAnimationOnFile> animations = OnFile(WalkAndStand());
        change(animations.back());
        return animations;
    };
    // The stand has one frame and, in the direction cases, a single number. A stated count of 2 is
    // therefore one more than the chunk holds, and the negative counts must not turn into huge
    // unsigned ones.
    const struct {
        const char* what;
        std::vector<SAnimationOnFile> animations;
    } cases[] = {
        {"a negative frame count", damaged([](SAnimationOnFile& a) { a.statedFrameCount = -1; })},
        {"a frame count past its chunk", damaged([](SAnimationOnFile& a) { a.statedFrameCount = 2; })},
        {"a frame count past 2^31 bytes",
         damaged([](SAnimationOnFile& a) { a.statedFrameCount = 0x7FFFFFFF; })},
        {"a direction longer than its chunk", damaged([](SAnimationOnFile& a) {
             a.animation.directions = {{0}};
             a.statedDirectionLength = 2;
         })},
        {"a negative direction length", damaged([](SAnimationOnFile& a) {
             a.animation.directions = {{0}};
             a.statedDirectionLength = -3;
         })},
    };
    // The same name is overwritten in each round below, so every Load goes to one object that
    // already holds good data.
    WriteFile("walker", good);
    CRefPtr<SSpriteAnimationFormat> format = Loaded<SSpriteAnimationFormat>("walker");
    ASSERT_EQ(format->GetAnimations(), WalkAndStand());
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile("walker", SpriteAnimationFileBytes(each.animations));
        EXPECT_FALSE(format->Load(1));
        EXPECT_EQ(format->GetAnimations(), WalkAndStand());
        // The same data in a saved game.
        format->Serialize(Open(Save([&](IStructureSaver* saver) {
            // In a saved game the animations sit inside chunk 1, so the helper's output is wrapped
            // in it before Serialize reads it into the same object.
            saver->StartChunk(1);
            WriteSpriteAnimations(saver, each.animations);
            saver->FinishChunk();
        })));
        EXPECT_EQ(format->GetAnimations(), WalkAndStand());
    }
    // Cut anywhere inside its data (the last four bytes are the saver's empty
    // object chunks), the file loses it: refused, not taken as empty.
    ASSERT_EQ(Bytes(good.end() - 4, good.end()), (Bytes{0, 0, 2, 0}));
    // The three cuts fall within the first bytes, in the middle, and one byte before the end of
    // the data: size - 5 drops the four closing bytes and one more.
    for (size_t length : {size_t{3}, good.size() / 2, good.size() - 5}) {
        SCOPED_TRACE(length);
        WriteFile("walker", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(format->Load(1));
        EXPECT_EQ(format->GetAnimations(), WalkAndStand());
    }
}

// Files on disk come through a file stream: the same answers, whole or cut.
TEST_F(SpriteAnimationFormatTest, AFolderStorageGivesTheSameAnswers) {
    const Bytes good = SpriteAnimationFileBytes(OnFile(WalkAndStand()));
    // An empty pack is enough here, since it is only used to tell the two kinds of file apart.
    const Bytes pack = SpritesPackFileBytes({});
    const CTempFolder folder;
    folder.Write("Units/Walker", std::string(good.begin(), good.end()));
    folder.Write("Units/Cut", FirstHalf(good));
    folder.Write("Units/Pack", std::string(pack.begin(), pack.end()));
    ASSERT_TRUE(UseFolderStorage(folder));
    bool loaded = false;
    // The folder was written with forward slashes and the resource is named with a backslash, so
    // the storage has to treat the two as the same path.
    CRefPtr<SSpriteAnimationFormat> format = Loaded<SSpriteAnimationFormat>("Units\\Walker", &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(format->GetAnimations(), WalkAndStand());
    // Renaming the filled object and loading again sends the cut file to an object with something
    // to lose.
    format->SetSharedResourceName("Units\\Cut");
    EXPECT_FALSE(format->Load(1));
    EXPECT_EQ(format->GetAnimations(), WalkAndStand());
    // Loading it as a pack first shows that the file itself is readable, so the refusal that
    // follows is about its kind.
    Loaded<SSpritesPack>("Units\\Pack", &loaded);
    EXPECT_TRUE(loaded);
    Loaded<SSpriteAnimationFormat>("Units\\Pack", &loaded);
    EXPECT_FALSE(loaded) << "a sprites pack is no sprite animation";
}

TEST_F(SpriteAnimationFormatTest, ASecondLoadReplacesTheList) {
    WriteFile("walker", SpriteAnimationFileBytes(OnFile(WalkAndStand())));
    CRefPtr<SSpriteAnimationFormat> format = Loaded<SSpriteAnimationFormat>("walker");
    // The second file holds only the stand. A load that appended would leave three animations, and
    // one that merged by position would leave two.
    WriteFile("walker", SpriteAnimationFileBytes(OnFile({WalkAndStand().back()})));
    ASSERT_TRUE(format->Load(1));
    EXPECT_EQ(format->GetAnimations(), std::vector<SAnimation>{WalkAndStand().back()});
}

TEST_F(SpriteAnimationFormatTest, EmptiesWhenTheLastOwnerLetsGo) {
    WriteFile("walker", SpriteAnimationFileBytes(OnFile(WalkAndStand())));
    CRefPtr<SSpriteAnimationFormat> holder = Loaded<SSpriteAnimationFormat>("walker");
    // The owner and the plain reference hold the same object. Letting the owner go empties it,
    // while the holder keeps the memory alive so that the emptied state can still be looked at.
    COwnerPtr<SSpriteAnimationFormat> table = holder.Get();
    table.Reset();
    EXPECT_TRUE(holder->GetAnimations().empty());
    EXPECT_STREQ(holder->GetSharedResourceName(), "");
    EXPECT_EQ(holder->IsValid(), 0);
}

TEST_F(SpriteAnimationFormatTest, SwapDataExchangesTheListsOnly) {
    WriteFile("walker", SpriteAnimationFileBytes(OnFile(WalkAndStand())));
    CRefPtr<SSpriteAnimationFormat> loaded = Loaded<SSpriteAnimationFormat>("walker");
    // One side is empty and both are named, so a swap that copied in one direction or took the
    // names along would be seen.
    CRefPtr<SSpriteAnimationFormat> fresh = new SSpriteAnimationFormat;
    fresh->SetSharedResourceName("fresh");
    fresh->SwapData(loaded);
    EXPECT_EQ(fresh->GetAnimations(), WalkAndStand());
    EXPECT_TRUE(loaded->GetAnimations().empty());
    EXPECT_STREQ(fresh->GetSharedResourceName(), "fresh");
    EXPECT_STREQ(loaded->GetSharedResourceName(), "walker");
}

}  // namespace
