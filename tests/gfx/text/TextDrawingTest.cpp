// Formatted text as quads: the lines that fall inside the rectangle and
// which of them are cut, the four alignments, the indent, the single-line
// mode, kerning inside words only, and the engine's DrawText around it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gfx/text/GFXText.h"
#include "tests/gfx/fonts/FontTestSupport.h"
#include "tests/gfx/text/TextTestSupport.h"

namespace {

constexpr D3DCOLOR TEXT_SPECULAR = 0xFF000000;
constexpr const wchar_t* TEN_LINES = L"a\na\na\na\na\na\na\na\na\na";

// The letters of TestTextMetrics with quads 20 high but lines 16 apart, so
// that a quad left uncut shows past its line, and spaces 2 wide.
SFontMetrics FixedMetrics() {
    SFontMetrics metrics = TestTextMetrics();
    metrics.header.height = 20;
    metrics.header.extraLineSpacing = -4;
    metrics.header.spaceWidth = 2.0f;
    return metrics;
}

class TextDrawingTest : public CFontFixture {
protected:
    void SetUp() override {
        CFontFixture::SetUp();
        WriteFont("fonts\\fixed", FixedMetrics());
        pFont = LoadFont("fonts\\fixed");
        pText->SetText(pSource);
        pText->SetFont(pFont);
        pText->EnableIndent(false);
        d3d->log.clear();
    }

    // The quads of `text` laid out for the rectangle's width.
    SGlyphLists Build(const wchar_t* text, int flags, const RECT& rect, float y = 0.0f, bool* built = nullptr,
                      D3DCOLOR color = 0) {
        pSource->SetText(text);
        pText->SetWidth(static_cast<int>(rect.right - rect.left));
        SGlyphLists lists;
        const bool answer = pText->BuildGeometry(flags, rect, y, color, TEXT_SPECULAR, lists);
        if (built != nullptr)
            *built = answer;
        return lists;
    }

    CRefPtr<CTestTextSource> pSource = new CTestTextSource;
    CRefPtr<CGFXText> pText = new CGFXText;
    CRefPtr<CFont> pFont;
};

// Each quad as its corners, from its top-left and bottom-right vertices.
std::vector<SGlyphRect> Quads(const SGlyphLists& lists) {
    std::vector<SGlyphRect> quads;
    for (size_t i = 0; i + 3 < lists.vertices.size(); i += GLYPH_QUAD_VERTICES)
        quads.push_back({lists.vertices[i + 1].x, lists.vertices[i + 1].y, lists.vertices[i + 2].x,
                         lists.vertices[i + 2].y});
    return quads;
}

// The left edges of the quads, line by line as told apart by their tops.
std::vector<std::vector<float>> LeftsByLine(const SGlyphLists& lists) {
    std::map<float, std::vector<float>> lines;
    for (const SGlyphRect& quad : Quads(lists))
        lines[quad.top].push_back(quad.left);
    std::vector<std::vector<float>> lefts;
    for (const auto& [top, line] : lines)
        lefts.push_back(line);
    return lefts;
}

TEST_F(TextDrawingTest, OnlyTheLinesInsideTheRectangleAreDrawnAndThoseCrossingItsEdgesCut) {
    const RECT rect = {0, 100, 100, 150};
    const struct {
        float y;
        std::vector<float> tops;
        std::vector<float> bottoms;
    } CASES[] = {
        // Line 3's top is at 148: it alone crosses the bottom; line 2 stays
        // whole though its quad reaches past 150.
        {100, {100, 116, 132, 148}, {120, 136, 152, 150}},
        {90, {100, 106, 122, 138}, {110, 126, 142, 150}},
        // The lines are chosen from the rounded y (99.5 to 100) but drawn at y.
        {99.5f, {99.5f, 115.5f, 131.5f, 147.5f}, {119.5f, 135.5f, 151.5f, 150}},
        {150, {}, {}},
        {-60, {}, {}},
        {-59, {100}, {105}},
    };
    for (const auto& c : CASES) {
        bool built = false;
        const SGlyphLists lists = Build(TEN_LINES, TEXT_DRAW_LEFT, rect, c.y, &built);
        EXPECT_TRUE(built) << c.y;
        std::vector<float> tops;
        std::vector<float> bottoms;
        for (const SGlyphRect& quad : Quads(lists)) {
            tops.push_back(quad.top);
            bottoms.push_back(quad.bottom);
        }
        EXPECT_EQ(tops, c.tops) << "y " << c.y;
        EXPECT_EQ(bottoms, c.bottoms) << "y " << c.y;
    }
}

TEST_F(TextDrawingTest, AJustifiedParagraphLeavesItsLastLineLeftAligned) {
    // Three lines of "ab ab", each 21 wide in 27: stretched, the second word
    // starts 6 after the first one's pen, left-aligned one space (2) after.
    const SGlyphLists lists = Build(L"ab ab ab ab ab ab", TEXT_DRAW_JUSTIFIED, {0, 0, 27, 100});
    EXPECT_EQ(LeftsByLine(lists),
              (std::vector<std::vector<float>>{{0, 7, 17, 24}, {0, 7, 17, 24}, {0, 7, 13, 20}}));
}

TEST_F(TextDrawingTest, AJustifiedLineGivesEachGapItsShareInWholePixels) {
    // "a a a" is 23 wide in 28: 5 pixels over two spaces, 2.5 truncated to 2,
    // then 5 less the 2 placed. The pen is 7 behind each a's left edge.
    const SGlyphLists lists = Build(L"a a a a", TEXT_DRAW_JUSTIFIED, {0, 0, 28, 100});
    const std::vector<std::vector<float>> lines = LeftsByLine(lists);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<float>{0, 10, 21}));
}

