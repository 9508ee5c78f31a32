#pragma once
// A track with a movable elevator that holds a whole-number position between
// a minimum and a maximum. It moves by dragging, by the arrow keys and by two
// step messages, and tells its parent every change of position.

#include <cstdint>

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_SLIDER = 0x10001108;

// To the parent when the position changed: {code, element identifier, new
// position}. The scroll bar reports its own position with the same code.
constexpr int32_t UI_NOTIFY_POSITION_CHANGED = 0x20010001;
// Messages that move the slider by its key step.
constexpr int32_t UI_SLIDER_STEP_BACK = 20000;
constexpr int32_t UI_SLIDER_STEP_FORWARD = 20001;

class __attribute__((visibility("default"))) IUISlider : public IUIElement {
public:
    // A position below the new minimum moves up to it.
    virtual void SetMin(int value) = 0;
    // A position above the new maximum moves down to it.
    virtual void SetMax(int value) = 0;
    // The grid a drag snaps to.
    virtual void SetStep(int value) = 0;
    // Clamped to the minimum and the maximum; the parent hears of a change.
    virtual void SetPosition(int value) = 0;
    virtual int GetPosition() = 0;

protected:
    ~IUISlider() = default;
};
