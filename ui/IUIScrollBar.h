#pragma once
// A slider between a step-back and a step-forward button, laid out along the
// slider's axis. Holding a button steps the slider; every step and every
// move of the slider is reported to the parent with the scroll bar's own
// element identifier and UI_NOTIFY_POSITION_CHANGED.

#include "ui/IUIContainer.h"
#include "ui/IUISlider.h"

constexpr int CLASS_ID_UI_SCROLL_BAR = 0x10001109;

class __attribute__((visibility("default"))) IUIScrollBar : public IUIContainer {
public:
    // The four slider operations act on the scroll bar's slider.
    virtual void SetMin(int value) = 0;
    virtual void SetMax(int value) = 0;
    virtual void SetStep(int value) = 0;
    // The change per button step.
    virtual void SetButtonStep(int value) = 0;
    virtual void SetPosition(int value) = 0;
    // 0 without a slider.
    virtual int GetPosition() = 0;

protected:
    ~IUIScrollBar() = default;
};