TEST_F(TextDrawingTest, TheFirstAlignmentFlagSetPlacesTheWords) {
    const struct {
        const wchar_t* text;
        bool indent;
        int flags;
        float firstLeft;
    } CASES[] = {
        // "ab ab": 21 wide and one space in 40; with the indent of 10, 31.
        {L"ab ab", false, TEXT_DRAW_LEFT, 0},
        {L"ab ab", false, TEXT_DRAW_RIGHT, 17},
        {L"ab ab", false, TEXT_DRAW_CENTERED, 8},
        {L"ab ab", false, TEXT_DRAW_JUSTIFIED, 0},
        {L"ab ab", false, TEXT_DRAW_RIGHT | TEXT_DRAW_LEFT, 0},
        {L"ab ab", false, TEXT_DRAW_CENTERED | TEXT_DRAW_RIGHT, 17},
        {L"ab ab", false, TEXT_DRAW_JUSTIFIED | TEXT_DRAW_CENTERED, 8},
        {L"ab ab", true, TEXT_DRAW_LEFT, 10},
        {L"ab ab", true, TEXT_DRAW_RIGHT, 17},
        {L"ab ab", true, TEXT_DRAW_CENTERED, 13},
        // One word, 10 wide; the spaces before it count except on the right.
        {L"ab", false, TEXT_DRAW_RIGHT, 30},
        {L"ab", false, TEXT_DRAW_CENTERED, 15},
        {L"ab", true, TEXT_DRAW_RIGHT, 30},
        {L"ab", true, TEXT_DRAW_CENTERED, 20},
        {L"  ab", false, TEXT_DRAW_LEFT, 4},
        {L"  ab", false, TEXT_DRAW_RIGHT, 30},
        {L"  ab", false, TEXT_DRAW_CENTERED, 19},
    };
    for (const auto& c : CASES) {
        pText->EnableIndent(c.indent);
        const std::vector<SGlyphRect> quads = Quads(Build(c.text, c.flags, {0, 0, 40, 100}));
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(quads.front().left, c.firstLeft)
            << std::wstring(c.text).size() << " characters, indent " << c.indent << ", flags " << c.flags;
    }
}

TEST_F(TextDrawingTest, WithoutAnAlignmentFlagNothingIsDrawn) {
    bool built = false;
    EXPECT_TRUE(Build(L"ab ab", 0, {0, 0, 40, 100}, 0, &built).Empty());
    EXPECT_TRUE(built);
}

TEST_F(TextDrawingTest, ANewIndentMovesFirstLinesWithoutLayingTheTextOutAgain) {
    pText->EnableIndent(true);
    pText->SetIndent(0);
    const RECT rect = {0, 0, 30, 100};
    EXPECT_EQ(LeftsByLine(Build(L"ab ab ab", TEXT_DRAW_LEFT, rect)),
              (std::vector<std::vector<float>>{{0, 7, 13, 20}, {0, 7}}));
    // Laid out again with 12, the first line would hold one word only.
    pText->SetIndent(12);
    SGlyphLists lists;
    ASSERT_TRUE(pText->BuildGeometry(TEXT_DRAW_LEFT, rect, 0, 0, TEXT_SPECULAR, lists));
    EXPECT_EQ(LeftsByLine(lists), (std::vector<std::vector<float>>{{12, 19, 25, 32}, {0, 7}}));
}

