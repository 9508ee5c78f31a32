// Sprites-pack files: their sprites, anchor values and span-mask hit shapes,
// loaded from the main data storage and carried through saved games.
#include "anim/files/SpritesPack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/anim/AnimFileFixture.h"

namespace {

using SPart = SSpritesPack::SPart;

// The part covers the square from (x, y) to (x + size, y + size), so x and y are its lower corner
// and not its centre: Part(-8, -8, 16, ...) reaches from -8 to 8 on both axes.
SPart Part(float x, float y, float size, float candidate1, float candidate2) {
    SPart part;
    part.x = x;
    part.y = y;
    part.size = size;
    // The last handed-on word follows the size, so parts of different sizes also differ here, and
    // a mix-up between them shows when parts are compared.
    part.handedOn = {1, 2, 3, static_cast<uint32_t>(size)};
    part.anchorCandidate1 = candidate1;
    part.anchorCandidate2 = candidate2;
    return part;
}

// Row 2 of a 20 x 4 mask holds the spans 2-5 and 9-12; rows 0, 1 and 3 are empty.
SSpriteOnFile SpannedSprite(bool transposed = false, CTRect<float> bounds = {0.0f, 0.0f, 19.0f, 19.0f}) {
    SSpriteOnFile sprite;
    // The first part covers the origin, and its deeper candidate, -5, makes the anchor 5. The
    // second begins at x = 8 and misses the origin, so its -20 must not count; if it did, the
    // anchor would be 20.
    sprite.parts = {Part(-8.0f, -8.0f, 16.0f, -3.0f, -5.0f), Part(8.0f, 0.0f, 16.0f, -20.0f, 0.0f)};
    sprite.transposed = transposed;
    // The values are pairs of first and last column, both ends included. The row counts below
    // count values, not spans, so two spans make 4, and the counts must add up to the number of
    // values or the load is refused.
    sprite.maskValues = {2, 5, 9, 12};
    sprite.maskRowCounts = {0, 0, 4, 0};
    sprite.bounds = bounds;
    sprite.handedOn = {0xCAFE, 7};
    return sprite;
}

SSpriteOnFile PlainSprite() {
    SSpriteOnFile sprite;
    // Both candidates lie above 0, so the anchor stays 0 although the part covers the origin.
    sprite.parts = {Part(-1.0f, -1.0f, 2.0f, 1.0f, 2.0f)};
    // Row 0 takes the first two values, the span 0-3. Row 1 takes the other four, the spans 1-1
    // and 4-6, the first of them a single column wide.
    sprite.maskValues = {0, 3, 1, 1, 4, 6};
    sprite.maskRowCounts = {2, 4};
    sprite.bounds = {-1.0f, -1.0f, 6.0f, 1.0f};
    return sprite;
}

class SpritesPackTest : public CAnimFileFixture {};

TEST_F(SpritesPackTest, LoadsTheFileNamedWithItsExtensionAndCarriesItThroughSavedGames) {
    // The extension has to be set before the load, because the pack is asked for as "Houses/Mill"
    // while the file on disk is Houses/Mill.pak.
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)
        ->SetVar("SharedResource.ComplexSprite.Animation.Ext", ".pak");
    WriteFile("Houses/Mill.pak", SpritesPackFileBytes({SpannedSprite(), PlainSprite()}));
    bool loaded = false;
    CRefPtr<SSpritesPack> pack = Loaded<SSpritesPack>("Houses/Mill", &loaded);
    ASSERT_TRUE(loaded);
    const std::vector<SSpritesPack::SSprite>& sprites = pack->GetSprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].parts, SpannedSprite().parts);
    EXPECT_EQ(sprites[0].shape.bounds, SpannedSprite().bounds);
    EXPECT_EQ(sprites[0].handedOn, SpannedSprite().handedOn);
    // Four boundaries, not two spans; the row count next to it includes the three empty rows.
    EXPECT_EQ(sprites[0].shape.mask.GetValueCount(), 4);
    EXPECT_EQ(sprites[0].shape.mask.GetRowCount(), 4);
    EXPECT_EQ(sprites[0].anchor, 5.0f);
    EXPECT_EQ(sprites[1].anchor, 0.0f);

    CRefPtr<SSpritesPack> restored = ThroughSavedGame(pack.Get());
    ASSERT_TRUE(restored);
    // Anchors and row starts are not stored; they come out the same again.
    EXPECT_EQ(restored->GetSprites(), sprites);
}

