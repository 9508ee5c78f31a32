#pragma once
// A plain window whose first state's text scrolls up through it, with a
// black shadow, from the moment it is shown: the text's top starts
// START_OFFSET points below the window's top and rises STEP_POINTS for
// every whole STEP_TIME ms that Update's times advance past the time of
// showing (the part of a step not yet used is carried to the next call).
// Once the text is measured and its top has risen past its own height
// above the window, every Update posts {UI_CREDITS_PASSED, 0} to the input
// module until the window is hidden; the screen's owner is expected to
// close it then. Hiding stops the text where it is; showing starts it
// again from the beginning. The text is measured at the first Visit that
// finds it, laid out to the window's width without a first-line indent.
//
// The window's forms are the plain window's: the scroll is not saved.

#include <cstdint>

#include "ui/window/SimpleWindow.h"

class CUICreditsScroller : public CSimpleWindow {
public:
    static constexpr int32_t START_OFFSET = -511;
    static constexpr int32_t STEP_TIME = 40;
    static constexpr int32_t STEP_POINTS = 2;

    CUICreditsScroller() = default;
    CUICreditsScroller& operator=(CUICreditsScroller&&) = default;
    ~CUICreditsScroller() override = default;

    // The scroll step, then the window's own; answers the window's.
    bool Update(const unsigned* time) override;
    // Nothing while hidden (a parked window still draws) or without a text
    // object; otherwise the shadow, then the text, and never the window's
    // rectangles.
    void Visit(IUIVisitor* visitor) override;
    // Starts the scroll at the real time when the window is shown while
    // stopped, stops it when hidden.
    void ShowWindow(int visibleFlag) override;

    bool IsRunning() const { return bRunning; }
    // How far the text's top lies above the window's top.
    int32_t GetOffset() const { return nOffset; }
    // 0 until measured.
    int32_t GetTextHeight() const { return nTextHeight; }

protected:
    int32_t nStartTime = 0;
    bool bRunning = false;
    int32_t nOffset = START_OFFSET;
    int32_t nTextHeight = 0;
};
