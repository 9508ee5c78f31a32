// A blink: for its duration the window's quads take, sub-step by sub-step,
// the blink colour "BlinkColor<index>" and their own second colour in turn.

#include <string>

#include "base/GlobalVar.h"
#include "ui/window/RealTime.h"
#include "ui/window/SimpleWindow.h"

namespace {

constexpr DWORD NO_BLINK_COLOR = 0xFF000000;
constexpr int DEFAULT_BLINK_COLOR = static_cast<int>(0xFFFF0000);

}  // namespace

void CSimpleWindow::StartBlink(unsigned duration, int colorIndex) {
    nBlinkColorIndex = colorIndex;
    // A zero duration falls back to the global "BlinkTime"; if that is 0 too, the next Update
    // given a time ends the blink at once.
    nBlinkDuration = duration != 0 ? duration : static_cast<unsigned>(GetGlobalVarInt("BlinkTime", 0));
    nBlinkStart = RealTime();
    bBlinking = true;
}

bool CSimpleWindow::Update(const unsigned* time) {
    if (!bBlinking || time == nullptr)
        return false;
    // The time must run on the clock of RealTime(). Unsigned subtraction stays right when that
    // clock wraps: start 0xFFFFFFF0 and time 0x10 give 32.
    const unsigned elapsed = *time - nBlinkStart;
    if (elapsed >= nBlinkDuration) {
        nBlinkColor = NO_BLINK_COLOR;
        bBlinking = false;
        return false;
    }
    int subTime = GetGlobalVarInt("BlinkSubTime", 1);
    // A sub-step of 0 would divide by zero below.
    if (subTime == 0)
        subTime = 1;
    const CUIWindowSubState* look = CurrentLook();
    // Even sub-steps take the blink colour, odd ones the look's own: with a sub-step of 100,
    // elapsed 0 to 99 blinks and 100 to 199 does not.
    if ((elapsed / static_cast<unsigned>(subTime)) % 2 == 1) {
        nBlinkColor = look != nullptr ? look->Specular : NO_BLINK_COLOR;
    } else {
        const std::string name = "BlinkColor" + std::to_string(nBlinkColorIndex);
        nBlinkColor = static_cast<DWORD>(GetGlobalVarInt(name.c_str(), DEFAULT_BLINK_COLOR));
    }
    return false;
}
