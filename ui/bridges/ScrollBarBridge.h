/*
 * Lets callers that hold only an IUIScrollBar set a scroll bar's limits, steps and position; the
 * class stores nothing itself and passes each value on unchanged.
 */
#pragma once
// The scroll bar's bridge: the container's slots, then the scroll bar's six.

#include "ui/IUIScrollBar.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/UIScrollBar.h"

class CUIScrollBarBridge : public CTUIContainerBridge<IUIScrollBar, CUIScrollBar> {
public:
    // The class name in the call matters: a bare SetMin would call this override again without
    // end.
    void SetMin(int value) override { CUIScrollBar::SetMin(value); }
    void SetMax(int value) override { CUIScrollBar::SetMax(value); }
    void SetStep(int value) override { CUIScrollBar::SetStep(value); }
    void SetButtonStep(int value) override { CUIScrollBar::SetButtonStep(value); }
    void SetPosition(int value) override { CUIScrollBar::SetPosition(value); }
    int GetPosition() override { return CUIScrollBar::GetPosition(); }
};
