// Complex sprites: one sprite of a sprites pack shown through the sprite
// animation interface, hit-tested against its span mask and carried through
// saved games.
#include "anim/sprites/ComplexSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/anim/AnimFileFixture.h"
#include "tests/anim/RecordingAnimationVisitor.h"

namespace {

// Members not set here keep their defaults, so the parts built by this helper differ only in
// position, size and this one candidate.
SSpritesPack::SPart SingleCandidatePart(float x, float y, float size, float candidate) {
    SSpritesPack::SPart part;
    part.x = x;
    part.y = y;
    part.size = size;
    part.anchorCandidate1 = candidate;
    return part;
}

// Row 2 of its mask holds the columns 2-5 and 9-12; the mask starts at the
// bounds' top left corner, (-3.75, -10.25) from the sprite's position.
SSpriteOnFile Tower() {
    SSpriteOnFile sprite;
    sprite.parts = {SingleCandidatePart(-8.0f, -8.0f, 16.0f, -6.0f)};
    sprite.maskValues = {2, 5, 9, 12};
    // Each entry counts mask values, not spans: rows 0 and 1 have none, and the 4 of row 2 takes
    // all of maskValues as two first-last pairs.
    sprite.maskRowCounts = {0, 0, 4};
    // The fractions matter: they show how the bounds are rounded to pixels and where a mask column
    // begins.
    sprite.bounds = {-3.75f, -10.25f, 16.25f, 5.75f};
    return sprite;
}

// Differs from Tower in what the tests compare: the anchor candidate is -2 against -6, and the
// bounds are whole numbers, which reach the pixel rectangle unchanged.
SSpriteOnFile Wall() {
    SSpriteOnFile sprite;
    sprite.parts = {SingleCandidatePart(-1.0f, -1.0f, 2.0f, -2.0f)};
    sprite.maskValues = {0, 3};
    sprite.maskRowCounts = {2};
    sprite.bounds = {-1.0f, -1.0f, 40.0f, 2.0f};
    return sprite;
}

// The number is handed on as it is, so a test can ask for -1 or for a sprite the pack lacks.
CRefPtr<CComplexSprite> Showing(SSpritesPack* pack, int number) {
    CRefPtr<CComplexSprite> sprite = new CComplexSprite;
    sprite->SetPack(pack);
    sprite->SetFrameIndex(number);
    return sprite;
}

TEST(ComplexSpriteTest, AnswersAsAnAnimationThatHasNone) {
    CRefPtr<SSpritesPack> pack = PackOf({Tower()});
    CRefPtr<CComplexSprite> sprite = Showing(pack, 0);
    // A copy, because GetFrame returns a pointer; comparing through that pointer later could
    // compare the frame with itself.
    const SSpriteFrame shown = *sprite->GetFrame();
    // Any animation number is accepted but not kept: the current animation stays 0 and its length
    // 1.
    EXPECT_TRUE(sprite->SetAnimation(5));
    EXPECT_EQ(sprite->GetAnimation(), 0);
    EXPECT_EQ(sprite->GetLength(3), 1);
    EXPECT_EQ(sprite->GetAnimationFactor(), 1.0f);
    sprite->SetDirection(16384);
    sprite->SetScale(3.0f);
    EXPECT_EQ(*sprite->GetFrame(), shown);
    sprite->SetSpeed(0.5f);
    EXPECT_EQ(sprite->GetTime()->speed, 0.5f);
    // A sprite that never had a pack or a number set starts at number 0.
    EXPECT_EQ((CRefPtr<CComplexSprite>(new CComplexSprite)->GetFrameIndex()), 0);
}

TEST(ComplexSpriteTest, TheFrameIsTheShownSpritesBoundsWithItsAnchor) {
    CRefPtr<SSpritesPack> pack = PackOf({Tower(), Wall()});
    const std::vector<SSpritesPack::SSprite>& sprites = pack->GetSprites();
    // Without different anchors, the checks below could not tell whose anchor the frame carries.
    ASSERT_NE(sprites[0].anchor, sprites[1].anchor);
    struct SCase {
        int number;
        size_t shown;
        CTRect<int16_t> pixels;
    };
    // Number -1 shows sprite 0 but is still reported as -1. Tower's edges are cut towards zero:
    // -3.75 becomes -3 and 5.75 becomes 5, where rounding down would give -4 and rounding to
    // nearest 6.
    const SCase cases[] = {{-1, 0, {-3, -10, 16, 5}}, {0, 0, {-3, -10, 16, 5}}, {1, 1, {-1, -1, 40, 2}}};
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.number);
        CRefPtr<CComplexSprite> sprite = Showing(pack, each.number);
        const SSpriteFrame* frame = sprite->GetFrame();
        EXPECT_EQ(frame->pixels, each.pixels);
        EXPECT_EQ(frame->handedOn1, sprites[each.shown].anchor);
        EXPECT_EQ(frame->handedOn2, sprites[each.shown].anchor);
        EXPECT_EQ(frame->texture, SSpriteFrame().texture);
        EXPECT_EQ(sprite->GetFrameIndex(), each.number);
    }
}

