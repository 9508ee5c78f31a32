/*
 * Joins two buttons and a slider into one control that answers to its parent as a whole. A press
 * arrives as a message and steps the slider at once; while the button keeps its pushed look,
 * Update repeats the step, timed by nLastRepeatTime, which the press sets and the repeats advance.
 * A change the slider announces itself goes through ProcessMessage, which passes the position on
 * in the bar's own name.
 */
#include "ui/controls/UIScrollBar.h"

#include "ui/controls/UISlider.h"
#include "ui/window/InterfaceSound.h"
#include "ui/window/RealTime.h"

namespace {

constexpr const char* STEP_SOUND = "int_scroller";

}  // namespace

void CUIScrollBar::SetMin(int value) {
    if (pSlider)
        pSlider->SetMin(value);
}

void CUIScrollBar::SetMax(int value) {
    if (pSlider)
        pSlider->SetMax(value);
}

void CUIScrollBar::SetStep(int value) {
    if (pSlider)
        pSlider->SetStep(value);
}

void CUIScrollBar::SetPosition(int value) {
    if (pSlider)
        pSlider->SetPosition(value);
}

int CUIScrollBar::GetPosition() { return pSlider ? pSlider->GetPosition() : 0; }

int CUIScrollBar::GetMax() {
    const auto* slider = dynamic_cast<CUISlider*>(pSlider.Get());
    return slider != nullptr ? slider->GetMax() : 0;
}

// Casts afresh on each call and turns a partial set into an empty one, so a single test of the
// result covers the three pointers.
CUIScrollBar::SParts CUIScrollBar::Parts() {
    SParts parts = {dynamic_cast<CSimpleWindow*>(pBackButton.Get()),
                    dynamic_cast<CSimpleWindow*>(pForwardButton.Get()),
                    dynamic_cast<CUISlider*>(pSlider.Get())};
    return parts ? parts : SParts();
}

void CUIScrollBar::Report(const SParts& parts) {
    Notify(UI_NOTIFY_POSITION_CHANGED, parts.slider->GetPosition());
}

void CUIScrollBar::StepSlider(const SParts& parts, bool forward) {
    parts.slider->StepPosition(nButtonStep, forward);
    Report(parts);
}

int CUIScrollBar::ProcessMessage(SUIMessage* message) {
    if (message == nullptr)
        return CMultipleWindow::ProcessMessage(message);
    if (message->code == UI_NOTIFY_POSITION_CHANGED) {
        if (const SParts parts = Parts())
            Report(parts);
        return 1;
    }
    if (message->code != UI_NOTIFY_PUSHED)
        return CMultipleWindow::ProcessMessage(message);
    const int32_t pressed = message->param1;
    const SParts parts = Parts();
    if (parts && (pressed == BACK_BUTTON_ID || pressed == FORWARD_BUTTON_ID)) {
        // Starts the wait for the first repeat. Update subtracts this from the time it is given,
        // so both must come from the same clock.
        nLastRepeatTime = RealTime();
        StepSlider(parts, pressed == FORWARD_BUTTON_ID);
        PlayInterfaceSound(STEP_SOUND);
    }
    return 1;
}

bool CUIScrollBar::Update(const unsigned* time) {
    const SParts parts = Parts();
    if (time == nullptr || !parts)
        return false;
    for (const bool forward : {false, true}) {
        if (!IsHeld(forward ? parts.forward : parts.back))
            continue;
        // Unsigned, so that the clock's wrap leaves the interval right.
        if (*time - nLastRepeatTime <= REPEAT_INTERVAL)
            return true;
        // Moves on by one interval, not to the present, so lateness carries over: after a press at
        // 1000, a frame at 1070 steps and leaves 1050, and the next step is due after 1100. One
        // call makes at most one step.
        nLastRepeatTime += REPEAT_INTERVAL;
        StepSlider(parts, forward);
        return true;
    }
    return false;
}

bool CUIScrollBar::IsHeld(CSimpleWindow* button) { return button->GetAppearance() == UI_APPEARANCE_PUSHED; }

void CUIScrollBar::Reposition(const CTRect<float>* parent) {
    if (parent == nullptr)
        return;
    // Must come first, since the children are laid out inside oScreenRect.
    CSimpleWindow::Reposition(parent);
    const SParts parts = Parts();
    if (!parts)
        return;
    CVec2 back = {};
    CVec2 forward = {};
    parts.back->GetPlacement(nullptr, &back, nullptr);
    parts.forward->GetPlacement(nullptr, &forward, nullptr);
    const auto [x1, y1, x2, y2] = oScreenRect;
    const float width = x2 - x1;
    const float height = y2 - y1;
    // The buttons keep their own length along the axis and the slider takes the rest. A vertical
    // bar from y 50 to 250 with buttons 16 high puts the slider at 66 to 234, local y 16, height
    // 168.
    if (parts.slider->IsVertical()) {
        PlaceChild(parts.back, {x1, y1, x2, y1 + back.y}, {0, 0}, {width, back.y});
        PlaceChild(parts.forward, {x1, y2 - forward.y, x2, y2}, {0, height - forward.y}, {width, forward.y});
        PlaceChild(parts.slider, {x1, y1 + back.y, x2, y2 - forward.y}, {0, back.y},
                   {width, height - back.y - forward.y});
    } else {
        PlaceChild(parts.back, {x1, y1, x1 + back.x, y2}, {0, 0}, {back.x, height});
        PlaceChild(parts.forward, {x2 - forward.x, y1, x2, y2}, {width - forward.x, 0}, {forward.x, height});
        PlaceChild(parts.slider, {x1 + back.x, y1, x2 - forward.x, y2}, {back.x, 0},
                   {width - back.x - forward.x, height});
    }
}

void CUIScrollBar::PlaceChild(CSimpleWindow* child, const CTRect<float>& rect, const CVec2& position,
                              const CVec2& size) {
    child->SetPlacement(&position, &size);
    child->SetScreenRect(rect);
    child->FitSubRectsToWindow();
}
