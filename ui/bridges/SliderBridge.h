/*
 * Gives a CUISlider the IUISlider interface on top of CTUIBridge, not the container bridge, so no
 * child operations are forwarded here.
 */
#pragma once
// The slider's bridge: the element's slots, then the slider's five.

#include "ui/IUISlider.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/UISlider.h"

class CUISliderBridge : public CTUIBridge<IUISlider, CUISlider> {
public:
    void SetMin(int value) override { CUISlider::SetMin(value); }
    void SetMax(int value) override { CUISlider::SetMax(value); }
    void SetStep(int value) override { CUISlider::SetStep(value); }
    void SetPosition(int value) override { CUISlider::SetPosition(value); }
    // Asked of the slider part at each call; the bridge keeps no copy.
    int GetPosition() override { return CUISlider::GetPosition(); }
};
