/*
 * Turns game time into the length of a bar. A start message makes ProcessMessage note the start
 * and end times, Update works out fLength from them, and Visit draws the bar from fBegin to
 * fLength. Once the count has ended Update leaves fLength alone, so the bar stays at fEnd until
 * the next start message.
 */
#include "ui/controls/timed/UITimeCounter.h"

#include <cstdint>

#include "base/KavioBinding.h"
#include "game/shell/IGameTimer.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/IUITimeCounter.h"

namespace {

constexpr DWORD FLAT_SPECULAR = 0xFF000000;
// The identifier that a message names to reset rather than start.
constexpr int32_t RESET_ID = -1;

unsigned GameTime() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    return timer != nullptr ? static_cast<unsigned>(timer->GetGameTime()) : 0;
}

void DrawFlat(IUIVisitor* visitor, float left, float top, float right, float bottom, DWORD colour) {
    const SDrawRect rect = {left, top, right, bottom, 0, 0, 0, 0, colour, FLAT_SPECULAR, 0.0f};
    visitor->DrawRects(nullptr, UI_VISITOR_QUADS, &rect, 1);
}

}  // namespace

int CUITimeCounter::ProcessMessage(SUIMessage* message) {
    if (message == nullptr)
        return 0;
    // The parent is asked first, and an answer other than 0 keeps the message from this counter.
    if ((message->code & UI_MESSAGE_PASS_UP) != 0 && pParent) {
        if (const int answer = pParent->ProcessMessage(message))
            return answer;
    }
    if (message->code != UI_TIME_COUNTER_START || message->param1 != GetElementID())
        return 0;
    // While inactive, the bar is drawn in nColorDisabled.
    SetActive(false);
    fLength = fBegin;
    if (message->param1 == RESET_ID) {
        bRunning = false;
        return 1;
    }
    bRunning = true;
    nStartTime = GameTime();
    nEndTime = nStartTime + static_cast<uint32_t>(message->param2);
    return 1;
}

bool CUITimeCounter::Update(const unsigned* /*time*/) {
    if (!bRunning)
        return true;
    const unsigned now = GameTime();
    // At the end time itself the count still runs, with a share of 1; it stops at the first later
    // time.
    if (now > nEndTime) {
        bRunning = false;
        fLength = fEnd;
        return true;
    }
    const unsigned elapsed = now - nStartTime;
    const auto duration = static_cast<int32_t>(nEndTime - nStartTime);
    // A count of no length has no share to show before its time has passed.
    float progress = duration != 0 ? static_cast<float>(elapsed) / static_cast<float>(duration) : 0.0f;
    // A duration of 2^31 or more turns negative as a signed number; the bar then waits at fBegin.
    if (progress < 0)
        progress = 0;
    // With fBegin 10, fEnd 110 and 100 of 400 ms passed, the share is 0.25 and the length 35.
    fLength = fBegin + progress * (fEnd - fBegin);
    return true;
}

void CUITimeCounter::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr)
        return;
    const CTRect<float>& rect = oScreenRect;
    DrawFlat(visitor, rect.x1, rect.y1, rect.x2, rect.y2, nBGColor);
    // Both lengths are distances from the bottom or left edge: with the bottom at 200, fBegin 10
    // and fLength 35, a vertical bar covers 165 to 190.
    const DWORD colour = IsActive() ? nColor : nColorDisabled;
    if (bVertical)
        DrawFlat(visitor, rect.x1, rect.y2 - fLength, rect.x2, rect.y2 - fBegin, colour);
    else
        DrawFlat(visitor, rect.x1 + fBegin, rect.y1, rect.x1 + fLength, rect.y2, colour);
    CSimpleWindow::Visit(visitor);
}
