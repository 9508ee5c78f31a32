#pragma once
// A long text wrapped inside margins and scrolled by its scroll bar.

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_SCROLL_TEXT_BOX = 0x1000110D;

class __attribute__((visibility("default"))) IUIScrollTextBox : public IUIContainer {
public:
    // Appends to the current state's text; a reader at the bottom stays at
    // the new bottom, any other sees the top.
    virtual void AppendText(const wchar_t* text) = 0;

protected:
    ~IUIScrollTextBox() = default;
};
