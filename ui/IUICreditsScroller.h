#pragma once
// The credits: the window's text scrolls up through it at 50 points a second
// from the moment it is shown, and once the whole text has passed, the input
// module is told with UI_CREDITS_PASSED at every step until the window is
// hidden. It adds no operations of its own.

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_CREDITS_SCROLLER = 0x10001119;

// Posted to the input module as {UI_CREDITS_PASSED, 0}.
constexpr int UI_CREDITS_PASSED = 10001;

class __attribute__((visibility("default"))) IUICreditsScroller : public IUIElement {
protected:
    ~IUICreditsScroller() = default;
};
