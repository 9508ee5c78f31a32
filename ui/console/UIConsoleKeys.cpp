// The console's keys: editing the command line, running it, scrolling the
// history and recalling earlier commands.

#include <algorithm>
#include <cctype>
#include <string>

#include "base/KavioBinding.h"
#include "kavio/IConsoleBuffer.h"
#include "ui/console/UIConsole.h"
#include "ui/window/InputCodes.h"

namespace {

// Lines the console's height holds: paging stops short of scrolling the
// oldest of them out of the view.
constexpr int VIEW_LINES = CUIConsole::SLIDE_HEIGHT / CUIConsole::LINE_PITCH;

// Single-byte classification only: a wide character above 255 is neither.
bool IsLetter(wchar_t c) { return c >= 0 && c <= 255 && std::isalpha(static_cast<int>(c)) != 0; }
// The range check must come first: std::isspace is defined only for values that fit an unsigned
// char, and for EOF.
bool IsSpace(wchar_t c) { return c >= 0 && c <= 255 && std::isspace(static_cast<int>(c)) != 0; }

// Where a step one word to the left ends: spaces before the cursor are skipped, then a run of
// letters or a run of other characters. In "ab  cd" position 4 goes to 2 over the spaces and on to
// 0.
int WordLeft(const std::wstring& line, int cursor) {
    while (cursor > 0 && IsSpace(line[cursor - 1]))
        --cursor;
    if (cursor == 0)
        return 0;
    const bool letters = IsLetter(line[cursor - 1]);
    while (cursor > 0 && IsLetter(line[cursor - 1]) == letters)
        --cursor;
    return cursor;
}

// The mirror of WordLeft, but the run goes first and the spaces after it, so the cursor lands at
// the start of the next word: in "ab  cd" position 0 goes to 2 and then to 4.
int WordRight(const std::wstring& line, int cursor) {
    const auto end = static_cast<int>(line.size());
    if (cursor < end) {
        const bool letters = IsLetter(line[cursor]);
        while (cursor < end && IsLetter(line[cursor]) == letters)
            ++cursor;
    }
    while (cursor < end && IsSpace(line[cursor]))
        ++cursor;
    return cursor;
}

}  // namespace

// A visible console takes every key press, also one that changes nothing; releases, and all keys
// while it is hidden, are left to others. The first matching branch wins, so text is tested before
// the editing keys.
bool CUIConsole::OnKey(int character, int key, bool down, int flags) {
    if (!IsVisible() || !down)
        return false;
    const auto end = static_cast<int>(sInput.size());
    // A saved console may bring a cursor that its line no longer reaches.
    nCursorPosition = std::clamp(nCursorPosition, 0, end);
    const bool typing = flags == 0 || flags == FLAG_SHIFT;
    const bool control = (flags & FLAG_CTRL) != 0;
    const auto lineCount = static_cast<int>(vConsoleStrings.size());
    const auto commandCount = static_cast<int>(vConsoleCommands.size());

    if (character >= FIRST_PRINTABLE && typing) {
        sInput.insert(static_cast<size_t>(nCursorPosition), 1, static_cast<wchar_t>(character));
        ++nCursorPosition;
    } else if (key == KEY_TAB && typing) {
        sInput.insert(static_cast<size_t>(nCursorPosition), TAB_SPACES, L' ');
        nCursorPosition += TAB_SPACES;
    } else if (key == KEY_BACKSPACE) {
        // The cursor steps back first and the character now under it goes: at position 3 the one
        // at index 2 is erased.
        if (nCursorPosition > 0)
            sInput.erase(static_cast<size_t>(--nCursorPosition), 1);
    } else if (key == KEY_DELETE) {
        if (nCursorPosition < end)
            sInput.erase(static_cast<size_t>(nCursorPosition), 1);
    } else if (key == KEY_ENTER) {
        nBeginCommand = -1;
        // The command is only written to the channel here, not run. This must come before the line
        // is cleared, and the line is cleared even when there is no buffer.
        if (auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
            buffer->WriteW(CHANNEL_COMMANDS, sInput.c_str(), nCommandColor, false);
        sInput.clear();
        nCursorPosition = 0;
        // The command comes back as a history line: the view stays on the lines it showed.
        if (nBeginString != 0)
            ++nBeginString;
    } else if (key == KEY_ESCAPE) {
        sInput.clear();
        nBeginCommand = -1;
        nCursorPosition = 0;
    } else if (key == KEY_LEFT && flags == 0) {
        if (nCursorPosition > 0)
            --nCursorPosition;
    } else if (key == KEY_LEFT && control) {
        nCursorPosition = WordLeft(sInput, nCursorPosition);
    } else if (key == KEY_RIGHT && flags == 0) {
        if (nCursorPosition < end)
            ++nCursorPosition;
    } else if (key == KEY_RIGHT && control) {
        nCursorPosition = WordRight(sInput, nCursorPosition);
    } else if (key == KEY_HOME && flags == 0) {
        nCursorPosition = 0;
    } else if (key == KEY_HOME && flags == FLAG_CTRL) {
        if (lineCount > VIEW_LINES)
            nBeginString = lineCount - PAGE_STEP;
    } else if (key == KEY_END && flags == 0) {
        nCursorPosition = end;
    } else if (key == KEY_END && flags == FLAG_CTRL) {
        nBeginString = 0;
    } else if (key == KEY_PAGE_UP) {
        // Pages up only while more than a view of lines is left: with 50 lines and a view of 20,
        // position 29 still moves and 30 does not.
        if (nBeginString + VIEW_LINES < lineCount)
            nBeginString += PAGE_STEP;
    } else if (key == KEY_PAGE_DOWN) {
        nBeginString = nBeginString <= VIEW_LINES ? 0 : nBeginString - PAGE_STEP;
    } else if (key == KEY_UP && flags == 0) {
        // With 3 commands repeated presses go from -1 to 2, 1 and 0, and then leave the line as it
        // is. The early return also keeps an empty list from being indexed.
        if (nBeginCommand == -1 && commandCount > 0)
            nBeginCommand = commandCount - 1;
        else if (nBeginCommand > 0 && nBeginCommand <= commandCount)
            --nBeginCommand;
        else
            return true;
        sInput = vConsoleCommands[static_cast<size_t>(nBeginCommand)];
        nCursorPosition = static_cast<int>(sInput.size());
    } else if (key == KEY_DOWN && flags == 0) {
        if (nBeginCommand < 0 || nBeginCommand >= commandCount)
            return true;
        // Stepping past the newest command ends the recall with an empty line: with 3 commands
        // index 2 becomes 3, which is turned into -1 before it could be used as an index.
        if (++nBeginCommand == commandCount) {
            nBeginCommand = -1;
            sInput.clear();
        } else {
            sInput = vConsoleCommands[static_cast<size_t>(nBeginCommand)];
        }
        nCursorPosition = static_cast<int>(sInput.size());
    }
    return true;
}
