// What the edit box hands to the drawing visitor: the selection behind the
// text and the cursor after it, each a filled row one line high, placed by
// the view and the vertical alignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/EditBoxTestSupport.h"

namespace {

// The rows are told apart by colour. The selection row must come in the first colour, and the
// cursor row takes the colour of the text.
constexpr DWORD SELECTION_COLOUR = 0xFF2E401B;
constexpr DWORD TEXT_COLOUR = 0xFF9ACEB7;

// Notes what came in which order: 'R' a row, 'T' a text.
class CRowTextOrderVisitor : public CRecordingVisitor {
public:
    // One call adds one letter, however many rectangles it brings. The call is then passed on, so
    // vRects still records the details that ExpectRow checks.
    void DrawRects(IGFXTexture* texture, int mode, const SDrawRect* rects, int count) override {
        sOrder += 'R';
        CRecordingVisitor::DrawRects(texture, mode, rects, count);
    }
    // Text leaves its letter in the same string as the rows, which is what makes the order of the
    // two kinds of call visible.
    void DrawText(IGFXText* text, const CTRect<float>* rect, int offset, DWORD colour, int flags) override {
        sOrder += 'T';
        CRecordingVisitor::DrawText(text, rect, offset, colour, flags);
    }

    std::string sOrder;
};

// The box runs from 10 to 210 and from 100 to 140; its text starts at 14.
class UIEditBoxDrawingTest : public CEditBoxFixture {
protected:
    // The text starts at the left edge plus the text offset, 10 + 4 = 14. Characters are 8 points
    // wide, so the boundary before character n stands at 14 + 8n while the view is at the start.
    CTestEditBox* NewDrawnBox(const wchar_t* text) {
        CTestEditBox* box = NewBox({10, 100, 210, 140});
        box->oTextPos = {4, 0};
        box->bTextScroll = true;
        box->SetStateText(0, text);
        return box;
    }
    // A fresh visitor serves each drawing, so rows from an earlier case cannot be counted again.
    // It is returned by value, which lets a test read both the order and the rows.
    static CRowTextOrderVisitor Drawn(CTestEditBox* box) {
        CRowTextOrderVisitor visitor;
        box->Visit(&visitor);
        return visitor;
    }
    // The size check guards the access to rects[0]. A failed ASSERT leaves only this helper, not
    // the test that called it, so later checks in the test still run.
    static void ExpectRow(const CRecordingVisitor::SRects& drawn, const std::vector<float>& corners,
                          DWORD colour) {
        EXPECT_EQ(drawn.texture, nullptr);
        EXPECT_EQ(drawn.mode, UI_VISITOR_QUADS);
        ASSERT_EQ(drawn.rects.size(), 1u);
        const SDrawRect& row = drawn.rects[0];
        EXPECT_EQ(Corners(row), corners);
        // No texture and texture coordinates of zero mean that the row is a plain fill, coloured
        // by its diffuse value alone.
        EXPECT_EQ((std::vector<float>{row.u1, row.v1, row.u2, row.v2}), (std::vector<float>{0, 0, 0, 0}));
        EXPECT_EQ(row.diffuse, colour);
        EXPECT_EQ(row.specular, 0xFF000000u);
        EXPECT_EQ(row.z, 0.0f);
    }
};

// With 8 points to a character, the selection from 1 to 3 runs from 14 + 8 = 22 to 14 + 24 = 38.
// The cursor at 2 stands at 14 + 16 = 30 and is drawn one point to either side, 29 to 31.
TEST_F(UIEditBoxDrawingTest, TheSelectionLiesUnderTheTextAndTheCursorOverIt) {
    CTestEditBox* box = NewDrawnBox(L"abcdef");
    box->SetSelection(1, 3);
    box->SetCursor(2);
    // The cursor row needs both flags, the focus and the shown phase of the blinking. The
    // selection row needs neither, as the next test shows.
    box->bFocus = true;
    box->bShowCursor = true;
    const CRowTextOrderVisitor drawn = Drawn(box);
    EXPECT_EQ(drawn.sOrder, "RTR");
    ASSERT_EQ(drawn.vRects.size(), 2u);
    ExpectRow(drawn.vRects[0], {22, 100, 38, 116}, SELECTION_COLOUR);
    ExpectRow(drawn.vRects[1], {29, 100, 31, 116}, TEXT_COLOUR);
}

TEST_F(UIEditBoxDrawingTest, TheSelectionIsDrawnFromWhereItsEndsLieInView) {
    struct SCase {
        const char* name;
        std::wstring text;
        int firstVisible;
        std::vector<int> selection;
        float left;
        float right;
    };
    // With the view at 3, a selection from 1 to 6 starts at the text's left edge, 14, and ends at
    // 14 + (6 - 3) * 8 = 38. Thirty characters would reach 14 + 240 = 254, so the row stops at
    // 209, one point short of the box's edge. An end of 50 in a text of three counts as 3, which
    // gives 38.
    const SCase cases[] = {
        {"in view", L"abcdefghij", 0, {1, 3}, 22, 38},
        {"its start scrolled out to the left", L"abcdefghij", 3, {1, 6}, 14, 38},
        {"past the right edge", std::wstring(30, L'x'), 0, {2, 30}, 30, 209},
        {"ends beyond the text", L"abc", 0, {1, 50}, 22, 38},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewDrawnBox(tested.text.c_str());
        box->nFirstVisible = tested.firstVisible;
        box->SetSelection(tested.selection[0], tested.selection[1]);
        const CRowTextOrderVisitor drawn = Drawn(box);
        // Nothing here gives the box the focus, so the selection row comes without a cursor row.
        ASSERT_EQ(drawn.vRects.size(), 1u);
        ExpectRow(drawn.vRects[0], {tested.left, 100, tested.right, 116}, SELECTION_COLOUR);
    }
}

TEST_F(UIEditBoxDrawingTest, TheRowsFollowTheVerticalAlignmentAndTheBound) {
    struct SCase {
        const char* name;
        int textAlign;
        float bottomEdge;
        bool bound;
        float top;
        float bottom;
    };
    // A row is 16 high. Centred in 40 points it starts at 100 + (40 - 16) / 2 = 112, and a height
    // of 41 gives 112 too, not 112.5. At the bottom it starts at 140 - 16 = 124. Values that are
    // none of the three alignments fall back to the top.
    const SCase cases[] = {
        {"top", 0x11, 140, false, 100, 116},
        {"centre", 0x21, 140, false, 112, 128},
        {"centre of an odd height", 0x21, 141, false, 112, 128},
        {"bottom", 0x31, 140, false, 124, 140},
        {"none of the three", 0x01, 140, false, 100, 116},
        {"another value", 0x41, 140, false, 100, 116},
        {"top inside a bound", 0x11, 140, true, 105, 116},
        {"bottom inside a bound", 0x31, 140, true, 124, 130},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewDrawnBox(L"abcdef");
        box->Place({10, 100, 210, tested.bottomEdge});
        box->nTextAlign = tested.textAlign;
        box->bBoundFlag = tested.bound;
        // The bound is set in every case but counts only with its flag. It is wider than the box,
        // so it cuts rows in height alone: 100 to 116 becomes 105 to 116, and 124 to 140 becomes
        // 124 to 130.
        box->oBoundRect = {0, 105, 800, 130};
        box->SetSelection(0, 1);
        box->SetCursor(0);
        box->bFocus = box->bShowCursor = true;
        const CRowTextOrderVisitor drawn = Drawn(box);
        ASSERT_EQ(drawn.vRects.size(), 2u);
        // The first character covers 14 to 22. The cursor before it covers 13 to 15, so it reaches
        // one point to the left of the text.
        EXPECT_EQ(Corners(drawn.vRects[0].rects.at(0)),
                  (std::vector<float>{14, tested.top, 22, tested.bottom}));
        EXPECT_EQ(Corners(drawn.vRects[1].rects.at(0)),
                  (std::vector<float>{13, tested.top, 15, tested.bottom}));
    }
}

// The box ends at 42; a cursor from 41 on would stand on its last point.
TEST_F(UIEditBoxDrawingTest, TheCursorShowsOnlyInsideWhileFocusedInItsBlinkPhase) {
    struct SCase {
        const char* name;
        int cursor;
        bool focus;
        bool shown;
        int visibleFlag;
        std::vector<float> row;
    };
    // The cursor at 4 stands at 2 + 4 * 8 = 34 and covers 33 to 35. At 5 it would stand at 42, the
    // box's edge, so no row comes. An empty row in a case means that nothing may be drawn.
    const SCase cases[] = {
        {"inside", 4, true, true, 1, {33, 0, 35, 16}}, {"at the right edge", 5, true, true, 1, {}},
        {"beyond the text", 40, true, true, 1, {}},    {"out of its blink phase", 4, true, false, 1, {}},
        {"without focus", 4, false, true, 1, {}},      {"parked", 4, true, true, 16, {33, 0, 35, 16}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewBox({0, 0, 42, 20});
        box->oTextPos = {2, 0};
        box->SetStateText(0, L"abcdef");
        box->SetCursor(tested.cursor);
        box->bFocus = tested.focus;
        box->bShowCursor = tested.shown;
        // A parked box, with the flag at 16, still draws its cursor, although it takes no keys.
        // Only the flag at 0, in the next test, stops the drawing.
        box->nVisibleFlag = tested.visibleFlag;
        const CRowTextOrderVisitor drawn = Drawn(box);
        if (tested.row.empty()) {
            EXPECT_TRUE(drawn.vRects.empty());
        } else {
            ASSERT_EQ(drawn.vRects.size(), 1u);
            ExpectRow(drawn.vRects[0], tested.row, TEXT_COLOUR);
        }
    }
}

TEST_F(UIEditBoxDrawingTest, AHiddenBoxDrawsNothing) {
    CTestEditBox* box = NewDrawnBox(L"abcdef");
    box->SetSelection(0, 3);
    box->bFocus = box->bShowCursor = true;
    box->nVisibleFlag = 0;
    // Selection, focus and cursor are all set, so the hidden flag alone has to hold back the rows
    // and the text.
    EXPECT_EQ(Drawn(box).sOrder, "");
    // There is nothing to compare here: the call with no visitor has to return.
    box->Visit(nullptr);
}

}  // namespace