TEST(ComplexSpriteTest, HitsThroughTheSpanMaskAndCentresOnTheBounds) {
    CRefPtr<SSpritesPack> pack = PackOf({Tower()});
    // With -1 the hit test and the centre test must also fall back to sprite 0.
    CRefPtr<CComplexSprite> sprite = Showing(pack, -1);
    const CVec2 position = {100.0f, 50.0f};

    // Starting values that no expected offset has, so a write to either member shows.
    CVec2 offset = {7.0f, 7.0f};
    // Column 3 of row 2.
    EXPECT_TRUE(sprite->HitTest(position, {100.0f, 42.0f}, &offset));
    // The offset is the position minus the tested point: 100 - 100 and 50 - 42. The mask starts at
    // (96.25, 39.75), so the point lies 3.75 columns and 2.25 rows in, which is column 3 of row 2.
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, 8.0f);
    offset = {7.0f, 7.0f};
    // Column 7, between the spans; then a row with none.
    EXPECT_FALSE(sprite->HitTest(position, {104.0f, 42.0f}, &offset));
    EXPECT_FALSE(sprite->HitTest(position, {100.0f, 40.0f}, &offset));
    EXPECT_EQ(offset.x, 7.0f) << "untouched without a hit";

    // The centre lies at (106.25, 47.75).
    EXPECT_TRUE(sprite->IsCenterInRect(position, {106.25f, 47.75f, 106.25f, 47.75f}));
    // This rectangle overlaps the sprite, whose bounds reach x = 116.25, but starts 0.25 right of
    // the centre; only the centre counts. The rectangle above has no area, so the edges count as
    // inside.
    EXPECT_FALSE(sprite->IsCenterInRect(position, {106.5f, 0.0f, 200.0f, 100.0f}));
}

TEST(ComplexSpriteTest, VisitHandsTheShownSpriteToTheVisitor) {
    CRefPtr<SSpritesPack> pack = PackOf({Tower(), Wall()});
    CRefPtr<CComplexSprite> sprite = Showing(pack, 1);
    CRecordingAnimationVisitor visitor(-9);
    // The visitor's own answer comes back through Visit.
    EXPECT_EQ(sprite->Visit(&visitor), -9);
    ASSERT_EQ(visitor.vSprites.size(), 1u);
    // The address is compared: the visitor gets the pack's own sprite, not a copy.
    EXPECT_EQ(visitor.vSprites[0], &pack->GetSprites()[1]);
    EXPECT_TRUE(visitor.vFrames.empty());
}

// A number outside the pack, an empty pack or none: nothing to show.
TEST(ComplexSpriteTest, WithoutASpriteToShowNothingIsShownOrHit) {
    CRefPtr<SSpritesPack> two = PackOf({Tower(), Wall()});
    CRefPtr<SSpritesPack> empty = PackOf({});
    struct SCase {
        const char* what;
        SSpritesPack* pack;
        int number;
    };
    // Of the negative numbers only -1 falls back to sprite 0; -2 shows nothing.
    const SCase cases[] = {
        {"number 7 of 2", two, 7}, {"number -2", two, -2}, {"empty pack", empty, 0}, {"no pack", nullptr, 0}};
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case starts from a sprite that shows Tower, so its frame is already filled when the
        // pack or number stops fitting. GetFrame then keeps answering with that last frame.
        CRefPtr<CComplexSprite> sprite = Showing(two, 0);
        const SSpriteFrame shown = *sprite->GetFrame();
        sprite->SetPack(each.pack);
        sprite->SetFrameIndex(each.number);
        EXPECT_EQ(*sprite->GetFrame(), shown);
        CVec2 offset = {7.0f, 7.0f};
        // This point would hit Tower, at column 3 of row 2, so the miss comes from having no
        // sprite to show.
        EXPECT_FALSE(sprite->HitTest({0.0f, 0.0f}, {0.0f, -8.0f}, &offset));
        EXPECT_EQ(offset.x, 7.0f);
        EXPECT_FALSE(sprite->IsCenterInRect({0.0f, 0.0f}, {-1000.0f, -1000.0f, 1000.0f, 1000.0f}));
        CRecordingAnimationVisitor visitor(5);
        // The visitor would answer 5; the 0 shows that it was not called.
        EXPECT_EQ(sprite->Visit(&visitor), 0);
        EXPECT_TRUE(visitor.vSprites.empty());
        EXPECT_TRUE(visitor.vFrames.empty());
    }
}

