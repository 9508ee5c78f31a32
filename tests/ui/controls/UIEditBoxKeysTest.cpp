// The edit box's keys: which characters each filter lets through, what each
// editing key does to the text, cursor, view and selection, what the parent
// hears, and positions from outside the text that never reach outside it.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/UIFakes.h"
#include "tests/ui/controls/EditBoxTestSupport.h"
#include "ui/window/InputCodes.h"

namespace {

constexpr int NO_FLAGS = 0;
// Five characters fit inside: 42 - 2 points of room for the cursor.
const CTRect<float> NARROW = {0, 0, 42, 20};

// Both ends at -1 stand for no selection.
const std::vector<int> NO_SELECTION = {-1, -1};

// The filter flags of a box, as bits of a case.
constexpr int NICKNAME = 1;
constexpr int FILE_NAME = 2;
constexpr int NUMERIC = 4;
constexpr int OWN_NAME = 8;

using CSetup = std::function<void(CTestEditBox*)>;

// The setups are functions because the table of cases is built before there is a box. The numbers
// are captured by value, so they outlive the call that made the setup.
CSetup CursorAt(int cursor) {
    return [=](CTestEditBox* box) { box->SetCursor(cursor); };
}
// The ends go in as given, even backwards or beyond the text. The case that deletes from 2 to 9 in
// four characters relies on this. The cursor is set apart from the selection, so a case can put it
// anywhere.
CSetup Selected(int begin, int end, int cursor) {
    return [=](CTestEditBox* box) {
        box->SetSelection(begin, end);
        box->SetCursor(cursor);
    };
}
// Five characters fit; the view scrolls or not.
CSetup Narrow(bool scrolls, int cursor, int firstVisible = 0) {
    // The cursor counts from the first visible character, so the place in the text is firstVisible
    // + cursor. A cursor of 5 with the view at 3 is the end of eight characters.
    return [=](CTestEditBox* box) {
        box->Place(NARROW);
        box->bTextScroll = scrolls;
        box->nFirstVisible = firstVisible;
        box->SetCursor(cursor);
    };
}
// "abcdefghij" in a narrow box that scrolls: pressed between a and b,
// dragged past the right edge, so that the view moves to f, then back to
// between h and i, selecting from 1 to 8 with the view still at f.
CSetup DraggedBackFromBeyondTheEdge() {
    // The selection starts at 1, to the left of a view that starts at 5. Replacing it has to bring
    // the view back as well: typing x gives "axij" with the view at 0 and the cursor at 2.
    return [](CTestEditBox* box) {
        Narrow(true, 0)(box);
        const CVec2 press = {9, 10};
        const CVec2 beyond = {100, 10};
        const CVec2 back = {25, 10};
        // The press fixes the end of the selection that stays put. At 8 points to a character, 9
        // is nearest to the boundary after a.
        box->OnButtonDown(&press, 1);
        box->OnMouseMove(&beyond, 1);
        // The view stays at 5 on the way back, so 25 points, about three characters in, means 5 +
        // 3 = 8.
        box->OnMouseMove(&back, 1);
    };
}
// Limited to three characters after a text of more was given.
CSetup BeyondTheLimit(int cursor) {
    // The text is already in the box when the limit comes, and the limit does not cut it. Moving
    // and erasing still work in such a text. Typing at its end is refused, but typing over a
    // selection goes through: "abcdef" with 2 to 4 selected becomes "abxef", still longer than the
    // limit of 3.
    return [=](CTestEditBox* box) {
        box->SetMaxLength(3);
        box->SetCursor(cursor);
    };
}
// All four flags are written, so a flag whose bit is missing is turned off whatever the box had
// before.
CSetup Filters(int filters) {
    return [=](CTestEditBox* box) {
        box->bGameSpySymbols = (filters & NICKNAME) != 0;
        box->bFileNameSymbols = (filters & FILE_NAME) != 0;
        box->bNumericMode = (filters & NUMERIC) != 0;
        box->bLocalPlayerName = (filters & OWN_NAME) != 0;
    };
}

// The defaults describe a key that is handled, changes no text, leaves cursor and view at 0 and no
// selection, and is reported to the parent once. A row names only what differs, and its designated
// initialisers have to follow the order of these fields.
struct SEditKeyCase {
    const char* name;
    const wchar_t* text;
    CSetup setup;
    // The character and the key code are separate inputs, as in OnKey. Tab brings both '\t' and
    // its key code, the arrows bring a key code alone, and plain letters bring a character alone.
    int character = 0;
    int key = 0;
    int flags = NO_FLAGS;
    // This is the answer of OnKey, not a sign of change. Backspace at the start changes nothing
    // and is still handled, while a letter with Ctrl is left to others.
    bool handled = true;
    // The text afterwards; unchanged when null.
    const wchar_t* after = nullptr;
    // The cursor is relative to firstVisible. After Left from the start of a view at 5, the view
    // is at 2 and the cursor at 2, so the place went from 5 to 4.
    int cursor = 0;
    int firstVisible = 0;
    std::vector<int> selection = NO_SELECTION;
    // The codes are compared in order. Enter gives the key first, then the loss of the focus, then
    // its own code. A hidden or parked box reports nothing.
    std::vector<int32_t> codes = {UI_NOTIFY_EDIT_BOX_KEY};
    // What the box shows afterwards, where the case is about the view.
    const wchar_t* shown = nullptr;
};

// Short names keep the rows that list several codes on one line.
const int32_t KEY = UI_NOTIFY_EDIT_BOX_KEY;
const int32_t LOST = UI_NOTIFY_FOCUS_LOST;

// One row a line where it fits; clang-format would give every field a line.
// clang-format off
const SEditKeyCase EDIT_KEY_CASES[] = {
    // Typing.
    {.name = "a character at the cursor", .text = L"abc", .setup = CursorAt(1), .character = 'x',
     .after = L"axbc", .cursor = 2},
    {.name = "a character with shift", .text = L"abc", .setup = CursorAt(1), .character = 'X', .flags = FLAG_SHIFT,
     .after = L"aXbc", .cursor = 2},
    {.name = "a character with ctrl", .text = L"abc", .setup = CursorAt(1), .character = 'x', .key = 'X',
     .flags = FLAG_CTRL, .handled = false, .cursor = 1},
    {.name = "a character over the selection", .text = L"abcdef", .setup = Selected(1, 4, 4), .character = 'x',
     .after = L"axef", .cursor = 2},
    {.name = "tab", .text = L"ab", .setup = CursorAt(1), .character = '\t', .key = KEY_TAB, .after = L"a    b",
     .cursor = 5},
    {.name = "tab with ctrl", .text = L"ab", .setup = CursorAt(1), .character = '\t', .key = KEY_TAB,
     .flags = FLAG_CTRL, .handled = false, .cursor = 1},
    {.name = "tab in a file-name box", .text = L"ab", .setup = Filters(FILE_NAME), .character = '\t',
     .key = KEY_TAB, .handled = false},
    {.name = "tab in a numeric box", .text = L"12", .setup = Filters(NUMERIC), .character = '\t', .key = KEY_TAB,
     .handled = false},
    {.name = "tab in a nickname box", .text = L"ab", .setup = Filters(NICKNAME), .character = '\t',
     .key = KEY_TAB, .handled = false},
    {.name = "tab in an own-name box", .text = L"ab", .setup = Filters(OWN_NAME), .character = '\t',
     .key = KEY_TAB, .after = L"    ab", .cursor = 4},
    {.name = "a fourth character over the length limit", .text = L"abc",
     .setup = [](CTestEditBox* box) { box->SetMaxLength(3); box->SetCursor(1); }, .character = 'd',
     .cursor = 1},
    {.name = "a character in a text beyond the length limit", .text = L"abcdef", .setup = BeyondTheLimit(6),
     .character = 'x', .cursor = 6},
    {.name = "a character over a selection in a text beyond the length limit", .text = L"abcdef",
     .setup = [](CTestEditBox* box) { BeyondTheLimit(4)(box); box->SetSelection(2, 4); }, .character = 'x',
     .after = L"abxef", .cursor = 3},
    {.name = "backspace in a text beyond the length limit", .text = L"abcdef", .setup = BeyondTheLimit(6),
     .character = '\b', .key = KEY_BACKSPACE, .after = L"abcde", .cursor = 5},
    {.name = "left in a text beyond the length limit", .text = L"abcdef", .setup = BeyondTheLimit(6),
     .key = KEY_LEFT, .cursor = 5},
    // What fits.
    {.name = "a character in a full box", .text = L"abcde", .setup = Narrow(false, 5), .character = 'f',
     .cursor = 5, .shown = L"abcde"},
    {.name = "a character in a full box that scrolls", .text = L"abcde", .setup = Narrow(true, 5),
     .character = 'f', .after = L"abcdef", .cursor = 5, .firstVisible = 1, .shown = L"bcdef"},
    {.name = "a tab scrolls a character per step", .text = L"abcde", .setup = Narrow(true, 5),
     .character = '\t', .key = KEY_TAB, .after = L"abcde    ", .cursor = 5, .firstVisible = 4, .shown = L"e    "},
    {.name = "a refused tab gives the text back but not the selection", .text = L"abcde",
     .setup = [](CTestEditBox* box) { Narrow(false, 2)(box); box->SetSelection(1, 2); }, .character = '\t',
     .key = KEY_TAB, .cursor = 2, .shown = L"abcde"},
    {.name = "delete in a text wider than a box that does not scroll", .text = L"abcdefgh",
     .setup = Narrow(false, 0), .key = KEY_DELETE, .after = L"bcdefgh", .shown = L"bcdefgh"},
    // Erasing.
    {.name = "backspace", .text = L"abc", .setup = CursorAt(2), .character = '\b', .key = KEY_BACKSPACE,
     .after = L"ac", .cursor = 1, .shown = L"ac"},
    {.name = "backspace at the start", .text = L"abc", .setup = CursorAt(0), .character = '\b',
     .key = KEY_BACKSPACE},
    {.name = "backspace over the selection", .text = L"abcdef", .setup = Selected(1, 3, 3), .character = '\b',
     .key = KEY_BACKSPACE, .after = L"adef", .cursor = 1, .shown = L"adef"},
    {.name = "backspace over a selection begun out of view", .text = L"abcdefgh",
     .setup = [](CTestEditBox* box) { Narrow(true, 1, 3)(box); box->SetSelection(1, 5); }, .character = '\b',
     .key = KEY_BACKSPACE, .after = L"afgh", .cursor = 1, .shown = L"afgh"},
    {.name = "a character over a selection dragged back into a scrolled view", .text = L"abcdefghij",
     .setup = DraggedBackFromBeyondTheEdge(), .character = 'x', .after = L"axij", .cursor = 2,
     .shown = L"axij"},
    {.name = "backspace over a selection dragged back into a scrolled view", .text = L"abcdefghij",
     .setup = DraggedBackFromBeyondTheEdge(), .character = '\b', .key = KEY_BACKSPACE, .after = L"aij",
     .cursor = 1, .shown = L"aij"},
    {.name = "delete", .text = L"abc", .setup = CursorAt(1), .key = KEY_DELETE, .after = L"ac", .cursor = 1,
     .shown = L"ac"},
    {.name = "delete at the end", .text = L"abc", .setup = CursorAt(3), .key = KEY_DELETE, .cursor = 3},
    {.name = "delete over a selection to beyond the end", .text = L"abcd", .setup = Selected(2, 9, 0),
     .key = KEY_DELETE, .after = L"ab", .cursor = 2, .shown = L"ab"},
    // Giving the focus up.
    {.name = "enter", .text = L"abc", .setup = Selected(0, 2, 1), .character = '\r', .key = KEY_ENTER,
     .cursor = 1, .codes = {KEY, LOST, UI_NOTIFY_EDIT_BOX_ENTER}},
    {.name = "enter with shift", .text = L"abc", .setup = Selected(0, 2, 1), .character = '\r',
     .key = KEY_ENTER, .flags = FLAG_SHIFT, .cursor = 1, .selection = {0, 2}},
    {.name = "escape", .text = L"abc", .setup = Selected(0, 2, 1), .character = 27, .key = KEY_ESCAPE,
     .cursor = 1, .codes = {KEY, LOST, UI_NOTIFY_EDIT_BOX_ESCAPE}},
    // Moving.
    {.name = "home", .text = L"abcdef", .setup = Selected(1, 2, 4), .key = KEY_HOME},
    {.name = "home with shift", .text = L"abcdef", .setup = Selected(1, 2, 4), .key = KEY_HOME, .flags = FLAG_SHIFT,
     .cursor = 4},
    {.name = "home in a scrolled view", .text = L"abcdefgh", .setup = Narrow(true, 5, 3), .key = KEY_HOME,
     .shown = L"abcdefgh"},
    {.name = "end", .text = L"abcdef", .setup = Selected(1, 2, 1), .key = KEY_END, .cursor = 6},
    {.name = "end with ctrl", .text = L"abcdef", .setup = Selected(1, 2, 1), .key = KEY_END, .flags = FLAG_CTRL,
     .cursor = 1},
    {.name = "end beyond the view", .text = L"abcdefgh", .setup = Narrow(true, 0), .key = KEY_END, .cursor = 5,
     .firstVisible = 3, .shown = L"defgh"},
    {.name = "end beyond a view that does not scroll", .text = L"abcdefgh", .setup = Narrow(false, 0),
     .key = KEY_END, .after = L"abcde", .cursor = 5, .shown = L"abcde"},
    {.name = "left", .text = L"abc", .setup = Selected(0, 1, 2), .key = KEY_LEFT, .cursor = 1},
    {.name = "left at the start", .text = L"abc", .setup = Selected(0, 1, 0), .key = KEY_LEFT},
    {.name = "left with shift", .text = L"abc", .setup = Selected(0, 1, 2), .key = KEY_LEFT, .flags = FLAG_SHIFT,
     .cursor = 2},
    {.name = "left past the view brings two back", .text = L"abcdefgh", .setup = Narrow(true, 0, 5),
     .key = KEY_LEFT, .cursor = 2, .firstVisible = 2, .shown = L"cdefgh"},
    {.name = "left past the view with one hidden", .text = L"abcdefgh", .setup = Narrow(true, 0, 1),
     .key = KEY_LEFT, .shown = L"abcdefgh"},
    {.name = "right", .text = L"abc", .setup = Selected(0, 1, 2), .key = KEY_RIGHT, .cursor = 3},
    {.name = "right at the end", .text = L"abc", .setup = CursorAt(3), .key = KEY_RIGHT, .cursor = 3},
    {.name = "right beyond the view", .text = L"abcdefgh", .setup = Narrow(true, 5), .key = KEY_RIGHT,
     .cursor = 5, .firstVisible = 1, .shown = L"bcdefgh"},
    // Word jumps: letters by the C locale, and every character beyond one byte.
    {.name = "ctrl left to the word", .text = L"one two  three", .setup = CursorAt(14), .key = KEY_LEFT,
     .flags = FLAG_CTRL, .cursor = 9},
    {.name = "ctrl left over blanks", .text = L"one two  three", .setup = CursorAt(9), .key = KEY_LEFT,
     .flags = FLAG_CTRL, .cursor = 4},
    {.name = "ctrl shift left", .text = L"one two  three", .setup = CursorAt(9), .key = KEY_LEFT,
     .flags = FLAG_CTRL | FLAG_SHIFT, .cursor = 4},
    {.name = "ctrl left over signs", .text = L"ab..cd", .setup = CursorAt(4), .key = KEY_LEFT, .flags = FLAG_CTRL,
     .cursor = 2},
    {.name = "ctrl left stops at an accented byte", .text = L"caf\xE9s", .setup = CursorAt(5), .key = KEY_LEFT,
     .flags = FLAG_CTRL, .cursor = 4},
    {.name = "ctrl right over a word and blanks", .text = L"one two  three", .setup = CursorAt(0),
     .key = KEY_RIGHT, .flags = FLAG_CTRL, .cursor = 4},
    {.name = "ctrl right from inside a word", .text = L"one two  three", .setup = CursorAt(5), .key = KEY_RIGHT,
     .flags = FLAG_CTRL, .cursor = 9},
    {.name = "ctrl right over signs", .text = L"..ab", .setup = CursorAt(0), .key = KEY_RIGHT, .flags = FLAG_CTRL,
     .cursor = 2},
    {.name = "ctrl right over wide letters", .text = L"\x436\x438\x437\x43D\x44C is", .setup = CursorAt(0),
     .key = KEY_RIGHT, .flags = FLAG_CTRL, .cursor = 6},
    // Left to others.
    {.name = "another key", .text = L"abc", .setup = Selected(0, 1, 2), .key = KEY_F1, .handled = false,
     .cursor = 2, .selection = {0, 1}},
    {.name = "a hidden box", .text = L"abc", .setup = [](CTestEditBox* box) { box->nVisibleFlag = 0; },
     .character = 'x', .handled = false, .codes = {}},
    {.name = "a parked box", .text = L"abc", .setup = [](CTestEditBox* box) { box->nVisibleFlag = 16; },
     .character = 'x', .handled = false, .codes = {}},
};
// clang-format on

class UIEditBoxKeysTest : public CEditBoxFixture {
protected:
    // Types one character as the input module reports it: the key code of
    // a character key is of no concern to the box.
    static bool Type(CTestEditBox* box, int character, int flags = NO_FLAGS) {
        // The key code is 0, so a '\t' or '\r' sent this way is judged as a character by the
        // filters. The Tab and Enter actions, which go by key code, are not reached.
        return box->OnKey(character, 0, true, flags);
    }
    static bool Press(CTestEditBox* box, int key, int flags = NO_FLAGS) {
        // Keys below 32, such as Backspace, Tab, Enter and Escape, send their code as a character
        // too. Keys such as End and the arrows send no character.
        return box->OnKey(key < 32 ? key : 0, key, true, flags);
    }
};

// The flags are asked in the order nickname, file name, numeric, own name. The first one set
// decides alone, so the filters are neither joined nor intersected: with nickname and file name
// both on, '|' passes although a file name refuses it, and '!' is refused although a file name
// allows it.
TEST_F(UIEditBoxKeysTest, EachFilterLetsItsOwnCharactersThroughAndTheFirstFlagSetDecides) {
    struct SCase {
        const char* name;
        int filters;
        std::wstring accepted;
        std::wstring refused;
    };
    // Numeric means the ten ASCII digits: 0x660, a digit of another script, is refused. Without a
    // filter, control characters are still refused, but 0x7F and characters beyond ASCII pass. The
    // lists that end in control characters give their length outright, 8 and 4.
    const SCase cases[] = {
        {"nickname", NICKNAME, L"AZaz09[]\\`_^{|}-", L" !@#$%&()+=~.,'\"<>/:\x7F\xE9\x416"},
        {"file name", FILE_NAME, L"AZaz09[]`_^{}-!@#$%&()+=~", L" \\|.,/:*?'\"<>\x7F\xE9"},
        {"numeric", NUMERIC, L"0123456789", L"aZ -+.,/:\x660"},
        {"own name", OWN_NAME, L" aZ09!?~.\x7F\xE9\x416", std::wstring(L"&'\"<>\x1F\t\r", 8)},
        {"no filter", 0, L" aZ09&'\"<>\x7F\xE9\x416", std::wstring(L"\x1F\t\r\x01", 4)},
        {"nickname before file name", NICKNAME | FILE_NAME, L"|\\", L"!@#$%&()+=~"},
        {"file name before numeric", FILE_NAME | NUMERIC, L"a!", L"\\"},
        {"numeric before own name", NUMERIC | OWN_NAME, L"09", L"a !"},
        {"nickname before everything", NICKNAME | FILE_NAME | NUMERIC | OWN_NAME, L"a-", L"!&"},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewBox();
        Filters(tested.filters)(box);
        for (const wchar_t c : tested.accepted) {
            SCOPED_TRACE(static_cast<int>(c));
            // The text is emptied before each character, so the box must hold exactly that
            // character afterwards and no length or width limit comes into play.
            box->SetStateText(0, L"");
            EXPECT_TRUE(Type(box, c));
            EXPECT_EQ(box->GetText(), std::wstring(1, c));
        }
        for (const wchar_t c : tested.refused) {
            SCOPED_TRACE(static_cast<int>(c));
            // Emptying the text here too means that a character wrongly let through cannot spoil
            // the checks of those after it.
            box->SetStateText(0, L"");
            EXPECT_FALSE(Type(box, c)) << "no key of its own: the key is left to others";
            EXPECT_EQ(box->GetText(), L"");
        }
    }
}

// The parent hears of every key before it acts.
TEST_F(UIEditBoxKeysTest, EachKeyEditsTheTextAndTellsTheParentFirst) {
    // Each case gets a new box, so no view, selection or filter is carried from one row to the
    // next.
    for (const SEditKeyCase& tested : EDIT_KEY_CASES) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewBox();
        // The text comes before the setup, because the setups place cursors, drag over characters
        // and set limits against a text that is already there.
        box->SetStateText(0, tested.text);
        if (tested.setup)
            tested.setup(box);
        // This call is made for its effect: it discards what the parent heard during the setup, so
        // the later call returns the codes of the tested key alone.
        Codes();
        // The return value and the report to the parent are independent. Ctrl with a letter
        // returns false, and so does F1, yet the parent has heard of both.
        EXPECT_EQ(box->OnKey(tested.character, tested.key, true, tested.flags), tested.handled);
        // A refused key has to leave the text whole. Tab puts in four blanks, and in a full box
        // that does not scroll they are all taken back. End is the opposite case: without
        // scrolling it cuts "abcdefgh" to the five characters that fit.
        EXPECT_EQ(box->GetText(), tested.after != nullptr ? tested.after : tested.text);
        EXPECT_EQ(box->GetCursor(), tested.cursor);
        // Cursor and view are checked together because their sum is the place in the text. A
        // letter typed at the end of a full box that scrolls leaves the cursor at 5 and moves the
        // view to 1, so the place is 6. A tab there moves the view to 4, so the place is 9.
        EXPECT_EQ(box->nFirstVisible, tested.firstVisible);
        // Handled keys clear the selection even when they move nothing: Home with Shift leaves the
        // cursor at 4 but drops the selection. Enter with Shift is the exception and keeps it, as
        // does a key left to others.
        EXPECT_EQ(box->Selection(), tested.selection);
        EXPECT_EQ(Codes(), tested.codes);
        // Text and view can be right while the state still shows an old part of the text, so cases
        // about scrolling compare the visible string as well.
        if (tested.shown != nullptr) {
            EXPECT_EQ(box->Shown(), tested.shown);
        }
    }
}

