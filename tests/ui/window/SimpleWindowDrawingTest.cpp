// What a window hands to the drawing visitor.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

// Checks the quads and texts that a window passes to a visitor, which records them in drawing
// order. The fixture gives state 0 a textured look with two sub-rectangles and, through GiveText,
// a text; a test changes fields of the window, calls Visit and reads the record. Quads depend on
// the visible flag, the background switch and the bound, while texts depend on the flag,
// alignment, shifts and bound. This helper compares one recorded quad with an expected one, and it
// checks z against 0 whatever the expected record holds.
void ExpectRecord(const SDrawRect& actual, const SDrawRect& expected) {
    ExpectSubRect(
        {actual.left, actual.top, actual.right, actual.bottom, actual.u1, actual.v1, actual.u2, actual.v2},
        {expected.left, expected.top, expected.right, expected.bottom, expected.u1, expected.v1, expected.u2,
         expected.v2});
    EXPECT_EQ(actual.diffuse, expected.diffuse);
    EXPECT_EQ(actual.specular, expected.specular);
    EXPECT_EQ(actual.z, 0.0f);
}

class CSimpleWindowDrawingTest : public CWindowFixture {
protected:
    CSimpleWindowDrawingTest() {
        oWindow.oScreenRect = {100, 100, 200, 150};
        CUIWindowSubState& normal = oWindow.vStates[0].subStates[UI_APPEARANCE_NORMAL];
        normal.texture = Texture("ui\\window");
        normal.Color = 0xFF112233;
        normal.Specular = 0xFF445566;
        normal.TextColor = 0xFF778899;
        // Sub-rectangles are relative to the window's corner at (100, 100). The first covers the
        // whole 100 x 50 window, and the second ends up at (110, 120) to (130, 140).
        normal.subRects = {{0, 0, 100, 50, 0, 0, 1, 1}, {10, 20, 30, 40, 0.1f, 0.2f, 0.3f, 0.4f}};
    }
    // Gives the current state a text object in a font of line height 16.
    CFixedWidthGFXText* GiveText(const wchar_t* text) {
        CRefPtr<CFixedWidthGFXText> object = new CFixedWidthGFXText;
        CRefPtr<CFakeText> source = new CFakeText;
        source->SetText(text);
        object->SetText(source.Get());
        object->SetFont(new CNullGFXFont);
        oWindow.vStates[0].text = object.Get();
        // The local reference ends here, so the plain pointer returned relies on the state's text
        // member to keep the object alive.
        return object;
    }

    CExposedWindow oWindow;
    CRecordingVisitor oVisitor;
};

TEST_F(CSimpleWindowDrawingTest, QuadsGoInOrderAtTheWindowsCorner) {
    oWindow.Visit(&oVisitor);
    ASSERT_EQ(oVisitor.vRects.size(), 1u);
    const CRecordingVisitor::SRects& drawn = oVisitor.vRects[0];
    EXPECT_EQ(drawn.texture, Texture("ui\\window"));
    EXPECT_EQ(drawn.mode, 3);
    ASSERT_EQ(drawn.rects.size(), 2u);
    ExpectRecord(drawn.rects[0], {100, 100, 200, 150, 0, 0, 1, 1, 0xFF112233, 0xFF445566, 0});
    ExpectRecord(drawn.rects[1], {110, 120, 130, 140, 0.1f, 0.2f, 0.3f, 0.4f, 0xFF112233, 0xFF445566, 0});
    EXPECT_TRUE(oVisitor.vTexts.empty()) << "no text object";

    oVisitor.vRects.clear();
    // The colour is set by hand, without Update, so this covers just how Visit uses it.
    oWindow.bBlinking = true;
    oWindow.nBlinkColor = 0xFFFF0000;
    oWindow.Visit(&oVisitor);
    ASSERT_EQ(oVisitor.vRects.size(), 1u);
    EXPECT_EQ(oVisitor.vRects[0].rects[1].specular, 0xFFFF0000u)
        << "the blink colour replaces the second colour";
}

