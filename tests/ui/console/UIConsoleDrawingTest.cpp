// The console draws itself late, straight with the graphics engine: the
// command line, the history above it up to the top of the screen, a red row
// while newer lines are scrolled out, and the blinking cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RecordingGFX.h"
#include "tests/ui/console/ConsoleTestSupport.h"

namespace {

// Unlike the WHITE expected of the command line, so a match on the cursor's diffuse shows that it
// comes from nTextColor.
constexpr DWORD CONSOLE_TEXT_COLOR = 0xFF123456;
const std::wstring SCROLLED_MARK(103, L'^');

// A shown console across a screen 800 wide, with the command line "abcdef"
// and a text object that measures 8 pixels a character and 16 a line.
class UIConsoleDrawingTest : public CConsoleFixture {
protected:
    UIConsoleDrawingTest() {
        pConsole->PrepareTextObjects();
        // Left 10, top 0, right 800, bottom 240. The left 10 and the 5 of oTextPos both go into
        // the cursor's expected x.
        pConsole->oScreenRect = {10, 0, 800, 240};
        pConsole->nVisibleFlag = 1;
        pConsole->nTextColor = CONSOLE_TEXT_COLOR;
        pConsole->oTextPos = {5, 0};
        pConsole->sInput = L"abcdef";
        pConsole->nCursorPosition = 3;
    }

    // Line i is the letter 'a' + i in colour 0xFF000000 + i, so an expected row names its line
    // twice over: AddLines(3) adds a, b, c, with c the newest. It appends, so a caller that wants
    // a known history clears it first.
    void AddLines(int count) {
        for (int i = 0; i < count; ++i)
            pConsole->vConsoleStrings.push_back(
                {std::wstring(1, static_cast<wchar_t>(L'a' + i)), 0xFF000000u + i});
    }
    // Draws anew and answers the cursor rectangles drawn.
    std::vector<SDrawRect> Cursors() {
        // The recorder stays in the fixture after the draw, so a test can go on to check the
        // textures and the order of calls of this same draw.
        pGFX = new CRecordingGFX;
        pConsole->Draw(pGFX);
        std::vector<SDrawRect> cursors;
        for (const auto& drawn : pGFX->vRects)
            cursors.insert(cursors.end(), drawn.rects.begin(), drawn.rects.end());
        return cursors;
    }

