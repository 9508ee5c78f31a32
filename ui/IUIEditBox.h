#pragma once
// A one-line text entry: the player types into it, characters pass the
// box's filter, and the length may be limited. The cursor counts from the
// first character in view; the selection counts from the start of the text.
// The parent hears of keys, of Enter and Escape and of focus changes.

#include <cstdint>

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_EDIT_BOX = 0x1000110B;

// To the parent, parameter 0: a key went down, before it acts.
constexpr int32_t UI_NOTIFY_EDIT_BOX_KEY = 0x20010022;
// To the parent, parameter 0: Enter or Escape gave the focus up.
constexpr int32_t UI_NOTIFY_EDIT_BOX_ENTER = 0x20010020;
constexpr int32_t UI_NOTIFY_EDIT_BOX_ESCAPE = 0x20010021;
// Up the window tree, parameter 0: the box gained or lost the focus.
constexpr int32_t UI_NOTIFY_FOCUS_GAINED = 0x40200100;
constexpr int32_t UI_NOTIFY_FOCUS_LOST = 0x40200101;
// The input command of the numeric keypad's Enter, taken as Enter.
constexpr int32_t UI_COMMAND_KEYPAD_ENTER = 0x11000A;

class __attribute__((visibility("default"))) IUIEditBox : public IUIElement {
public:
    // Kept as given; a negative position puts the cursor behind the last
    // character. The view does not move.
    virtual void SetCursor(int position) = 0;
    virtual int GetCursor() = 0;
    // Kept as given; -1 is no selection.
    virtual void SetSelection(int begin, int end) = 0;
    virtual void GetSelection(int* begin, int* end) = 0;
    // -1 is no limit.
    virtual void SetMaxLength(int length) = 0;

protected:
    ~IUIEditBox() = default;
};