TEST_F(CSimpleWindowDrawingTest, VisibilityAndBackgroundDecideWhatIsDrawn) {
    GiveText(L"text");
    struct SCase {
        int visible;
        bool background;
        size_t rects;
        size_t texts;
    };
    // Flag 0 draws nothing at all. Switching the background off drops the quads but keeps the
    // text.
    for (const SCase& tested :
         {SCase{0, true, 0, 0}, SCase{16, true, 1, 1}, SCase{1, false, 0, 1}, SCase{512, true, 1, 1}}) {
        SCOPED_TRACE(tested.visible);
        CRecordingVisitor visitor;
        oWindow.nVisibleFlag = tested.visible;
        oWindow.bBackground = tested.background;
        oWindow.Visit(&visitor);
        EXPECT_EQ(visitor.vRects.size(), tested.rects);
        EXPECT_EQ(visitor.vTexts.size(), tested.texts);
    }
    oWindow.vStates[0].subStates[UI_APPEARANCE_NORMAL].subRects.clear();
    oWindow.nVisibleFlag = 1;
    oWindow.bBackground = true;
    oWindow.Visit(&oVisitor);
    EXPECT_TRUE(oVisitor.vRects.empty()) << "an appearance without rectangles draws no quads";
}

TEST_F(CSimpleWindowDrawingTest, TheBoundCutsQuadsWithTheirTextureCoordinates) {
    struct SCase {
        const char* edges;
        CTRect<float> bound;
        SDrawRect expected;
    };
    // A cut edge moves its texture coordinate in proportion: a bound starting at 120 removes 20 of
    // 100 points, so u1 becomes 0.2. In the row with all four edges, 80 points and u from 0.2 to 1
    // are left after the near cut; keeping 30 of them gives 0.2 + 0.8 x 30 / 80 = 0.5.
    const SCase cases[] = {
        {"left", {120, 90, 300, 300}, {120, 100, 200, 150, 0.2f, 0, 1, 1, 0, 0, 0}},
        {"right", {0, 0, 150, 300}, {100, 100, 150, 150, 0, 0, 0.5f, 1, 0, 0, 0}},
        {"top", {0, 110, 300, 300}, {100, 110, 200, 150, 0, 0.2f, 1, 1, 0, 0, 0}},
        {"bottom", {0, 0, 300, 140}, {100, 100, 200, 140, 0, 0, 1, 0.8f, 0, 0, 0}},
        // Each far edge is cut with the near edge's values already cut.
        {"all four", {120, 110, 150, 140}, {120, 110, 150, 140, 0.2f, 0.2f, 0.5f, 0.8f, 0, 0, 0}},
        {"none", {0, 0, 300, 300}, {100, 100, 200, 150, 0, 0, 1, 1, 0, 0, 0}},
    };
    // Keeps the sub-rectangle that covers the whole window, so there is one quad to compare.
    oWindow.vStates[0].subStates[UI_APPEARANCE_NORMAL].subRects.resize(1);
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.edges);
        CRecordingVisitor visitor;
        oWindow.SetBoundRect(&tested.bound);
        oWindow.Visit(&visitor);
        ASSERT_EQ(visitor.vRects.size(), 1u);
        SDrawRect expected = tested.expected;
        // The table leaves both colours at 0, since they are the same in all rows and cutting must
        // not change them.
        expected.diffuse = 0xFF112233;
        expected.specular = 0xFF445566;
        ExpectRecord(visitor.vRects[0].rects[0], expected);
    }
}

struct STextCase {
    int align;
    bool singleLine;
    CTRect<float> rect;
    int offset;
    int flags;
};