TEST(ComplexSpriteTest, EmptiedWhenTheLastOwnerLetsGoKeepingItsNumber) {
    CRefPtr<SSpritesPack> pack = PackOf({Tower(), Wall()});
    // Taken before the sprite exists, so an equal count later means the sprite holds no reference
    // any more.
    const uint32_t packCount = pack->GetRefCountWord();
    auto* made = new CComplexSprite;
    COwnerPtr<CComplexSprite> owner = made;
    // The ordinary reference keeps the object in memory after the owner goes, so its emptied state
    // can be examined.
    CRefPtr<CComplexSprite> holder = made;
    made->SetPack(pack);
    made->SetFrameIndex(1);
    // Starting the clock and building a frame first gives both something to lose when the sprite
    // is emptied.
    made->Start(5);
    made->GetFrame();

    owner.Reset();
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(pack->GetRefCountWord(), packCount) << "the pack was let go";
    EXPECT_EQ(holder->GetFrameIndex(), 1);
    EXPECT_EQ(*holder->GetTime(), SAnimationTime());
    EXPECT_EQ(*holder->GetFrame(), SSpriteFrame());
}

TEST(ComplexSpriteTest, ComesBackFromASavedGame) {
    CRefPtr<SSpritesPack> pack = PackOf({Tower(), Wall()});
    CRefPtr<CComplexSprite> sprite = Showing(pack, 1);
    // Four different values, so that two members swapped in saving or loading would show.
    sprite->SetTime({40, 300, 2.0f, 0.5f});

    CRefPtr<CComplexSprite> restored = ThroughSavedGame(sprite.Get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetFrameIndex(), 1);
    EXPECT_EQ(*restored->GetTime(), *sprite->GetTime());
    EXPECT_EQ(*restored->GetFrame(), *sprite->GetFrame());

    // Serialized directly instead of as an object reference, so the sprite's own chunks lie at the
    // top: 1 for the pack, 2 for the clock with one chunk per member, 3 for the number. Existing
    // saved games depend on these identifiers.
    CRefPtr<IStructureSaver> reader =
        Open(Save([&](IStructureSaver* saver) { sprite->Serialize(saver); }, AnimClasses()), AnimClasses());
    EXPECT_EQ(reader->CountChunks(1), 1);
    // Starts at a value other than the expected 1, so a chunk that is not read fails the check.
    int32_t number = 0;
    reader->DataChunk(3, &number, sizeof(number));
    EXPECT_EQ(number, 1);
    SAnimationTime clock = {};
    ASSERT_TRUE(reader->StartChunk(2));
    reader->DataChunk(1, &clock.lastUpdateTime, 4);
    reader->DataChunk(2, &clock.elapsedTime, 4);
    reader->DataChunk(3, &clock.speed, 4);
    reader->DataChunk(4, &clock.fraction, 4);
    reader->FinishChunk();
    EXPECT_EQ(clock, (SAnimationTime{40, 300, 2.0f, 0.5f}));
}

// A damaged save naming an object of another class where the pack belongs.
TEST(ComplexSpriteTest, APackOfAnotherClassIsNotTaken) {
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({});
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            // Chunk 1 is where the sprite looks for its pack. The stored class is registered in
            // the factory, so the object itself can be re-created and only its type is wrong.
            saver->StartChunk(1);
            saver->StoreObject(format);
            saver->FinishChunk();
        },
        AnimClasses());
    CRefPtr<SSpritesPack> pack = PackOf({Tower()});
    const uint32_t packCount = pack->GetRefCountWord();
    CRefPtr<CComplexSprite> sprite = Showing(pack, 0);
    sprite->Serialize(Open(saved, AnimClasses()));
    EXPECT_EQ(pack->GetRefCountWord(), packCount) << "the previous pack was let go";
    CRecordingAnimationVisitor visitor(5);
    // Neither the old pack nor the wrong object is shown: the answer is 0, not the visitor's 5,
    // and the point below, which would hit Tower, misses.
    EXPECT_EQ(sprite->Visit(&visitor), 0);
    EXPECT_FALSE(sprite->HitTest({0.0f, 0.0f}, {0.0f, -8.0f}, nullptr));
}

}  // namespace
