// The edit box's keys: the character filters, typing, the editing keys and
// the word jumps, and the put-back of a result that does not fit.

#include <string_view>

#include "ui/IUIEditBox.h"
#include "ui/controls/UIEditBox.h"
#include "ui/controls/WordCharacters.h"
#include "ui/window/InputCodes.h"

namespace {

// No modifier held.
constexpr int FLAG_NONE = 0;

// The characters of an online nickname: letters, digits and ten signs with
// one backslash among them.
constexpr std::string_view NICKNAME_SET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "[]\\`_^{|}-";
// The characters of a file name; the caret is listed twice, as it always was.
constexpr std::string_view FILE_NAME_SET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "[]`_^{}-!@#$%^&()+=~";
// What a player's own name may not hold: the characters of markup.
constexpr std::string_view NAME_EXCLUSION_SET = "&'\"<>";

static_assert(NICKNAME_SET.size() == 72);
static_assert(FILE_NAME_SET.size() == 82);

bool InSet(std::string_view set, int character) {
    for (const char member : set) {
        if (static_cast<unsigned char>(member) == character)
            return true;
    }
    return false;
}

bool IsDigit(int character) { return character >= '0' && character <= '9'; }

}  // namespace

bool CUIEditBox::AcceptsCharacter(int character) const {
    if (bGameSpySymbols)
        return InSet(NICKNAME_SET, character);
    if (bFileNameSymbols)
        return InSet(FILE_NAME_SET, character);
    if (bNumericMode)
        return IsDigit(character);
    if (bLocalPlayerName)
        return character >= FIRST_PRINTABLE && !InSet(NAME_EXCLUSION_SET, character);
    return character >= FIRST_PRINTABLE;
}

bool CUIEditBox::OnKey(int character, int key, bool down, int flags) {
    if (!IsVisible() || !down)
        return false;
    GiveStatesOwnTextsWhenDue();
    Notify(UI_NOTIFY_EDIT_BOX_KEY, 0);
    // A cursor or view set from outside acts from inside the text.
    BringCursorIntoText();
    const SKeptEdit kept = {sText, nCursor, Fits()};
    const bool typing = flags == FLAG_NONE || flags == FLAG_SHIFT;
    if (typing && AcceptsCharacter(character))
        return Type(std::wstring(1, static_cast<wchar_t>(character)), kept);
    if (typing && key == KEY_TAB && !RestrictsCharacters())
        return Type(std::wstring(TAB_SPACES, L' '), kept);
    if (key == KEY_ESCAPE) {
        ClearSelection();
        SetFocus(false);
        Notify(UI_NOTIFY_EDIT_BOX_ESCAPE, 0);
        return true;
    }
    if (!EditByKey(key, flags))
        return false;
    if (MustPutBack(kept)) {
        PutBack(kept);
        ScrollToCursor();
    }
    return true;
}

bool CUIEditBox::Type(const std::wstring& typed, const SKeptEdit& kept) {
    DeleteSelection();
    sText.insert(static_cast<size_t>(CursorIndex()), typed);
    nCursor += static_cast<int>(typed.size());
    if (MustPutBack(kept))
        PutBack(kept);
    ScrollToCursor();
    return true;
}

bool CUIEditBox::MustPutBack(const SKeptEdit& kept) {
    // A text that broke the limits before the key, from a caller or a save,
    // may be edited back within them; it only may not grow.
    return !Fits() && (kept.fitted || sText.size() > kept.text.size());
}

void CUIEditBox::PutBack(const SKeptEdit& kept) {
    sText = kept.text;
    nCursor = kept.cursor;
}

bool CUIEditBox::EditByKey(int key, int flags) {
    switch (key) {
        case KEY_BACKSPACE:
            if (DeleteSelection() || EraseBeforeCursor())
                ScrollToCursor();
            return true;
        case KEY_DELETE:
            if (DeleteSelection() || EraseAtCursor())
                ScrollToCursor();
            return true;
        case KEY_ENTER:
            if (flags == FLAG_NONE) {
                SetFocus(false);
                Notify(UI_NOTIFY_EDIT_BOX_ENTER, 0);
            }
            return true;
        case KEY_END:
            ClearSelection();
            if (flags == FLAG_NONE) {
                nCursor = TextLength() - nFirstVisible;
                ScrollToCursor();
            }
            return true;
        case KEY_HOME:
            ClearSelection();
            if (flags == FLAG_NONE) {
                nFirstVisible = 0;
                nCursor = 0;
                ScrollToCursor();
            }
            return true;
        case KEY_LEFT:
            ClearSelection();
            MoveLeft(flags);
            return true;
        case KEY_RIGHT:
            ClearSelection();
            MoveRight(flags);
            return true;
        default:
            return false;
    }
}

bool CUIEditBox::EraseBeforeCursor() {
    const int at = CursorIndex();
    if (at < 1)
        return false;
    sText.erase(static_cast<size_t>(at - 1), 1);
    --nCursor;
    return true;
}

bool CUIEditBox::EraseAtCursor() {
    const int at = CursorIndex();
    if (at >= TextLength())
        return false;
    sText.erase(static_cast<size_t>(at), 1);
    return true;
}

void CUIEditBox::MoveLeft(int flags) {
    int at = CursorIndex();
    if (at == 0)
        return;
    if (flags == FLAG_NONE) {
        --at;
    } else if ((flags & FLAG_CTRL) != 0) {
        const auto before = [&] { return sText[static_cast<size_t>(at - 1)]; };
        while (at > 0 && IsWordSpace(before()))
            --at;
        const bool letters = at > 0 && IsWordLetter(before());
        while (at > 0 && IsWordLetter(before()) == letters)
            --at;
    }
    nCursor = at - nFirstVisible;
    ScrollToCursor();
}

void CUIEditBox::MoveRight(int flags) {
    int at = CursorIndex();
    const int end = TextLength();
    if (at >= end)
        return;
    if (flags == FLAG_NONE) {
        ++at;
    } else if ((flags & FLAG_CTRL) != 0) {
        const auto here = [&] { return sText[static_cast<size_t>(at)]; };
        const bool letters = IsWordLetter(here());
        while (at < end && IsWordLetter(here()) == letters)
            ++at;
        while (at < end && IsWordSpace(here()))
            ++at;
    }
    nCursor = at - nFirstVisible;
    ScrollToCursor();
}
