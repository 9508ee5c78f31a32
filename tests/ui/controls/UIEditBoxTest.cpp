// The edit box as a window: made by the factory, its text set from outside,
// its focus, the cursor's blink, and the mouse placing the cursor and
// selecting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/EditBoxTestSupport.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/InputCodes.h"

namespace {

// Drives edit boxes by calling their handlers directly and checks the cursor, view, selection and
// the messages that reach the parent. Two ways of counting meet here: GetCursor counts from the
// first visible character, while the selection and nSelAnchor count in the whole text, so
// nFirstVisible plus the cursor gives a place in the text. A value of -1 in both selection ends or
// in the anchor means none. The characters are 8 wide, so expected places follow by arithmetic
// from the point pressed. Messages collect in the fixture's parent until Codes() takes them out,
// so a test reads or empties them before the step it checks.
class UIEditBoxTest : public CEditBoxFixture {};

TEST_F(UIEditBoxTest, TheFactoryMakesAnEmptyBoxWithoutSelection) {
    const COwnerPtr<IUIEditBox> made = CreateCommonObject<IUIEditBox>(CLASS_ID_UI_EDIT_BOX);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_EDIT_BOX);
    EXPECT_EQ(made->GetCursor(), 0);
    // Both start at 0 so that the -1 read back must have been written by GetSelection.
    int begin = 0;
    int end = 0;
    made->GetSelection(&begin, &end);
    EXPECT_EQ(std::vector<int>({begin, end}), std::vector<int>({-1, -1}));
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_EDIT_BOX);
    EXPECT_NE(child.Get(), nullptr) << "a screen file may name it as a child";
}

TEST_F(UIEditBoxTest, ANewTextStartsAtItsBeginningWithoutSelection) {
    CTestEditBox* box = NewBox({0, 0, 42, 20}, 2);
    box->bTextScroll = true;
    box->SetStateText(0, L"abcdefgh");
    // Key 35 moves to the end: five characters of 8 fit in 42, so the view starts at 8 - 5 = 3.
    // This, the press and the selection give each value checked below something to be reset from.
    box->OnKey(0, 35, true, 0);
    ASSERT_EQ(box->nFirstVisible, 3);
    const CVec2 point = {10, 10};
    box->OnButtonDown(&point, LEFT_BUTTON);
    box->SetSelection(1, 2);

    box->SetStateText(-1, L"xyz");
    EXPECT_EQ(box->GetText(), L"xyz");
    EXPECT_EQ(box->GetCursor(), 0);
    EXPECT_EQ(box->nFirstVisible, 0);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(box->Selection(), (std::vector<int>{-1, -1}));
    EXPECT_EQ(box->nSelAnchor, -1);
    EXPECT_EQ(std::wstring(box->GetStateText(0)), L"xyz");
    EXPECT_EQ(std::wstring(box->GetStateText(1)), L"xyz") << "-1 names every state";
}

TEST_F(UIEditBoxTest, ANegativeCursorGoesBehindTheTextAndTheViewStays) {
    struct SCase {
        int position;
        int expected;
    };
    // Any negative position becomes the text's length, 8, however far below zero it is; 99 is kept
    // as given, not cut to the length.
    for (const SCase& tested : {SCase{-1, 8}, SCase{-20, 8}, SCase{3, 3}, SCase{99, 99}}) {
        SCOPED_TRACE(tested.position);
        CTestEditBox* box = NewBox();
        box->SetStateText(0, L"abcdefgh");
        // Set by hand so that a SetCursor that scrolled the view would show.
        box->nFirstVisible = 2;
        box->SetCursor(tested.position);
        EXPECT_EQ(box->GetCursor(), tested.expected);
        EXPECT_EQ(box->nFirstVisible, 2);
    }
}

