#pragma once
// The video button's bridge: the element's slots, then the two that reach
// the button's player.

#include "ui/IUIVideoButton.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/timed/UIVideoButton.h"

class CUIVideoButtonBridge : public CTUIBridge<IUIVideoButton, CUIVideoButton> {
public:
    int CallVideoPlayer11(int value) override { return CUIVideoButton::CallVideoPlayer11(value); }
    int CallVideoPlayer12(int value) override { return CUIVideoButton::CallVideoPlayer12(value); }
};