// A long text brought into a narrow box: the measurements grow with the
// logarithm of the text's length, not with the characters stepped over.
TEST_F(UIEditBoxKeysTest, EndInALongTextMeasuresTheTextAFewTimesOnly) {
    // The count is taken in the text object that the box measures with, so the box itself needs no
    // change for the test. The widths still come from the fixed-width text.
    class CCountingText : public CFixedWidthGFXText {
    public:
        float GetTextWidth(int count) override {
            ++nMeasured;
            return CFixedWidthGFXText::GetTextWidth(count);
        }
        int nMeasured = 0;
    };
    // Halving 4000 takes about 12 steps, so 40 measurements leave room for some three searches.
    // Stepping over the characters one by one would need thousands.
    constexpr int LENGTH = 4000;
    constexpr int MOST_MEASURED = 40;
    std::wstring text(LENGTH, L'a');
    // The letters run through the alphabet so that a part shown from the wrong place differs from
    // the right one. The last five, from 3995 on, are "rstuv", because 3995 % 26 is 17.
    for (int i = 0; i < LENGTH; ++i)
        text[static_cast<size_t>(i)] = static_cast<wchar_t>(L'a' + i % 26);
    struct SCase {
        const char* name;
        bool scrolls;
        std::wstring after;
        int firstVisible;
        std::wstring shown;
    };
    // When scrolling, the view goes to 4000 - 5 = 3995 and the text stays whole. Without scrolling
    // the text is cut to its first five characters. The cursor ends at 5 either way.
    const SCase cases[] = {
        {"scrolling", true, text, LENGTH - 5, text.substr(LENGTH - 5)},
        {"not scrolling", false, text.substr(0, 5), 0, text.substr(0, 5)},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestEditBox* box = NewBox(NARROW);
        box->bTextScroll = tested.scrolls;
        CRefPtr<CCountingText> counting = new CCountingText;
        // The counting text takes over the text object of the state, so edits through the box
        // reach it. This has to happen before the next line puts the counting text in the old
        // one's place.
        counting->SetText(box->vStates[0].text->GetText());
        box->vStates[0].text = counting.Get();
        // The text is given after the swap and the counter is not reset, so measurements made
        // while setting the text count towards the limit too.
        box->SetStateText(0, text.c_str());
        EXPECT_TRUE(Press(box, KEY_END));
        EXPECT_EQ(box->GetText(), tested.after);
        EXPECT_EQ(box->GetCursor(), 5);
        EXPECT_EQ(box->nFirstVisible, tested.firstVisible);
        EXPECT_EQ(box->Shown(), tested.shown);
        EXPECT_LE(counting->nMeasured, MOST_MEASURED);
    }
}

