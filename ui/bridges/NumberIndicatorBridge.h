#pragma once
// The number indicator's bridge: the element's slots, then the indicator's three.

#include "ui/IUINumberIndicator.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/indicators/UINumberIndicator.h"

class CUINumberIndicatorBridge : public CTUIBridge<IUINumberIndicator, CUINumberIndicator> {
public:
    void SetValue(float value) override { CUINumberIndicator::SetValue(value); }
    void ClearColors() override { CUINumberIndicator::ClearColors(); }
    void AddColor(float value, DWORD colour) override { CUINumberIndicator::AddColor(value, colour); }
};
