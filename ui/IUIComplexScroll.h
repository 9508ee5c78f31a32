#pragma once
// Windows of any kind stacked one below the other in a panel that scrolls.

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_COMPLEX_SCROLL = 0x1000111C;

class __attribute__((visibility("default"))) IUIComplexScroll : public IUIContainer {
public:
    // Stacks the window below those added before; with `fitText` it takes
    // the panel's width and its text's height. Answers the height the
    // stack now takes, the next window's top.
    virtual int AddItem(IUIElement* item, bool fitText) = 0;
    // The stack starts again at the top; the panel keeps its size until the
    // next window comes.
    virtual void ClearItems() = 0;

protected:
    ~IUIComplexScroll() = default;
};
