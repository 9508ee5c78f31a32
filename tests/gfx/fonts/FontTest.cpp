// Fonts: widths measured with A + B + C and kerning, narrow text widened
// with its sign, the default character standing in; loading the metrics
// with the page the texture manager gives; exchanging data with another
// font; the page saved as an object reference.
#include "gfx/fonts/Font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "gfx/fonts/FontFileChunks.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/gfx/fonts/FontTestSupport.h"
#include "tests/support/MemoryStreams.h"
#include "tools/saver/SaverFileBytes.h"

namespace {

using FontTest = CFontFixture;

// A glyph is as wide as A + B + C: 8 for 'A', 8 for 'V' and 6 for '?'. "AV" is 8 + 8 - 2 = 14,
// while "VA" has no kerning pair and stays 16. "AVA?" is 8 + 8 + 8 + 6 - 2 = 28. In "A V" the
// space has no glyph, so '?' stands in, and the kerning of 'A' and 'V' does not reach across it: 8
// + 6 + 8 = 22.
TEST_F(FontTest, WidthsAddEveryAdvanceWithItsKerning) {
    SFontMetrics metrics = ThreeGlyphMetrics();
    // Told apart from their narrow bytes' sign-extended codes.
    metrics.characters[0x0080] = {0, 0, 0, 0, 0, 5, 0, 5};
    // Narrow text is looked up by sign-extended codes, so "\x80" finds this glyph of width 3 and
    // not the one at 0x0080 with width 5. "\xFF" becomes 0xFFFF, which has no glyph, and takes the
    // default's 6.
    metrics.characters[0xFF80] = {0, 0, 0, 0, 0, 3, 0, 3};
    WriteFont("fonts\\test", metrics);
    CRefPtr<CFont> font = LoadFont("fonts\\test");
    const struct {
        const char* text;
        int count;
        float width;
    } CASES[] = {
        {"AV", 2, 14.0f}, {"VA", 2, 16.0f},  {"A", 1, 8.0f},    {"AVA?", 4, 28.0f}, {"AVA?", 0, 0.0f},
        {"x", 1, 6.0f},   {"\x80", 1, 3.0f}, {"\xFF", 1, 6.0f}, {"A V", 3, 22.0f},
    };
    for (const auto& c : CASES) {
        EXPECT_EQ(font->GetTextWidth(c.text, c.count), c.width) << c.text << " " << c.count;
        // Wide text of the same codes measures the same.
        const std::string narrow(c.text, static_cast<size_t>(c.count));
        // These two bytes are left out because char may be signed, and the copy into wchar_t would
        // then change their codes.
        if (narrow.find_first_of("\x80\xFF") == std::string::npos) {
            const std::wstring wide(narrow.begin(), narrow.end());
            EXPECT_EQ(font->GetTextWidthW(wide.c_str(), c.count), c.width) << c.text;
        }
    }
    EXPECT_EQ(font->GetTextWidthW(L"\x80", 1), 5.0f) << "wide codes are taken as they are";
    // The estimate is the number of characters times the average width, 3 * 7 = 21; measuring the
    // same text would give 8 + 8 + 8 - 2 = 22.
    EXPECT_EQ(font->EstimateTextWidth("AVA"), 21);
}

// The average width is any 32-bit number a file holds; an estimate past
// int's range stays at its end instead of changing sign.
TEST_F(FontTest, AnEstimatePastTheRangeOfIntIsHeldAtItsEnd) {
    // Three characters times either extreme leave int's range and stop at the nearer end. One
    // character times INT32_MAX just fits and must come out unchanged, and 3 * -7 = -21 shows that
    // a negative average is not held at zero.
    const struct {
        int32_t averageWidth;
        const char* text;
        int width;
    } CASES[] = {
        {INT32_MAX, "AVA", INT_MAX},
        {INT32_MIN, "AVA", INT_MIN},
        {INT32_MAX, "A", INT_MAX},
        {-7, "AVA", -21},
    };
    for (const auto& c : CASES) {
        SFontMetrics metrics = ThreeGlyphMetrics();
        metrics.header.averageWidth = c.averageWidth;
        WriteFont("fonts\\test", metrics);
        CRefPtr<CFont> font = LoadFont("fonts\\test");
        EXPECT_EQ(font->EstimateTextWidth(c.text), c.width) << c.averageWidth << " " << c.text;
    }
}

TEST_F(FontTest, WithoutItsDefaultCharacterAFontMeasuresUnknownCodesAsNothing) {
    SFontMetrics metrics = ThreeGlyphMetrics();
    // The header still names '?' as the default, but the table no longer has it, so 'x' adds
    // nothing: 8 + 0 + 8 = 16. The unknown code also still stands between 'A' and 'V'; with their
    // kerning the width would be 14.
    metrics.characters.erase('?');
    WriteFont("fonts\\test", metrics);
    CRefPtr<CFont> font = LoadFont("fonts\\test");
    EXPECT_EQ(font->GetTextWidth("AxV", 3), 16.0f);
    EXPECT_EQ(font->GetTextWidthW(L"?", 1), 0.0f);
}

TEST_F(FontTest, LoadingTakesTheMetricsAndThePageNamedAfterTheFont) {
    CRefPtr<CFont> font = new CFont;
    EXPECT_EQ(font->GetHeight(), 0) << "zeros before the first load";
    EXPECT_EQ(font->GetLineSpacing(), 0);
    font->SetSharedResourceName("fonts\\test");
    EXPECT_FALSE(font->Load(1)) << "no metrics file yet";

    WriteFont("fonts\\test", ThreeGlyphMetrics());
    ASSERT_TRUE(font->Load(1));
    EXPECT_EQ(font->GetHeight(), 16);
    // The height of 16 plus the 3 extra units between lines.
    EXPECT_EQ(font->GetLineSpacing(), 19);
    EXPECT_EQ(font->GetMetric2(), 12);
    EXPECT_EQ(font->GetMetric3(), 4);
    EXPECT_EQ(font->GetMetrics()->name, "three glyphs");
    EXPECT_EQ(font->GetMetrics()->characters.size(), 3u);
    EXPECT_EQ(font->GetMetrics()->header.defaultChar, '?');
    EXPECT_EQ(font->GetPage(), pTextures->GetTexture("fonts\\test\\1"));
    EXPECT_NE(font->GetPage(), nullptr);

    // A later file keeps the pairs of the earlier one it lacks.
    SFontMetrics later = ThreeGlyphMetrics();
    // A pair's key holds the first code in its high 16 bits and the second in the low ones, so
    // this pair is 'A' following 'V'. "VA" becomes 16 - 1 = 15, and "AV" stays 14 by the earlier
    // file's -2.
    later.kerning = {{'V' << 16 | 'A', -1.0f}};
    later.header.height = 20;
    WriteFont("fonts\\test", later);
    ASSERT_TRUE(font->Load(1));
    EXPECT_EQ(font->GetHeight(), 20);
    EXPECT_EQ(font->GetTextWidth("AV", 2), 14.0f);
    EXPECT_EQ(font->GetTextWidth("VA", 2), 15.0f);

    RemoveFile("fonts\\test\\1.tfd");
    EXPECT_FALSE(font->Load(1));
    EXPECT_EQ(font->GetHeight(), 20) << "a failed load keeps everything";
}

TEST_F(FontTest, TableEntriesPairByOccurrenceAndAKeyWithoutItsValueHasAZeroGlyph) {
    // Keys A, B, A, C and values 1, 2, 3 are matched by their position in the table. 'A' first
    // gets 1, 'B' gets 2, the second 'A' replaces the 1 with 3, and 'C' finds no fourth value.
    const std::vector<uint8_t> file = SaverFileBytes([](IStructureSaver* saver) {
        saver->StartChunk(CHUNK_FONT_METRICS);
        saver->StartChunk(CHUNK_FONT_CHARACTERS);
        for (uint16_t code : {'A', 'B', 'A', 'C'})
            saver->DataChunk(CHUNK_FONT_ENTRY_KEY, &code, sizeof(code));
        for (float a : {1.0f, 2.0f, 3.0f}) {
            saver->StartChunk(CHUNK_FONT_ENTRY_VALUE);
            // A is the fifth field of a glyph, after the four texture coordinates.
            saver->DataChunk(CHUNK_FONT_FIRST_FIELD + 4, &a, sizeof(a));
            saver->FinishChunk();
        }
        saver->FinishChunk();
        saver->FinishChunk();
    });
    WriteFile("fonts\\raw\\1.tfd", Bytes(file.begin(), file.end()));
    CRefPtr<CFont> font = LoadFont("fonts\\raw");
    const auto& characters = font->GetMetrics()->characters;
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(characters.at('A').A, 3.0f) << "the later entry wins";
    EXPECT_EQ(characters.at('B').A, 2.0f);
    EXPECT_EQ(characters.at('C').A, 0.0f);
    EXPECT_EQ(font->GetHeight(), 0) << "no header chunk reads as zeros";
}

TEST_F(FontTest, ExchangingDataLeavesEachFontItsPageAndBothKerningPairs) {
    SFontMetrics other = ThreeGlyphMetrics();
    other.name = "other";
    other.header.height = 30;
    other.characters.erase('V');
    other.kerning = {{'A' << 16 | 'V', -5.0f}, {'V' << 16 | 'A', -1.0f}};
    WriteFont("fonts\\one", ThreeGlyphMetrics());
    WriteFont("fonts\\two", other);
    CRefPtr<CFont> one = LoadFont("fonts\\one");
    CRefPtr<CFont> two = LoadFont("fonts\\two");
    IGFXTexture* pageOne = one->GetPage();
    IGFXTexture* pageTwo = two->GetPage();
    ASSERT_NE(pageOne, pageTwo);

    // The glyph tables change places whole, so `one` loses its 'V'. Kerning is merged instead:
    // each font takes the other's pairs over its own and keeps those the other lacks. So `one`
    // gets -5 for 'A' before 'V', while `two` gets -2 there and keeps its own -1 for 'V' before
    // 'A'.
    one->SwapData(two);
    EXPECT_EQ(one->GetPage(), pageOne);
    EXPECT_EQ(two->GetPage(), pageTwo);
    EXPECT_STREQ(one->GetSharedResourceName(), "fonts\\one") << "the keys stay";
    EXPECT_EQ(one->GetMetrics()->name, "other");
    EXPECT_EQ(one->GetHeight(), 30);
    EXPECT_EQ(two->GetHeight(), 16);
    EXPECT_EQ(one->GetMetrics()->characters.count('V'), 0u);
    EXPECT_EQ(one->GetMetrics()->kerning,
              (std::unordered_map<uint32_t, float>{{'A' << 16 | 'V', -5.0f}, {'V' << 16 | 'A', -1.0f}}));
    EXPECT_EQ(two->GetMetrics()->kerning,
              (std::unordered_map<uint32_t, float>{{'A' << 16 | 'V', -2.0f}, {'V' << 16 | 'A', -1.0f}}));
}

TEST_F(FontTest, ThePageTravelsAsAnObjectReferenceAndNothingElseAsAPage) {
    WriteFont("fonts\\test", ThreeGlyphMetrics());
    CRefPtr<CFont> font = LoadFont("fonts\\test");
    ASSERT_NE(font->GetPage(), nullptr);
    const std::vector<uint8_t> saved =
        SaverFileBytes([&](IStructureSaver* saver) { font->Serialize(saver); });
    CRefPtr<CFont> copy = new CFont;
    {
        CRefPtr<IStructureSaver> saver = GetKavioBinding().pSLS->CreateStructureSaver(
            MemoryStream(saved.data(), saved.size()), SSM_READ, nullptr);
        copy->Serialize(saver);
    }
    EXPECT_NE(dynamic_cast<CTexture*>(copy->GetPage()), nullptr);
    EXPECT_EQ(copy->GetHeight(), 0) << "the metrics are not saved";

    // The fixture registers CFont with the object factory, so the stored object is of a known
    // class and is turned down as a page for its type.
    CRefPtr<IRefCount> stranger = new CFont;
    const std::vector<uint8_t> wrong = SaverFileBytes([&](IStructureSaver* saver) {
        saver->StartChunk(CHUNK_FONT_PAGE);
        saver->StoreObject(stranger);
        saver->FinishChunk();
    });
    CRefPtr<IStructureSaver> saver = GetKavioBinding().pSLS->CreateStructureSaver(
        MemoryStream(wrong.data(), wrong.size()), SSM_READ, nullptr);
    // The copy still has the page from the first read, so the null below shows that an object of
    // the wrong type clears the page instead of leaving the old one.
    copy->Serialize(saver);
    EXPECT_EQ(copy->GetPage(), nullptr) << "a font is no page";
}

}  // namespace