TEST_F(UIEditBoxTest, TheParentHearsOfEachFocusChangeAndLosingItDropsTheSelection) {
    CTestEditBox* box = NewBox();
    box->SetStateText(0, L"abc");
    box->SetSelection(0, 2);
    box->SetFocus(true);
    EXPECT_TRUE(box->bFocus);
    EXPECT_EQ(pParent->pFocused, static_cast<IUIElement*>(box));
    // The messages must be looked at before Codes(), which empties the list; that is also why the
    // second Codes() below holds only the loss of focus.
    ASSERT_EQ(pParent->vMessages.size(), 1u);
    EXPECT_EQ(pParent->vMessages[0].param1, BOX_ID);
    EXPECT_EQ(pParent->vMessages[0].param2, 0);
    EXPECT_EQ(Codes(), std::vector<int32_t>{UI_NOTIFY_FOCUS_GAINED});
    // Gaining focus leaves the selection alone; only the loss below drops it.
    EXPECT_EQ(box->Selection(), (std::vector<int>{0, 2}));

    box->SetFocus(false);
    EXPECT_FALSE(box->bFocus);
    EXPECT_EQ(Codes(), std::vector<int32_t>{UI_NOTIFY_FOCUS_LOST});
    EXPECT_EQ(box->Selection(), (std::vector<int>{-1, -1}));
}

TEST_F(UIEditBoxTest, TheCursorBlinksWhenMoreThan400msHavePassed) {
    struct SStep {
        unsigned time;
        bool shown;
    };
    CTestEditBox* box = NewBox();
    box->nLastAnim = 4294967000u;
    // The timer wraps between the second and the third step.
    const SStep steps[] = {{4294967000u, false}, {4294967295u, false}, {104, false},
                           {105, true},          {505, true},          {506, false}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.time);
        EXPECT_TRUE(box->Update(&step.time));
        EXPECT_EQ(box->bShowCursor, step.shown);
    }
    EXPECT_TRUE(box->Update(nullptr));
}

// The text starts at 14: the box at 10, the text 4 further; each character
// is 8 wide, so the boundaries lie at 14, 22, 30, ...
TEST_F(UIEditBoxTest, APressPlacesTheCursorAtTheNearerBoundary) {
    struct SCase {
        const char* name;
        float x;
        int firstVisible;
        int buttons;
        bool taken;
        int cursor;
        // The place in the whole text, expected for both selection ends and the anchor; -1 where
        // the press must leave them unset.
        int at;
    };
    // A point exactly halfway goes to the right boundary: 18 lies between 14 and 22 and gives 1.
    // In a view from 2, x 25 is boundary 1 of the view and so 3 in the text. A view start outside
    // the text is brought into it first: -3 counts as 0, and 1000 as 6, where no characters are
    // left to the right and the cursor is 0.
    const SCase cases[] = {
        {"before the text", 12, 0, LEFT_BUTTON, true, 0, 0},
        {"on the first boundary", 14, 0, LEFT_BUTTON, true, 0, 0},
        {"nearer the first", 17.9f, 0, LEFT_BUTTON, true, 0, 0},
        {"halfway", 18, 0, LEFT_BUTTON, true, 1, 1},
        {"nearer the second", 25, 0, LEFT_BUTTON, true, 1, 1},
        {"halfway further on", 26, 0, LEFT_BUTTON, true, 2, 2},
        {"next to the last", 61, 0, LEFT_BUTTON, true, 6, 6},
        {"behind the text", 300, 0, LEFT_BUTTON, true, 6, 6},
        {"in a scrolled view", 25, 2, LEFT_BUTTON, true, 1, 3},
        {"behind a scrolled view", 300, 2, LEFT_BUTTON, true, 4, 6},
        {"in a view before the text", 25, -3, LEFT_BUTTON, true, 1, 1},
        {"in a view beyond the text", 25, 1000, LEFT_BUTTON, true, 0, 6},
        {"with both buttons", 25, 0, LEFT_BUTTON | RIGHT_BUTTON, true, 1, 1},
        {"with the right button", 25, 0, RIGHT_BUTTON, true, 5, -1},
        {"outside", 5, 0, LEFT_BUTTON, false, 5, -1},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewBox({10, 0, 810, 20});
        box->oTextPos = {4, 0};
        box->SetStateText(0, L"abcdef");
        box->nFirstVisible = tested.firstVisible;
        // No case that places the cursor expects 5, so a 5 afterwards proves that the press left
        // it alone.
        box->SetCursor(5);
        const CVec2 point = {tested.x, 10};
        EXPECT_EQ(box->OnButtonDown(&point, tested.buttons), tested.taken);
        EXPECT_EQ(box->GetCursor(), tested.cursor);
        EXPECT_EQ(box->Selection(), (std::vector<int>{tested.at, tested.at}));
        EXPECT_EQ(box->nSelAnchor, tested.at);
        if (tested.at != -1) {
            EXPECT_EQ(box->nFirstVisible + box->GetCursor(), tested.at)
                << "the cursor where the selection is";
        }
    }
}