    CRefPtr<CRecordingGFX> pGFX = new CRecordingGFX;
};

TEST_F(UIConsoleDrawingTest, TheCommandLineAndTheHistoryGoUpFromFortyAboveTheBottom) {
    const struct {
        const char* name;
        float bottom;
        int lines;
        int beginString;
        CStrings expected;
    } CASES[] = {
        {"newest at the bottom",
         240,
         3,
         0,
         {{L">>", 20, 200, WHITE},
          {L"abcdef", 40, 200, WHITE},
          {L"c", 20, 180, 0xFF000002},
          {L"b", 20, 160, 0xFF000001},
          {L"a", 20, 140, 0xFF000000}}},
        {"scrolled by one",
         240,
         3,
         1,
         {{L">>", 20, 200, WHITE},
          {L"abcdef", 40, 200, WHITE},
          {SCROLLED_MARK, 20, 180, RED},
          {L"b", 20, 160, 0xFF000001},
          {L"a", 20, 140, 0xFF000000}}},
        {"stops at the top of the screen",
         100.75f,
         5,
         0,
         {{L">>", 20, 60, WHITE},
          {L"abcdef", 40, 60, WHITE},
          {L"e", 20, 40, 0xFF000004},
          {L"d", 20, 20, 0xFF000003},
          {L"c", 20, 0, 0xFF000002}}},
        {"scrolled and sliding",
         -20,
         2,
         1,
         {{L">>", 20, -60, WHITE}, {L"abcdef", 40, -60, WHITE}, {SCROLLED_MARK, 20, -80, RED}}},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        pConsole->vConsoleStrings.clear();
        AddLines(test.lines);
        pConsole->nBeginString = test.beginString;
        pConsole->oScreenRect.y2 = test.bottom;
        pGFX = new CRecordingGFX;
        pConsole->Draw(pGFX);
        ASSERT_FALSE(pGFX->vCalls.empty());
        EXPECT_EQ(pGFX->vCalls[0], "ApplyRenderStatePreset");
        EXPECT_EQ(pGFX->vPresets, std::vector<int>{3});
        CRecordingGFX::ExpectStrings(pGFX->vStrings, test.expected);
    }
}

// A visible flag of 1 or a running slide is enough to draw. Flag 0 with bAnimating set is still
// drawn, as is a console whose hiding began at 500, while VISIBLE_PARKED without a slide draws
// nothing, though it is not 0.
TEST_F(UIConsoleDrawingTest, NothingIsDrawnUnlessVisibleOrSliding) {
    const struct {
        int visibleFlag;
        bool animating;
        unsigned hideStart;
        bool drawn;
    } CASES[] = {{1, false, 0, true},
                 {0, false, 0, false},
                 {CSimpleWindow::VISIBLE_PARKED, false, 0, false},
                 {0, true, 0, true},
                 {1, true, 500, true}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(testing::Message() << test.visibleFlag << (test.animating ? " animating" : ""));
        pConsole->nVisibleFlag = test.visibleFlag;
        pConsole->bAnimating = test.animating;
        pConsole->nHideTime = test.hideStart;
        pGFX = new CRecordingGFX;
        pConsole->Draw(pGFX);
        EXPECT_EQ(!pGFX->vCalls.empty(), test.drawn);
    }
}

TEST_F(UIConsoleDrawingTest, TheCursorStandsAfterTheMeasuredCharactersWithinTheBounds) {
    // Screen left 10, text offset 5, three characters of 8 pixels before the cursor, less 1, plus
    // the 40 at which the typed text starts: 78. The cursor is 2 wide, so it ends at 80. With a
    // right edge of 79.5 it is still drawn at full width; with 79 it is dropped.
    const float cursorLeft = 10 + 5 + 3 * 8 - 1 + 40;
    const struct {
        const char* name;
        float right;
        bool bounded;
        CTRect<float> bound;
        bool drawn;
        float top;
        float bottom;
    } CASES[] = {
        {"unbounded", 800, false, {}, true, 200, 216},
        {"inside loose bounds", 800, true, {0, 0, 800, 600}, true, 200, 216},
        {"top lowered, bottom raised", 800, true, {0, 204, 800, 210}, true, 204, 210},
        {"bounds elsewhere", 800, true, {0, 300, 800, 400}, false, 0, 0},
        {"just inside the right edge", cursorLeft + 1.5f, false, {}, true, 200, 216},
        {"at the right edge", cursorLeft + 1, false, {}, false, 0, 0},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        pConsole->oScreenRect.x2 = test.right;
        pConsole->bBoundFlag = test.bounded;
        pConsole->oBoundRect = test.bound;
        // This puts a new recorder into pGFX, which the checks below read.
        const std::vector<SDrawRect> cursors = Cursors();
        EXPECT_EQ(std::wstring(pConsole->GetStateText(0)), L"") << "the text object is left empty";
        if (!test.drawn) {
            EXPECT_TRUE(cursors.empty());
            continue;
        }
        ASSERT_EQ(cursors.size(), 1u);
        EXPECT_TRUE(pGFX->vRects[0].filled);
        // The cursor comes last, over the text, and stage 0 is cleared just before it, since a
        // texture left set there would be applied to the rectangle.
        const std::vector<std::string> lastCalls(pGFX->vCalls.end() - 2, pGFX->vCalls.end());
        EXPECT_EQ(lastCalls, (std::vector<std::string>{"SetTexture", "DrawRects"}));
        ASSERT_EQ(pGFX->vTextures.size(), 1u);
        EXPECT_EQ(pGFX->vTextures[0].stage, 0);
        EXPECT_EQ(pGFX->vTextures[0].texture, nullptr) << "untextured";
        const SDrawRect& cursor = cursors[0];
        EXPECT_FLOAT_EQ(cursor.left, cursorLeft);
        EXPECT_FLOAT_EQ(cursor.right, cursorLeft + 2);
        EXPECT_FLOAT_EQ(cursor.top, test.top);
        EXPECT_FLOAT_EQ(cursor.bottom, test.bottom);
        EXPECT_EQ(cursor.diffuse, CONSOLE_TEXT_COLOR);
        EXPECT_EQ(cursor.specular, 0xFF000000);
        EXPECT_FLOAT_EQ(cursor.z, 0);
    }
}

// The cursor toggles once more than 400 ms have passed since the last toggle: 400 keeps it, 401
// hides it, 801 is exactly 400 later and changes nothing, 802 shows it and 1300 hides it again.
// The steps share one console, so their order matters.
TEST_F(UIConsoleDrawingTest, TheCursorBlinksEveryFourHundredMilliseconds) {
    const struct {
        unsigned now;
        bool shown;
    } STEPS[] = {{400, true}, {401, false}, {801, false}, {802, true}, {1300, false}};
    for (const auto& step : STEPS) {
        SCOPED_TRACE(step.now);
        EXPECT_FALSE(pConsole->Update(&step.now));
        EXPECT_EQ(Cursors().size(), step.shown ? 1u : 0u);
    }
}

// Visit only puts the console on the visitor's list for later; the drawing itself is left to a
// Draw call made afterwards.
TEST_F(UIConsoleDrawingTest, VisitingAsksToBeDrawnLate) {
    CRecordingVisitor visitor;
    pConsole->Visit(&visitor);
    EXPECT_EQ(visitor.vLater, std::vector<IUIElement*>{pConsole.Get()});
}

}  // namespace
