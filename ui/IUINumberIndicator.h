#pragma once
// A bar over a window that fills the value's fraction of the window's width
// and takes its colour from a table of thresholds, blended between the two
// around the value: green for full health down to red, say.

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_NUMBER_INDICATOR = 0x10001111;

class __attribute__((visibility("default"))) IUINumberIndicator : public IUIElement {
public:
    // Kept between the first and the last threshold; kept as given while
    // there is none.
    virtual void SetValue(float value) = 0;
    virtual void ClearColors() = 0;
    // Placed after every threshold of a value not above it, so the table
    // stays in order and an equal value comes last.
    virtual void AddColor(float value, DWORD colour) = 0;

protected:
    ~IUINumberIndicator() = default;
};
