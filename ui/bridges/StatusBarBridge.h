/*
 * Forwards status bar changes made through IUIStatusBar to the CUIStatusBar part, without checking
 * or storing ids, values or the mask.
 */
#pragma once
// The status bar's bridge: the container's slots, then the bar's four.

#include "ui/IUIStatusBar.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/indicators/UIStatusBar.h"

class CUIStatusBarBridge : public CTUIContainerBridge<IUIStatusBar, CUIStatusBar> {
public:
    void SetChildText(int id, const wchar_t* text) override { CUIStatusBar::SetChildText(id, text); }
    void SetChildValue(int id, uint32_t value) override { CUIStatusBar::SetChildValue(id, value); }
    // Number and text always go on together; whatever propType means for them is settled in
    // CUIStatusBar.
    void SetUnitProperty(int propType, int propValue, const wchar_t* text) override {
        CUIStatusBar::SetUnitProperty(propType, propValue, text);
    }
    void SetButtonsMask(unsigned mask) override { CUIStatusBar::SetButtonsMask(mask); }
};