// What a saved game holds is the file's own layout, chunk for chunk.
TEST_F(SpritesPackTest, WritesTheLayoutItReads) {
    // The third sprite is left at its defaults, so a sprite without content is written and read
    // back as well.
    const std::vector<SSpriteOnFile> sprites = {SpannedSprite(), PlainSprite(), SSpriteOnFile{}};
    CRefPtr<SSpritesPack> pack = PackOf(sprites);
    ASSERT_EQ(pack->GetSprites().size(), 3u);
    // The left side is what the pack writes itself. The right side builds the same bytes by hand,
    // and equality means that no chunk is added, dropped or moved.
    EXPECT_EQ(Save([&](IStructureSaver* saver) { pack->Serialize(saver); }),
              Save([&](IStructureSaver* saver) {
                  // WriteSprites writes just the list, so the chunk that Serialize puts around it
                  // has to be opened and closed here.
                  saver->StartChunk(1);
                  WriteSprites(saver, sprites);
                  saver->FinishChunk();
              }));
}

TEST_F(SpritesPackTest, FileKinds) {
    // The signature alone decides whether a file loads: with it, a file without data is a valid
    // empty pack, and without it even good sprite data is refused.
    const struct {
        const char* what;
        Bytes file;
        bool loads;
        size_t sprites;
    } cases[] = {
        {"the signature", SpritesPackFileBytes({PlainSprite()}), true, 1},
        {"the signature without data", AnimationFileBytes(SPRITES_PACK_SIGNATURE, nullptr), true, 0},
        {"no signature", SpritesPackFileBytes({PlainSprite()}, std::nullopt), false, 0},
        {"signature 0", SpritesPackFileBytes({PlainSprite()}, 0), false, 0},
        {"the signature's bytes in another order", SpritesPackFileBytes({PlainSprite()}, 0x53414E31), false,
         0},
        {"neither signature nor data", AnimationFileBytes({}, nullptr), false, 0},
        {"no structure at all", Bytes{}, false, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile("file", each.file);
        // Starts as the opposite of the expected answer, so the check fails if Loaded never writes
        // the flag.
        bool loaded = !each.loads;
        CRefPtr<SSpritesPack> pack = Loaded<SSpritesPack>("file", &loaded);
        EXPECT_EQ(loaded, each.loads);
        // A refused file still yields a pack object, and its list is empty.
        EXPECT_EQ(pack->GetSprites().size(), each.sprites);
    }
}

TEST_F(SpritesPackTest, AnchorIsTheDeepestCandidateUnderTheAnchorPoint) {
    // The anchor point is the origin. Of the parts whose square holds it, edges included, the
    // lowest candidate counts, and the anchor is its depth below 0, or 0 if none lies below. In
    // the last case the parts at -4 and -1 offer -3 and -7, while the one starting at 2 misses the
    // origin, so the result is 7 and not 30.
    const struct {
        const char* what;
        std::vector<SPart> parts;
        float anchor;
    } cases[] = {
        {"no parts", {}, 0.0f},
        {"a part beside the anchor point", {Part(1.0f, -4.0f, 8.0f, -9.0f, -9.0f)}, 0.0f},
        {"candidates 0 and above", {Part(-4.0f, -4.0f, 8.0f, 3.0f, 0.0f)}, 0.0f},
        {"candidates -3 and -5", {Part(-4.0f, -4.0f, 8.0f, -3.0f, -5.0f)}, 5.0f},
        {"a right edge on the anchor point", {Part(-4.0f, -2.0f, 4.0f, -2.0f, 1.0f)}, 2.0f},
        {"a top edge on the anchor point", {Part(-2.0f, 0.0f, 4.0f, 1.0f, -6.5f)}, 6.5f},
        {"a corner on the anchor point", {Part(0.0f, 0.0f, 4.0f, -1.0f, 0.0f)}, 1.0f},
        {"the deepest of several parts",
         {Part(-4.0f, -4.0f, 8.0f, -3.0f, 0.0f), Part(-1.0f, -1.0f, 2.0f, 0.0f, -7.0f),
          Part(2.0f, 2.0f, 8.0f, -30.0f, 0.0f)},
         7.0f},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Only the parts are filled in, which shows that the anchor needs neither mask nor bounds.
        SSpriteOnFile sprite;
        sprite.parts = each.parts;
        CRefPtr<SSpritesPack> pack = PackOf({sprite});
        ASSERT_EQ(pack->GetSprites().size(), 1u);
        EXPECT_EQ(pack->GetSprites()[0].anchor, each.anchor);
    }
}

TEST_F(SpritesPackTest, HitTestWalksTheSpansOfItsRow) {
    // A point is first checked against the bounds, then taken relative to their lower corner and
    // truncated to a column and a row. With bounds from (-10, 5), the point (2, 7) becomes column
    // 12 of row 2 and hits, while (-4, 7) becomes column 6, in the gap between the spans. At the
    // right edge, 13.0 - 0.5 would still truncate to column 12, so only the bounds check turns
    // that point away. NaN in either coordinate misses.
    const struct {
        const char* what;
        SSpriteOnFile sprite;
        std::vector<CVec2> hits;
        std::vector<CVec2> misses;
    } cases[] = {
        {"row 2",
         SpannedSprite(),
         {{2, 2}, {3, 2}, {5, 2}, {9, 2}, {12, 2}, {4.9f, 2.9f}},
         {{0, 2}, {1, 2}, {6, 2}, {7, 2}, {8, 2}, {13, 2}, {3, 1}, {3, 3}, {3, 0}}},
        {"transposed: the row runs along x",
         SpannedSprite(true),
         {{2, 2}, {2, 5}, {2, 9}, {2, 12}},
         {{2, 1}, {2, 6}, {2, 13}, {5, 2}, {3, 3}}},
        {"bounds away from the position",
         SpannedSprite(false, {-10.0f, 5.0f, 9.0f, 24.0f}),
         {{-8, 7}, {2, 7}},
         {{2, 2}, {-4, 7}, {-9, 7}}},
        // 12.9 - 0.5 truncates to column 12, the end of a span; past the
        // edge nothing hits.
        {"the right edge", SpannedSprite(false, {0.5f, 0.0f, 12.9f, 19.0f}), {{12.9f, 2}}, {{13.0f, 2}}},
        {"rows past the mask's own", SpannedSprite(), {}, {{3, 4}, {3, 19}}},
        {"outside the bounds",
         SpannedSprite(),
         {},
         {{-1, 2}, {3, -0.5f}, {20, 2}, {3, 19.5f}, {NAN, 2}, {3, NAN}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        CRefPtr<SSpritesPack> pack = PackOf({each.sprite});
        ASSERT_EQ(pack->GetSprites().size(), 1u);
        // The shape is a reference into the pack's list, so the pack has to stay held while the
        // points are tested.
        const SSpritesPack::SShape& shape = pack->GetSprites()[0].shape;
        for (const CVec2& point : each.hits)
            EXPECT_TRUE(shape.HitTest(point)) << point.x << ", " << point.y;
        for (const CVec2& point : each.misses)
            EXPECT_FALSE(shape.HitTest(point)) << point.x << ", " << point.y;
    }
    // Boundaries compare as signed 16-bit values: 40000 lies below every column.
    SSpriteOnFile signedValues = SpannedSprite();
    // As a signed value 40000 is -25536. Column 5 then lies past both boundaries and misses,
    // though an unsigned comparison would put it inside 2-40000. Column 2 equals the first
    // boundary and hits whatever the second one holds.
    signedValues.maskValues = {2, 40000};
    // Row 2 now owns two values instead of four; a count left at 4 would make the load fail.
    signedValues.maskRowCounts = {0, 0, 2, 0};
    EXPECT_FALSE(PackOf({signedValues})->GetSprites()[0].shape.HitTest({5, 2}));
    EXPECT_TRUE(PackOf({signedValues})->GetSprites()[0].shape.HitTest({2, 2}));

    SSpriteOnFile unmasked = SpannedSprite();
    unmasked.maskValues.clear();
    // Three rows of no values agree with an empty value list, so the sprite loads. Row 2 exists
    // but has no span to hit.
    unmasked.maskRowCounts = {0, 0, 0};
    EXPECT_FALSE(PackOf({unmasked})->GetSprites()[0].shape.HitTest({3, 2}));
}

TEST_F(SpritesPackTest, DamagedDataLeavesTheLoadedListAsItWas) {
    // The damage goes into the second sprite, behind a good one. A loader that replaced its list
    // while still reading would leave the plain sprite behind, and the comparison with the earlier
    // list would show it.
    const auto damaged = [](auto change) {
        SSpriteOnFile sprite = SpannedSprite();
        change(sprite);
        return std::vector<SSpriteOnFile>{PlainSprite(), sprite};
    };
    // The stated counts replace the written ones while the data stays as it is: SpannedSprite has
    // 2 parts, 4 values and 4 rows, so stating 3, 5 and 5 asks for one more than the chunk holds.
    const struct {
        const char* what;
        std::vector<SSpriteOnFile> sprites;
    } cases[] = {
        {"a negative part count", damaged([](SSpriteOnFile& s) { s.statedPartCount = -2; })},
        {"a part count past its chunk", damaged([](SSpriteOnFile& s) { s.statedPartCount = 3; })},
        {"a negative value count", damaged([](SSpriteOnFile& s) { s.statedValueCount = -4; })},
        {"a value count past its chunk", damaged([](SSpriteOnFile& s) { s.statedValueCount = 5; })},
        {"a row count past its chunk", damaged([](SSpriteOnFile& s) { s.statedRowCount = 5; })},
        {"a negative row count", damaged([](SSpriteOnFile& s) { s.statedRowCount = -1; })},
        {"rows holding more values than the mask", damaged([](SSpriteOnFile& s) {
             // The rows claim 0 + 2 + 4 = 6 values, but the mask has 4.
             s.maskRowCounts = {0, 2, 4};
         })},
        {"rows holding fewer values than the mask", damaged([](SSpriteOnFile& s) {
             // The rows claim 3 values, which leaves one of the 4 without a row.
             s.maskRowCounts = {0, 0, 3};
         })},
        {"a value count whose bytes pass 2^32",
         damaged([](SSpriteOnFile& s) { s.statedValueCount = 0x7FFFFFFF; })},
        {"a part count whose bytes pass 2^32",
         damaged([](SSpriteOnFile& s) { s.statedPartCount = 0x7FFFFFFF; })},
    };
    const Bytes good = SpritesPackFileBytes({SpannedSprite()});
    WriteFile("mill", good);
    CRefPtr<SSpritesPack> pack = Loaded<SSpritesPack>("mill");
    // This has to be a copy: a reference would follow the pack's own list and compare equal
    // whatever a failed load did to it.
    const std::vector<SSpritesPack::SSprite> before = pack->GetSprites();
    ASSERT_EQ(before.size(), 1u);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The damaged file takes the place of the good one under the same name, so the pack's next
        // Load reads it.
        WriteFile("mill", SpritesPackFileBytes(each.sprites));
        EXPECT_FALSE(pack->Load(1));
        EXPECT_EQ(pack->GetSprites(), before);
        // The same damage arrives a second time as a saved game, without the file signature around
        // it. The list is the only evidence here, as no result of Serialize is looked at.
        pack->Serialize(Open(Save([&](IStructureSaver* saver) {
            saver->StartChunk(1);
            WriteSprites(saver, each.sprites);
            saver->FinishChunk();
        })));
        EXPECT_EQ(pack->GetSprites(), before);
    }
    // Half of a good file: here the structure itself breaks off, while the counts in it were
    // written correctly.
    WriteFile("mill", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)));
    EXPECT_FALSE(pack->Load(1));
    EXPECT_EQ(pack->GetSprites(), before);
}

TEST_F(SpritesPackTest, EmptiesWhenTheLastOwnerLetsGoAndSwapsOnlyTheList) {
    WriteFile("mill", SpritesPackFileBytes({SpannedSprite(), PlainSprite()}));
    CRefPtr<SSpritesPack> holder = Loaded<SSpritesPack>("mill");
    CRefPtr<SSpritesPack> other = new SSpritesPack;
    // The two packs carry different names, so a swap that also exchanged names would be noticed
    // below.
    other->SetSharedResourceName("other");
    other->SwapData(holder);
    EXPECT_EQ(other->GetSprites().size(), 2u);
    EXPECT_TRUE(holder->GetSprites().empty());
    EXPECT_STREQ(holder->GetSharedResourceName(), "mill");

    // The owner pointer is the only owner, while `other` merely keeps the object in memory.
    // Resetting the owner therefore empties the pack, clears its name and makes it invalid, yet it
    // can still be examined through `other`.
    COwnerPtr<SSpritesPack> table = other.Get();
    table.Reset();
    EXPECT_TRUE(other->GetSprites().empty());
    EXPECT_STREQ(other->GetSharedResourceName(), "");
    EXPECT_EQ(other->IsValid(), 0);
}

}  // namespace
