#pragma once
// The complex scroll's bridge: the container's slots, then the stack's two.

#include "ui/IUIComplexScroll.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/scroll/UIComplexScroll.h"

class CUIComplexScrollBridge : public CTUIContainerBridge<IUIComplexScroll, CUIComplexScroll> {
public:
    int AddItem(IUIElement* item, bool fitText) override { return CUIComplexScroll::AddItem(item, fitText); }
    void ClearItems() override { CUIComplexScroll::ClearItems(); }
};