TEST_F(UIEditBoxTest, ADragWithTheLeftButtonSelectsFromTheAnchor) {
    CTestEditBox* box = NewBox({10, 0, 810, 20});
    box->oTextPos = {4, 0};
    box->SetStateText(0, L"abcdef");
    const CVec2 press = {25, 10};
    ASSERT_TRUE(box->OnButtonDown(&press, LEFT_BUTTON));

    struct SStep {
        const char* name;
        float x;
        int buttons;
        std::vector<int> selection;
        int cursor;
        // Set before the step, as a damaged save may give it.
        int firstVisible = 0;
    };
    // The steps build on each other: the press at 25 set the anchor at 1, and a move without the
    // left button must keep the selection of the step before. At 47 the nearest boundary is 46,
    // which is 4. Left of the anchor the ends swap, so the smaller comes first while the cursor
    // stays at the moving end, 0.
    const SStep steps[] = {
        {"right of the anchor", 47, LEFT_BUTTON, {1, 4}, 4},
        {"left of the anchor, outside", 2, LEFT_BUTTON, {0, 1}, 0},
        {"without buttons", 47, 0, {0, 1}, 0},
        {"with the right button", 47, RIGHT_BUTTON, {0, 1}, 0},
        {"back on the anchor", 25, LEFT_BUTTON, {1, 1}, 1},
        {"in a view before the text", 47, LEFT_BUTTON, {1, 4}, 4, -3},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        const CVec2 point = {step.x, 10};
        box->nFirstVisible = step.firstVisible;
        // A move is taken even at x 2, outside the box, and without buttons inside it.
        EXPECT_TRUE(box->OnMouseMove(&point, step.buttons));
        EXPECT_EQ(box->nFirstVisible, 0);
        EXPECT_EQ(box->Selection(), step.selection);
        EXPECT_EQ(box->GetCursor(), step.cursor);
    }
    const CVec2 away = {47, 300};
    EXPECT_FALSE(box->OnMouseMove(&away, 0)) << "hovering outside, as a plain window";
}

TEST_F(UIEditBoxTest, ADragPastTheRightEdgeScrollsTheView) {
    CTestEditBox* box = NewBox({0, 0, 42, 20});
    box->bTextScroll = true;
    box->SetStateText(0, L"abcdefgh");
    const CVec2 press = {1, 10};
    ASSERT_TRUE(box->OnButtonDown(&press, LEFT_BUTTON));
    // Far right of the text the drag reaches its end, 8. Five characters fit, so the view moves to
    // 3 and the cursor stands at 5 in it, while the anchor stays at 0 in the whole text.
    const CVec2 beyond = {100, 10};
    EXPECT_TRUE(box->OnMouseMove(&beyond, LEFT_BUTTON));
    EXPECT_EQ(box->Selection(), (std::vector<int>{0, 8}));
    EXPECT_EQ(box->nFirstVisible, 3);
    EXPECT_EQ(box->GetCursor(), 5);
    EXPECT_EQ(box->Shown(), L"defgh");
}

TEST_F(UIEditBoxTest, ARightPressPlacesTheCursorOnlyWhileTheLeftButtonIsHeld) {
    struct SCase {
        const char* name;
        int buttons;
        int cursor;
    };
    for (const SCase& tested :
         {SCase{"left held", LEFT_BUTTON | RIGHT_BUTTON, 2}, SCase{"right alone", RIGHT_BUTTON, 5}}) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewBox();
        box->SetStateText(0, L"abcdef");
        box->SetCursor(5);
        // Throws away what the setup sent, so that the first code read below comes from the press.
        Codes();
        // The boundary nearest to 17 is 16, two characters in.
        const CVec2 point = {17, 10};
        EXPECT_TRUE(box->OnRightButtonDown(&point, tested.buttons));
        EXPECT_EQ(box->GetCursor(), tested.cursor);
        const std::vector<int32_t> codes = Codes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), UI_NOTIFY_RIGHT_PRESSED) << "the window's own answer comes first";
    }
    CTestEditBox* box = NewBox();
    const CVec2 outside = {17, 300};
    EXPECT_FALSE(box->OnRightButtonDown(&outside, LEFT_BUTTON | RIGHT_BUTTON));
}

}  // namespace
