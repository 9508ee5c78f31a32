/*
 * Turns points, keys, messages and direct calls into one integer position, and that position into
 * the place of the elevator. ElevatorOffset maps position to pixels and SetPositionFromPoint maps
 * pixels back, both less the elevator's length, so that it stays on the track at either end.
 * StepPosition moves the position silently and leaves the report to its caller; the other paths
 * end in ReportChange, which drops repeats by comparing with nLastReported.
 */
#include "ui/controls/UISlider.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "gfx/IGFX.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/IUISlider.h"
#include "ui/window/InputCodes.h"
#include "ui/window/SaturatedInt.h"

namespace {

constexpr DWORD ELEVATOR_COLOR = 0xFFFFFFFF;
constexpr DWORD ELEVATOR_SPECULAR = 0xFF000000;
// Half a step rounds to the nearer step.
constexpr float STEP_ROUNDING = 0.5f;

int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

// The new limit is stored before SetPosition runs, because that clamps against it. A position
// already inside the limit stays put and nothing is reported.
void CUISlider::SetMin(int value) {
    nMin = value;
    if (nPosition < value)
        SetPosition(value);
}

void CUISlider::SetMax(int value) {
    nMax = value;
    if (nPosition > value)
        SetPosition(value);
}

void CUISlider::SetPosition(int value) {
    nPosition = value <= nMin ? nMin : value >= nMax ? nMax : value;
    ReportChange();
}

// A step is cut short at the limit, so steps need not retrace themselves: with a maximum of 100,
// 95 forward by 20 gives 100, and back by 20 gives 80.
void CUISlider::StepPosition(int step, bool forward) {
    // A step from a file may be of any size: the sum is taken in 64 bits.
    if (forward)
        nPosition = ClampToInt(std::min<int64_t>(static_cast<int64_t>(nPosition) + step, nMax));
    else
        nPosition = ClampToInt(std::max<int64_t>(static_cast<int64_t>(nPosition) - step, nMin));
}

void CUISlider::ReportChange() {
    if (nPosition == nLastReported)
        return;
    // Recorded before the parent is told, so that setting the same position again in response is
    // not reported twice.
    nLastReported = nPosition;
    Notify(UI_NOTIFY_POSITION_CHANGED, nPosition);
}

int CUISlider::ElevatorOffset() {
    const float start = bVertical ? oScreenRect.y1 : oScreenRect.x1;
    const float end = bVertical ? oScreenRect.y2 : oScreenRect.x2;
    // An empty range would divide by zero below.
    if (nMin == nMax)
        return SaturatedInt(start);
    const auto range = static_cast<float>(static_cast<int64_t>(nMax) - nMin);
    // The elevator travels the track less its own length: on a track from 100 to 300 with an
    // elevator of 20 and a range of 0 to 10, position 5 lies at 100 + 180 * 5 / 10 = 190.
    return SaturatedInt(start + (end - start - static_cast<float>(nElevatorWidth)) *
                                    static_cast<float>(nPosition) / range);
}

void CUISlider::SetPositionFromPoint(const CVec2* point) {
    if (point == nullptr)
        return;
    const auto along = static_cast<float>(SaturatedInt(bVertical ? point->y : point->x));
    const float start = bVertical ? oScreenRect.y1 : oScreenRect.x1;
    const float end = bVertical ? oScreenRect.y2 : oScreenRect.x2;
    const auto half = static_cast<float>(nElevatorWidth / 2);
    // Within half an elevator of an end the limit itself is taken, off the grid or not: with step
    // 3 and maximum 10 the grid stops at 9, yet the track's end still gives 10.
    if (end - half <= along) {
        nPosition = nMax;
    } else if (along <= start + half) {
        nPosition = nMin;
    } else {
        // Without a step or a range there is no grid: the position is 0,
        // then clamped like any other.
        int64_t snapped = 0;
        if (nStep != 0 && nMax != nMin) {
            const auto range = static_cast<float>(static_cast<int64_t>(nMax) - nMin);
            const float stepLength =
                (end - start - static_cast<float>(nElevatorWidth)) / (range / static_cast<float>(nStep));
            // The length is zero when the elevator fills the track, and dividing by it would give
            // no usable step count.
            if (stepLength != 0 && std::isfinite(stepLength)) {
                // On a track from 100 to 300 with an elevator of 20, range 0 to 10 and step 1, a
                // step is 18 pixels long. A point at 195 gives (85 + 9) / 18 = 5.2, so 5 steps.
                const int steps = SaturatedInt(
                    std::trunc(((along - start - half) + stepLength * STEP_ROUNDING) / stepLength));
                snapped = static_cast<int64_t>(steps) * nStep;
            }
        }
        snapped = std::min<int64_t>(snapped, nMax);
        snapped = std::max<int64_t>(snapped, nMin);
        nPosition = static_cast<int>(snapped);
    }
    ReportChange();
}

bool CUISlider::OnMouseMove(const CVec2* point, int buttons) {
    const bool hovered = CSimpleWindow::OnMouseMove(point, buttons);
    if (buttons == 0)
        return hovered;
    if ((buttons & LEFT_BUTTON) != 0)
        SetPositionFromPoint(point);
    return true;
}

bool CUISlider::OnButtonDown(const CVec2* point, int buttons) {
    const bool hovered = CSimpleWindow::OnMouseMove(point, buttons);
    // Unlike a drag, a press outside the window is not taken.
    if (buttons == 0 || !hovered)
        return hovered;
    if ((buttons & LEFT_BUTTON) != 0)
        SetPositionFromPoint(point);
    return true;
}

bool CUISlider::OnButtonUp(const CVec2* /*point*/, int /*buttons*/) { return true; }

bool CUISlider::OnKey(int /*character*/, int key, bool down, int /*flags*/) {
    if (!IsVisible() || !down)
        return false;
    switch (key) {
        case KEY_RIGHT:
        case KEY_DOWN:
            StepPosition(nKeyStep, true);
            break;
        case KEY_LEFT:
        case KEY_UP:
            StepPosition(nKeyStep, false);
            break;
        default:
            return false;
    }
    // At a limit the key still counts as taken, but an unchanged position sends no message.
    ReportChange();
    return true;
}

int CUISlider::ProcessMessage(SUIMessage* message) {
    if (message == nullptr ||
        (message->code != UI_SLIDER_STEP_BACK && message->code != UI_SLIDER_STEP_FORWARD))
        return CSimpleWindow::ProcessMessage(message);
    StepPosition(nKeyStep, message->code == UI_SLIDER_STEP_FORWARD);
    ReportChange();
    return 1;
}

void CUISlider::Visit(IUIVisitor* visitor) {
    CSimpleWindow::Visit(visitor);
    // A hidden slider shows no elevator either, as it shows no track.
    if (nVisibleFlag == VISIBLE_HIDDEN || visitor == nullptr || !(nMin < nMax))
        return;
    const auto offset = static_cast<float>(ElevatorOffset());
    CTRect<float> rect = oScreenRect;
    float& leading = bVertical ? rect.y1 : rect.x1;
    float& trailing = bVertical ? rect.y2 : rect.x2;
    leading = offset;
    trailing = offset + static_cast<float>(nElevatorWidth);
    const SDrawRect elevator = {rect.x1,
                                rect.y1,
                                rect.x2,
                                rect.y2,
                                oElevatorMaps.x1,
                                oElevatorMaps.y1,
                                oElevatorMaps.x2,
                                oElevatorMaps.y2,
                                ELEVATOR_COLOR,
                                ELEVATOR_SPECULAR,
                                0.0f};
    visitor->DrawRects(pElevatorTexture, UI_VISITOR_QUADS, &elevator, 1);
}