TEST_F(UIEditBoxKeysTest, AKeyGoingUpIsLeftAlone) {
    CTestEditBox* box = NewBox();
    box->SetStateText(0, L"abc");
    for (const int key : {0, KEY_BACKSPACE, KEY_ESCAPE, KEY_END}) {
        SCOPED_TRACE(key);
        // A character is sent along with each key, so neither the typing nor the editing may react
        // when the key goes up. The parent hears nothing either.
        EXPECT_FALSE(box->OnKey('x', key, false, NO_FLAGS));
        EXPECT_EQ(box->GetText(), L"abc");
        EXPECT_EQ(box->GetCursor(), 0);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(UIEditBoxKeysTest, TheKeypadEnterGivesUpTheFocusLikeEnter) {
    CTestEditBox* box = NewBox();
    box->SetFocus(true);
    // Taking the focus may itself be reported, so the codes are emptied before the message under
    // test.
    Codes();
    SUIMessage command = {UI_COMMAND_KEYPAD_ENTER, 0, 0};
    // The keypad's Enter arrives as a command message and not through OnKey, yet the parent hears
    // the same three codes in the same order. The answer 1 marks the message as taken.
    EXPECT_EQ(box->ProcessMessage(&command), 1);
    EXPECT_FALSE(box->bFocus);
    EXPECT_EQ(Codes(),
              (std::vector<int32_t>{UI_NOTIFY_EDIT_BOX_KEY, UI_NOTIFY_FOCUS_LOST, UI_NOTIFY_EDIT_BOX_ENTER}));

    // The parent answers 5, a value the box does not give here, so the result shows that the
    // message went up. The same number without the pass-up bit stays in the box and gives 0, as
    // does a null message.
    pParent->nAnswer = 5;
    SUIMessage passed = {UI_MESSAGE_PASS_UP | 7, 0, 0};
    EXPECT_EQ(box->ProcessMessage(&passed), 5) << "other messages go up as from a plain window";
    SUIMessage other = {7, 0, 0};
    EXPECT_EQ(box->ProcessMessage(&other), 0);
    EXPECT_EQ(box->ProcessMessage(nullptr), 0);
}

// Positions from callers and saved games are kept, then brought into the
// text where they are used.
TEST_F(UIEditBoxKeysTest, PositionsOutsideTheTextNeverReachOutsideIt) {
    {
        CTestEditBox* box = NewBox();
        box->SetStateText(0, L"abcde");
        // The setters store what they get, and the getters return it unchanged. Only the key
        // brings it into the text: the selection from 50 to 2 ends up empty at 2, so x goes in
        // there and the cursor moves to 3.
        box->SetSelection(50, 2);
        box->SetCursor(99);
        EXPECT_EQ(box->GetCursor(), 99);
        EXPECT_EQ(box->Selection(), (std::vector<int>{50, 2}));
        EXPECT_TRUE(Type(box, 'x'));
        EXPECT_EQ(box->GetText(), L"abxcde") << "the selection shrank to its end before the text";
        EXPECT_EQ(box->GetCursor(), 3);
        // Backspace takes the x at 2 and Delete the c behind the cursor, so "abxcde" becomes
        // "abde" with the cursor still at 2.
        EXPECT_TRUE(Press(box, KEY_BACKSPACE));
        EXPECT_TRUE(Press(box, KEY_DELETE));
        EXPECT_EQ(box->GetText(), L"abde");
        EXPECT_EQ(box->GetCursor(), 2);
    }
    struct SCase {
        const char* name;
        int cursor;
        int firstVisible;
        std::vector<int> selection;
    };
    // The extremes are chosen for the sums: INT_MAX as cursor with a view at 3, or INT_MIN with a
    // view at -7, would overflow an int if they were added before being brought into range.
    const SCase cases[] = {
        {"far right", INT_MAX, 3, {INT_MAX, INT_MAX - 1}},
        {"far left", INT_MIN, -7, {INT_MIN, -5}},
        {"view beyond the text", 2, 1000, {-2, 1000}},
        {"view before the text", 3, INT_MIN, {3, -1}},
        {"selection backwards", 0, 0, {4, 1}},
    };
    const CVec2 inside = {30, 10};
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        // Both kinds of box are tried, because a narrow box that scrolls moves its view while one
        // that does not may cut its text, and the two bring positions into range along different
        // ways.
        for (const bool scrolls : {false, true}) {
            SCOPED_TRACE(scrolls);
            CTestEditBox* box = NewBox(NARROW);
            box->bTextScroll = scrolls;
            box->SetStateText(0, L"abcdefgh");
            // The positions have to be set anew before each use, since a step leaves them
            // corrected and the next one would then start from good values.
            const auto spoil = [&] {
                box->SetCursor(tested.cursor);
                box->nFirstVisible = tested.firstVisible;
                box->SetSelection(tested.selection[0], tested.selection[1]);
            };
            const std::function<void()> steps[] = {
                [&] { Type(box, 'x'); },
                [&] { Press(box, KEY_TAB); },
                [&] { Press(box, KEY_BACKSPACE); },
                [&] { Press(box, KEY_DELETE); },
                [&] { Press(box, KEY_LEFT); },
                [&] { Press(box, KEY_LEFT, FLAG_CTRL); },
                [&] { Press(box, KEY_RIGHT); },
                [&] { Press(box, KEY_RIGHT, FLAG_CTRL); },
                [&] { Press(box, KEY_END); },
                [&] { Press(box, KEY_HOME, FLAG_SHIFT); },
                [&] { box->OnMouseMove(&inside, 1); },
            };
            for (const auto& step : steps) {
                spoil();
                // The text is carried on from step to step, so each step is compared with the text
                // just before it and not with the eight characters of the start.
                const std::wstring before = box->GetText();
                step();
                const auto length = static_cast<int>(box->GetText().size());
                // Tab adds the most, four blanks. Any greater growth would mean that characters
                // came from outside the text.
                EXPECT_LE(length, static_cast<int>(before.size()) + 4);
                EXPECT_GE(box->nFirstVisible, 0);
                // The view may stand at the very end of the text, so its start can equal the
                // length.
                EXPECT_LE(box->nFirstVisible, length);
                // The sum is taken in 64 bits, so that the check itself cannot overflow if a step
                // leaves an extreme cursor behind.
                EXPECT_GE(box->nFirstVisible + static_cast<int64_t>(box->GetCursor()), 0);
                EXPECT_LE(box->nFirstVisible + static_cast<int64_t>(box->GetCursor()), length);
                // The step has corrected the positions, so they are spoiled once more. Drawing has
                // to cope with the raw values too.
                spoil();
                CRecordingVisitor visitor;
                box->bFocus = box->bShowCursor = true;
                // With focus and cursor on, the drawing works out the selection and the cursor
                // from the spoiled positions. Nothing is compared: the call has to come back
                // without reaching outside the text.
                box->Visit(&visitor);
            }
        }
    }
}

}  // namespace
