// The console's keys: the command line's editing, Enter, the history's view
// and the recall of earlier commands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ui/console/ConsoleTestSupport.h"
#include "ui/window/InputCodes.h"

namespace {

// SHOWN and both slides give the visible flag 1; Prepare tells them apart by bAnimating and by
// which slide time is non-zero.
enum class EConsole { SHOWN, HIDDEN, PARKED, SLIDING_IN, SLIDING_OUT };

// The rows use designated initialisers, which C++ wants in the order of declaration, so a field
// moved or inserted here must keep to that order in the rows. Fields left out mean a shown, empty,
// unscrolled console that takes a pressed key.
struct SConsoleKeyCase {
    const char* name;
    // The console before the key.
    std::wstring line = {};
    // Index before which a typed character goes: with 1 in "ab", an x gives "axb" and the cursor
    // moves to 2. It may lie past the end, as 9 does for "ab"; typing then appends and leaves 3.
    int cursor = 0;
    // Key and character are separate inputs: letters come with key 0, Left or Delete with
    // character 0. Enter, Tab and Backspace appear both with their control character and without
    // it.
    int key = 0;
    int character = 0;
    // Control turns Left and Right into word steps. A step right passes one run of letters or of
    // other non-blank characters, then the blanks after it: in "ab  cd" it goes from 1 to 4. A
    // step left passes the blanks first and then one run, from 4 to 0. Digits count with the
    // punctuation, so from the end of "ab12" a step left stops at 2.
    int flags = 0;
    // How far the view is scrolled back, 0 being the newest lines. The rows have Page Up add 7 if
    // more than 12 lines remain from the offset on: with 13 lines it goes from 0 to 7 but stays at
    // 1. Page Down takes 7 off and drops to 0 if less than 6 would be left, so 13 gives 6 but 12
    // gives 0.
    int beginString = 0;
    // Control+Home goes to this count less 7, so 13 lines give 6, but 12 lines leave the view
    // where it was.
    int lines = 0;
    std::vector<std::wstring> commands = {};
    // Index of the recalled command, -1 while there is none. The number of commands is accepted as
    // well: with two commands and 2, Up goes to 1 and Down does nothing.
    int recall = -1;
    EConsole state = EConsole::SHOWN;
    bool down = true;
    // After it; what is not given stays as it was.
    bool taken = true;
    // In the optional fields an empty string or 0 is a real expectation: L"" demands a cleared
    // line, while no value demands the line the row started with.
    std::optional<std::wstring> newLine = {};
    std::optional<int> newCursor = {};
    std::optional<int> newBeginString = {};
    std::optional<int> newBeginCommand = {};
    // Taken off the command channel.
    std::vector<std::string> written = {};
};

// The word rows count in this text: the name fills 0 to 12, the opening parenthesis and quote are
// 13 and 14, the closing pair 21 and 22, and the length is 23. Changing it shifts the expected 13,
// 15 and 21.
const std::wstring CALL = L"GetIGlobalVar('report')";
// Oldest first, so index 1 is the newest. The lengths differ, so the cursor after a recall, 3 or
// 5, also tells which command came. Both constants must stand before the table, whose rows copy
// them during initialisation.
const std::vector<std::wstring> TWO_COMMANDS = {L"one", L"three"};

// One row a line where it fits; clang-format would give every field a line.
// clang-format off
const SConsoleKeyCase CONSOLE_KEY_CASES[] = {
    // Nothing is taken while the console cannot be seen or while it leaves.
    {.name = "hidden", .line = L"ab", .cursor = 1, .character = 'x', .state = EConsole::HIDDEN,
     .taken = false},
    {.name = "parked", .line = L"ab", .cursor = 1, .key = KEY_LEFT, .state = EConsole::PARKED, .taken = false},
    {.name = "sliding out", .line = L"ab", .key = KEY_ENTER, .state = EConsole::SLIDING_OUT, .taken = false},
    {.name = "sliding in", .line = L"ab", .cursor = 1, .character = 'x', .state = EConsole::SLIDING_IN,
     .newLine = L"axb", .newCursor = 2},
    {.name = "release", .line = L"ab", .cursor = 1, .character = 'x', .down = false, .taken = false},
    {.name = "Enter released", .line = L"ab", .key = KEY_ENTER, .character = 13, .down = false, .taken = false},
    {.name = "unknown key", .line = L"ab", .cursor = 1, .key = KEY_F1},
    // Typing.
    {.name = "a saved cursor past its line", .line = L"ab", .cursor = 9, .character = 'x', .newLine = L"abx",
     .newCursor = 3},
    {.name = "letter", .line = L"ab", .cursor = 1, .character = 'x', .newLine = L"axb", .newCursor = 2},
    {.name = "shifted letter", .line = L"ab", .cursor = 2, .character = 'X', .flags = FLAG_SHIFT,
     .newLine = L"abX", .newCursor = 3},
    {.name = "space", .line = L"", .character = ' ', .newLine = L" ", .newCursor = 1},
    {.name = "wide character", .line = L"ab", .character = 0x416, .newLine = L"\u0416ab", .newCursor = 1},
    {.name = "control character", .line = L"ab", .cursor = 1, .character = 31},
    {.name = "letter with Control", .line = L"ab", .cursor = 1, .character = 'x', .flags = FLAG_CTRL},
    {.name = "letter with Alt", .line = L"ab", .cursor = 1, .character = 'x', .flags = FLAG_ALT},
    {.name = "Tab", .line = L"ab", .cursor = 1, .key = KEY_TAB, .character = 9, .newLine = L"a    b",
     .newCursor = 5},
    {.name = "shifted Tab", .line = L"", .key = KEY_TAB, .flags = FLAG_SHIFT, .newLine = L"    ", .newCursor = 4},
    {.name = "Tab with Control", .line = L"ab", .cursor = 1, .key = KEY_TAB, .flags = FLAG_CTRL},
    {.name = "Backspace", .line = L"abc", .cursor = 2, .key = KEY_BACKSPACE, .character = 8, .newLine = L"ac",
     .newCursor = 1},
    {.name = "Backspace with Control", .line = L"abc", .cursor = 3, .key = KEY_BACKSPACE, .flags = FLAG_CTRL,
     .newLine = L"ab", .newCursor = 2},
    {.name = "Backspace at the start", .line = L"abc", .key = KEY_BACKSPACE},
    {.name = "Delete", .line = L"abc", .cursor = 1, .key = KEY_DELETE, .newLine = L"ac"},
    {.name = "Delete at the end", .line = L"abc", .cursor = 3, .key = KEY_DELETE},
    // Enter sends the line, also an empty one, and ends a recall.
    {.name = "Enter", .line = CALL, .cursor = 3, .key = KEY_ENTER, .character = 13, .commands = TWO_COMMANDS,
     .recall = 1, .newLine = L"", .newCursor = 0, .newBeginCommand = -1,
     .written = {"GetIGlobalVar('report')"}},
    {.name = "Enter on an empty line", .line = L"", .key = KEY_ENTER, .written = {""}},
    {.name = "Enter with Control", .line = L"x", .cursor = 1, .key = KEY_ENTER, .flags = FLAG_CTRL, .newLine = L"",
     .newCursor = 0, .written = {"x"}},
    {.name = "Enter keeps the scrolled view", .line = L"x", .key = KEY_ENTER, .beginString = 5, .lines = 20,
     .newLine = L"", .newBeginString = 6, .written = {"x"}},
    {.name = "Escape", .line = L"abc", .cursor = 2, .key = KEY_ESCAPE, .commands = TWO_COMMANDS, .recall = 0,
     .newLine = L"", .newCursor = 0, .newBeginCommand = -1},
    // Single steps.
    {.name = "Left", .line = L"abc", .cursor = 2, .key = KEY_LEFT, .newCursor = 1},
    {.name = "Left at the start", .line = L"abc", .key = KEY_LEFT},
    {.name = "Left with Shift", .line = L"abc", .cursor = 2, .key = KEY_LEFT, .flags = FLAG_SHIFT},
    {.name = "Right", .line = L"abc", .cursor = 1, .key = KEY_RIGHT, .newCursor = 2},
    {.name = "Right at the end", .line = L"abc", .cursor = 3, .key = KEY_RIGHT},
    {.name = "Home", .line = L"abc", .cursor = 2, .key = KEY_HOME, .newCursor = 0},
    {.name = "End", .line = L"abc", .cursor = 1, .key = KEY_END, .newCursor = 3},
    // Words.
    {.name = "word left at the start", .line = L"ab cd", .key = KEY_LEFT, .flags = FLAG_CTRL},
    {.name = "word right at the end", .line = L"ab cd", .cursor = 5, .key = KEY_RIGHT, .flags = FLAG_CTRL},
    {.name = "word left over letters", .line = L"ab  cd", .cursor = 6, .key = KEY_LEFT, .flags = FLAG_CTRL,
     .newCursor = 4},
    {.name = "word left over spaces", .line = L"ab  cd", .cursor = 4, .key = KEY_LEFT, .flags = FLAG_CTRL,
     .newCursor = 0},
    {.name = "word left inside spaces", .line = L"ab \t cd", .cursor = 4, .key = KEY_LEFT, .flags = FLAG_CTRL,
     .newCursor = 0},
    {.name = "word left with Shift", .line = L"ab cd", .cursor = 5, .key = KEY_LEFT, .flags = FLAG_CTRL | FLAG_SHIFT,
     .newCursor = 3},
    {.name = "word right over letters and spaces", .line = L"ab  cd", .cursor = 1, .key = KEY_RIGHT,
     .flags = FLAG_CTRL, .newCursor = 4},
    {.name = "word right to a parenthesis", .line = CALL, .key = KEY_RIGHT, .flags = FLAG_CTRL, .newCursor = 13},
    {.name = "word right over punctuation", .line = CALL, .cursor = 13, .key = KEY_RIGHT, .flags = FLAG_CTRL,
     .newCursor = 15},
    {.name = "word left over punctuation", .line = CALL, .cursor = 23, .key = KEY_LEFT, .flags = FLAG_CTRL,
     .newCursor = 21},
    {.name = "word right over punctuation and a space", .line = L"a, b", .cursor = 1, .key = KEY_RIGHT,
     .flags = FLAG_CTRL, .newCursor = 3},
    {.name = "word left over a space, then punctuation", .line = L"a, b", .cursor = 3, .key = KEY_LEFT,
     .flags = FLAG_CTRL, .newCursor = 1},
    {.name = "digits are not letters", .line = L"ab12", .cursor = 4, .key = KEY_LEFT, .flags = FLAG_CTRL,
     .newCursor = 2},
    {.name = "a byte above 127 is no letter", .line = L"a\u00e9b", .cursor = 3, .key = KEY_LEFT,
     .flags = FLAG_CTRL, .newCursor = 2},
    {.name = "a wide letter is no letter", .line = L"a\u0416\u0416b", .cursor = 3, .key = KEY_LEFT,
     .flags = FLAG_CTRL, .newCursor = 1},
    {.name = "a wide space is no space", .line = L"ab\u3000", .key = KEY_RIGHT, .flags = FLAG_CTRL,
     .newCursor = 2},
    // The history's view.
    {.name = "Control+Home", .line = L"ab", .cursor = 1, .key = KEY_HOME, .flags = FLAG_CTRL, .lines = 13,
     .newBeginString = 6},
    {.name = "Control+Home on a short history", .key = KEY_HOME, .flags = FLAG_CTRL, .beginString = 2,
     .lines = 12},
    {.name = "Control+Shift+Home", .line = L"ab", .cursor = 1, .key = KEY_HOME, .flags = FLAG_CTRL | FLAG_SHIFT,
     .lines = 13},
    {.name = "Control+End", .line = L"ab", .cursor = 1, .key = KEY_END, .flags = FLAG_CTRL, .beginString = 9,
     .lines = 20, .newBeginString = 0},
    {.name = "Page Up", .key = KEY_PAGE_UP, .lines = 13, .newBeginString = 7},
    {.name = "Page Up with Control", .key = KEY_PAGE_UP, .flags = FLAG_CTRL, .beginString = 7, .lines = 20,
     .newBeginString = 14},
    {.name = "Page Up at the oldest page", .key = KEY_PAGE_UP, .beginString = 1, .lines = 13},
    {.name = "Page Up on a short history", .key = KEY_PAGE_UP, .lines = 12},
    {.name = "Page Down from 10", .key = KEY_PAGE_DOWN, .beginString = 10, .lines = 30, .newBeginString = 0},
    {.name = "Page Down from 12", .key = KEY_PAGE_DOWN, .beginString = 12, .lines = 30, .newBeginString = 0},
    {.name = "Page Down from 13", .key = KEY_PAGE_DOWN, .beginString = 13, .lines = 30, .newBeginString = 6},
    // Recall.
    {.name = "Up with no commands", .line = L"ab", .cursor = 1, .key = KEY_UP},
    {.name = "Up starts at the newest", .line = L"ab", .cursor = 1, .key = KEY_UP, .commands = TWO_COMMANDS,
     .newLine = L"three", .newCursor = 5, .newBeginCommand = 1},
    {.name = "Up goes older", .line = L"three", .cursor = 2, .key = KEY_UP, .commands = TWO_COMMANDS,
     .recall = 1, .newLine = L"one", .newCursor = 3, .newBeginCommand = 0},
    {.name = "Up at the oldest", .line = L"one", .cursor = 1, .key = KEY_UP, .commands = TWO_COMMANDS,
     .recall = 0},
    {.name = "Up with Shift", .line = L"ab", .key = KEY_UP, .flags = FLAG_SHIFT, .commands = TWO_COMMANDS},
    {.name = "Up from the count", .line = L"", .key = KEY_UP, .commands = TWO_COMMANDS, .recall = 2,
     .newLine = L"three", .newCursor = 5, .newBeginCommand = 1},
    {.name = "Down at the count", .line = L"ab", .key = KEY_DOWN, .commands = TWO_COMMANDS, .recall = 2},
    {.name = "Down while not recalling", .line = L"ab", .cursor = 1, .key = KEY_DOWN, .commands = TWO_COMMANDS},
    {.name = "Down goes newer", .line = L"one", .key = KEY_DOWN, .commands = TWO_COMMANDS, .recall = 0,
     .newLine = L"three", .newCursor = 5, .newBeginCommand = 1},
    {.name = "Down past the newest", .line = L"three", .cursor = 5, .key = KEY_DOWN, .commands = TWO_COMMANDS,
     .recall = 1, .newLine = L"", .newCursor = 0, .newBeginCommand = -1},
};
// clang-format on

class UIConsoleKeysTest : public CConsoleFixture {
protected:
    // Builds a new console for each row so that the text, scrolling and recall of one row cannot
    // leak into the next. Writing the fields directly sets up any state without a run of keys
    // first.
    void Prepare(const SConsoleKeyCase& tested) {
        pConsole = new CTestConsoleBridge;
        CExposedConsole& console = *pConsole;
        console.sInput = tested.line;
        console.nCursorPosition = tested.cursor;
        console.nBeginString = tested.beginString;
        console.vConsoleStrings.resize(static_cast<size_t>(tested.lines));
        console.vConsoleCommands = tested.commands;
        console.nBeginCommand = tested.recall;
        // A console sliding out keeps the flag 1, so its row shows that the slide itself, not the
        // flag, refuses the key.
        console.nVisibleFlag = tested.state == EConsole::HIDDEN   ? CUIConsole::VISIBLE_HIDDEN
                               : tested.state == EConsole::PARKED ? CUIConsole::VISIBLE_PARKED
                                                                  : 1;
        console.bAnimating = tested.state == EConsole::SLIDING_IN || tested.state == EConsole::SLIDING_OUT;
        console.nShowTime = tested.state == EConsole::SLIDING_IN ? 1000 : 0;
        console.nHideTime = tested.state == EConsole::SLIDING_OUT ? 1000 : 0;
    }
};

TEST_F(UIConsoleKeysTest, KeysEditRunScrollAndRecall) {
    for (const SConsoleKeyCase& tested : CONSOLE_KEY_CASES) {
        // The checks below are EXPECTs, so a failing row does not stop the later ones, and the
        // trace names it in the failure.
        SCOPED_TRACE(tested.name);
        Prepare(tested);
        // OnKey wants the character before the key; both are int, so swapped arguments would still
        // compile. A key can be taken without effect: F1 has to answer true and change nothing.
        EXPECT_EQ(pConsole->OnKey(tested.character, tested.key, tested.down, tested.flags), tested.taken);
        EXPECT_EQ(pConsole->sInput, tested.newLine.value_or(tested.line));
        EXPECT_EQ(pConsole->nCursorPosition, tested.newCursor.value_or(tested.cursor));
        EXPECT_EQ(pConsole->nBeginString, tested.newBeginString.value_or(tested.beginString));
        EXPECT_EQ(pConsole->nBeginCommand, tested.newBeginCommand.value_or(tested.recall));
        // There is no fallback here: a row without this field demands that nothing was sent, while
        // {""} demands one empty line.
        EXPECT_EQ(Taken(CUIConsole::CHANNEL_COMMANDS), tested.written);
    }
}

TEST_F(UIConsoleKeysTest, EnterSendsTheLineInTheCommandColour) {
    // Prepare is not used here, so the flag is set by hand; a hidden or parked console would not
    // take the key.
    pConsole->nVisibleFlag = 1;
    pConsole->sInput = L"Exec('start')";
    ASSERT_TRUE(pConsole->OnKey(KEY_ENTER, KEY_ENTER, true, 0));
    // Starts at 0 so that a read which leaves the colour untouched fails the last check.
    uint32_t colour = 0;
    const wchar_t* line = pBuffer->ReadW(CUIConsole::CHANNEL_COMMANDS, &colour);
    // Has to stop the test, since building a std::wstring from a null pointer is undefined.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::wstring(line), L"Exec('start')");
    EXPECT_EQ(colour, 0xFFFFFFFFu);
}

}  // namespace
