#pragma once
// The panel of the selected unit: a container whose children, named by
// element identifier in its screen file, show the unit's texts and values,
// one child for each value of two unit properties, and a row of up to 32
// buttons chosen by a bit mask. Every operation finds its child among all
// the bar's descendants; one that finds none does nothing.

#include <cstdint>

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_STATUS_BAR = 0x10001106;

class __attribute__((visibility("default"))) IUIStatusBar : public IUIContainer {
public:
    // The text of the child's current state.
    virtual void SetChildText(int id, const wchar_t* text) = 0;
    // The 32 bits go to a number indicator as a float's bits, to a slider as
    // its minimum and to an edit box as its cursor; other windows take no
    // value and get nothing.
    virtual void SetChildValue(int id, uint32_t value) = 0;
    // Shows the child that stands for the value of the property (0 or 1;
    // -1 for no value shows none) and hides the one shown before; a text
    // becomes the tooltip of the shown child's first state. A value out of
    // range writes an error line to the console's feedback channel and
    // changes nothing; another property type changes nothing either.
    virtual void SetUnitProperty(int propType, int propValue, const wchar_t* text) = 0;
    // Shows the buttons of the set bits, packed left to right, and hides the
    // others; the mask already shown changes nothing.
    virtual void SetButtonsMask(unsigned mask) = 0;

protected:
    ~IUIStatusBar() = default;
};
