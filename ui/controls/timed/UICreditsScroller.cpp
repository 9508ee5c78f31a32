/*
 * Scrolls a text by one offset, which Update advances in whole time steps and Visit draws with.
 * ShowWindow starts and stops the movement. Visit also measures the text, and a height of 0 means
 * not measured, so Update cannot report the end before a Visit has drawn the text.
 */
#include "ui/controls/timed/UICreditsScroller.h"

#include <algorithm>
#include <cstdint>

#include "base/KavioBinding.h"
#include "gfx/IGFXText.h"
#include "outside/input/IInput.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/IUICreditsScroller.h"
#include "ui/window/RealTime.h"
#include "ui/window/SaturatedInt.h"

namespace {

constexpr int32_t SHADOW_SHIFT = 2;
constexpr DWORD SHADOW_COLOR = 0xFF000000;
constexpr int TEXT_CENTRED = 4;

}  // namespace

void CUICreditsScroller::ShowWindow(int visibleFlag) {
    CSimpleWindow::ShowWindow(visibleFlag);
    const bool shown = visibleFlag != 0;
    // Showing a window that already runs does not restart its text.
    if (shown == bRunning)
        return;
    bRunning = shown;
    if (shown) {
        nOffset = START_OFFSET;
        nStartTime = static_cast<int32_t>(RealTime());
    }
}

bool CUICreditsScroller::Update(const unsigned* time) {
    if (time != nullptr) {
        // Times are taken modulo 2^32 either side of the start; one before
        // the start moves nothing.
        const auto since = static_cast<int32_t>(*time - static_cast<unsigned>(nStartTime));
        // Only whole steps are used: 95 ms make 80, which is two steps or 4 points, and the other
        // 15 ms count towards the next call because the start moves on by 80.
        const int32_t used = std::max(since, 0) / STEP_TIME * STEP_TIME;
        if (bRunning) {
            // Added in 64 bits and capped, so a very long gap between calls cannot overflow the
            // offset.
            const int64_t moved = static_cast<int64_t>(nOffset) + used / STEP_TIME * STEP_POINTS;
            nOffset = static_cast<int32_t>(std::min<int64_t>(moved, INT32_MAX));
            if (nTextHeight != 0 && nOffset > nTextHeight) {
                if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
                    input->PostMessage(UI_CREDITS_PASSED, 0);
            }
        }
        nStartTime = static_cast<int32_t>(static_cast<unsigned>(nStartTime) + static_cast<unsigned>(used));
    }
    return CSimpleWindow::Update(time);
}

void CUICreditsScroller::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || nVisibleFlag == VISIBLE_HIDDEN || vStates.empty())
        return;
    IGFXText* text = vStates.front().text;
    if (text == nullptr)
        return;
    // Measured once and kept when the window is hidden and shown again. The width is set before
    // the lines are counted, since it decides how the text breaks.
    if (nTextHeight == 0) {
        text->SetWidth(SaturatedInt(oWindowSize.x));
        text->EnableIndent(false);
        // In doubles: a damaged layout's product may pass the range of int.
        nTextHeight = SaturatedInt(static_cast<double>(text->GetLineHeight()) * text->GetLineCount());
    }
    CTRect<float> shadow = oScreenRect;
    shadow.x1 += SHADOW_SHIFT;
    shadow.x2 += SHADOW_SHIFT;
    // The offset only grows from START_OFFSET, so neither sum overflows.
    visitor->DrawText(text, &shadow, SHADOW_SHIFT - nOffset, SHADOW_COLOR, TEXT_CENTRED);
    // Drawn after the shadow so that it lies on top. At the start offset of -511 the text is drawn
    // 511 points down.
    visitor->DrawText(text, &oScreenRect, -nOffset, nTextColor, TEXT_CENTRED);
}