TEST_F(TextDrawingTest, ASingleLineHonoursOnlyLeftAndRightAndIsCutToTheRectangle) {
    const struct {
        int flags;
        bool built;
        size_t quads;
    } CASES[] = {
        // 43 wide in 20: the fourth quad of the left-aligned line starts on
        // the right edge; the right-aligned line shows its last four quads,
        // the first of them cut.
        {TEXT_DRAW_LEFT, true, 3},
        {TEXT_DRAW_RIGHT, true, 4},
        {TEXT_DRAW_CENTERED, false, 0},
        {TEXT_DRAW_JUSTIFIED, false, 0},
        {TEXT_DRAW_CENTERED | TEXT_DRAW_RIGHT, true, 4},
    };
    for (const auto& c : CASES) {
        bool built = !c.built;
        const SGlyphLists lists =
            Build(L"ab ab ab ab", TEXT_DRAW_SINGLE_LINE | c.flags, {0, 0, 20, 100}, 0, &built);
        EXPECT_EQ(built, c.built) << "flags " << c.flags;
        const std::vector<SGlyphRect> quads = Quads(lists);
        EXPECT_EQ(quads.size(), c.quads) << "flags " << c.flags;
        for (const SGlyphRect& quad : quads)
            EXPECT_TRUE(quad.left >= 0 && quad.right <= 20) << quad.left << ".." << quad.right;
    }
}

TEST_F(TextDrawingTest, KerningAppliesInsideAWordButNeverAcrossASpace) {
    // "ab": b kerned by -3 to 7. " b" after "a": at 22 + 3, not 22.
    EXPECT_EQ(LeftsByLine(Build(L"ab a b", TEXT_DRAW_LEFT, {0, 0, 100, 100})),
              (std::vector<std::vector<float>>{{0, 7, 13, 25}}));
}

TEST_F(TextDrawingTest, AColourOf0IsTheTextsOwn) {
    pText->SetColor(0x11223344);
    for (const auto& [given, drawn] :
         {std::pair<D3DCOLOR, D3DCOLOR>{0, 0x11223344}, {0xFF00FF00, 0xFF00FF00}}) {
        const SGlyphLists lists = Build(L"a", TEXT_DRAW_LEFT, {0, 0, 100, 100}, 0, nullptr, given);
        ASSERT_FALSE(lists.Empty());
        EXPECT_EQ(lists.vertices[0].diffuse, drawn);
        EXPECT_EQ(lists.vertices[0].specular, TEXT_SPECULAR);
    }
}

TEST_F(TextDrawingTest, DrawTextBringsItsOwnStatesAndDrawsTheVisibleLinesOnce) {
    pSource->SetText(TEN_LINES);
    ASSERT_TRUE(engine->DrawText(pText, {0, 100, 100, 150}, 0, TEXT_DRAW_LEFT));
    EXPECT_EQ(pText->GetWidth(), 100.0f);
    // Preset 3: alpha test from 1, blending by the source alpha.
    for (const char* state : {"SetRenderState 15 1", "SetRenderState 24 1", "SetRenderState 25 7",
                              "SetRenderState 27 1", "SetRenderState 19 5", "SetRenderState 20 6"})
        EXPECT_TRUE(d3d->Logged(state)) << state;
    EXPECT_TRUE(d3d->Logged("SetTexture 0 texture"));
    EXPECT_EQ(d3d->Lines("DrawIndexedPrimitive"),
              std::vector<std::string>{"DrawIndexedPrimitive 4 0 16 0 8"});
}

TEST_F(TextDrawingTest, DrawTextDrawsNothingForAnEmptyOrHiddenText) {
    const struct {
        const char* name;
        const wchar_t* text;
        int offset;
    } CASES[] = {
        {"empty", L"", 0},
        {"below the rectangle", TEN_LINES, 50},
    };
    for (const auto& c : CASES) {
        pSource->SetText(c.text);
        EXPECT_TRUE(engine->DrawText(pText, {0, 100, 100, 150}, c.offset, TEXT_DRAW_LEFT)) << c.name;
        EXPECT_EQ(d3d->Count("DrawIndexedPrimitive"), 0) << c.name;
    }
}

TEST_F(TextDrawingTest, DrawTextWithoutAFontFails) {
    pSource->SetText(L"ab");
    pText->SetFont(nullptr);
    EXPECT_FALSE(engine->DrawText(pText, {0, 0, 100, 100}, 0, TEXT_DRAW_LEFT));
    EXPECT_EQ(d3d->Count("DrawIndexedPrimitive"), 0);
}

}  // namespace