TEST_F(CSimpleWindowDrawingTest, TextsArePlacedByTheirAlignment) {
    // The lowest hex digit places the text across and the next one down. With the text position
    // (5, 7), 1 moves the near edge in, 2 moves both edges, 3 pulls the far edge in, and 0 leaves
    // the window's edges. Flags 1, 4 and 2 go with left, centred and right; the two rows with a
    // third digit have 8 instead. A single line adds 0x10000 and is centred as one line: (50 - 16)
    // / 2 = 17.
    const STextCase cases[] = {
        {0x11, false, {105, 107, 200, 150}, 0, 1},
        {0x12, false, {105, 107, 205, 150}, 0, 4},
        {0x13, false, {100, 107, 195, 150}, 0, 2},
        {0x10, false, {100, 107, 200, 150}, 0, 1},
        {0x01, false, {105, 100, 200, 150}, 0, 1},
        // Centred: (50 - lines x 16) / 2 down.
        {0x21, false, {105, 107, 200, 157}, 9, 1},
        {0x21, true, {105, 107, 200, 157}, 17, 0x10001},
        {0x31, false, {105, 100, 200, 143}, 34, 1},
        {0x111, false, {105, 107, 200, 150}, 0, 8},
        {0x823, true, {100, 107, 195, 157}, 17, 0x10008},
    };
    // 20 characters of 8 points: two lines of 95 points.
    CFixedWidthGFXText* text = GiveText(L"abcdefghijklmnopqrst");
    oWindow.oTextPos = {5, 7};
    for (const STextCase& tested : cases) {
        SCOPED_TRACE(testing::Message()
                     << "align 0x" << std::hex << tested.align << " single " << tested.singleLine);
        CRecordingVisitor visitor;
        oWindow.nTextAlign = tested.align;
        oWindow.bSingleLine = tested.singleLine;
        oWindow.Visit(&visitor);
        ASSERT_EQ(visitor.vTexts.size(), 1u);
        const CRecordingVisitor::SText& drawn = visitor.vTexts[0];
        EXPECT_EQ(drawn.text, text);
        EXPECT_EQ(drawn.rect, tested.rect);
        EXPECT_EQ(drawn.offset, tested.offset);
        EXPECT_EQ(drawn.flags, tested.flags);
        EXPECT_EQ(drawn.colour, 0xFF778899u) << "the appearance's text colour";
    }
}

TEST_F(CSimpleWindowDrawingTest, PushedTextShiftsAndAShadowGoesFirst) {
    GiveText(L"text");
    oWindow.vStates[0].subStates[UI_APPEARANCE_PUSHED].TextColor = 0xFF000001;
    oWindow.nAppearance = UI_APPEARANCE_PUSHED;
    // The two parts of the shift take different ways: x moves the rectangle from 100 to 102, while
    // y goes into the whole-number offset, where 3.5 becomes 3.
    oWindow.oShiftText = {2, 3.5f};
    oWindow.oShadowShift = {1, -1};
    oWindow.nShadowColor = 0xFF0000AA;
    oWindow.Visit(&oVisitor);
    ASSERT_EQ(oVisitor.vTexts.size(), 2u);
    // The shadow's shift is added to the already shifted rectangle, in both directions: 102 + 1
    // across and 100 - 1 down. Its offset is the same as the text's.
    EXPECT_EQ(oVisitor.vTexts[0].rect, (CTRect<float>{103, 99, 203, 149}));
    EXPECT_EQ(oVisitor.vTexts[0].offset, 3);
    EXPECT_EQ(oVisitor.vTexts[0].colour, 0xFF0000AAu);
    EXPECT_EQ(oVisitor.vTexts[1].rect, (CTRect<float>{102, 100, 202, 150}));
    EXPECT_EQ(oVisitor.vTexts[1].offset, 3);
    EXPECT_EQ(oVisitor.vTexts[1].colour, 0xFF000001u);
}

TEST_F(CSimpleWindowDrawingTest, BoundTextTakesTheBoundsRowsAndAnOffset) {
    GiveText(L"text");
    // The text keeps the window's columns but takes the bound's rows. Its offset makes up for the
    // higher start: 100 - 80.5 = 19.5, cut to 19.
    const CTRect<float> bound = {0, 80.5f, 300, 140};
    oWindow.SetBoundRect(&bound);
    oWindow.Visit(&oVisitor);
    ASSERT_EQ(oVisitor.vTexts.size(), 1u);
    EXPECT_EQ(oVisitor.vTexts[0].rect, (CTRect<float>{100, 80.5f, 200, 140}));
    EXPECT_EQ(oVisitor.vTexts[0].offset, 19);

    CRecordingVisitor empty;
    GiveText(L"");
    oWindow.Visit(&empty);
    EXPECT_TRUE(empty.vTexts.empty()) << "an empty text draws nothing";
}

}  // namespace
