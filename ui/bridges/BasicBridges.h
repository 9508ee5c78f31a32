#pragma once
// The bridges of the plain controls: the static copies itself, the button
// does not.

#include "ui/IUIButton.h"
#include "ui/IUIStatic.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStatic.h"

class CUIStaticBridge : public CTUIBridge<IUIStatic, CUIStatic> {
public:
    // A new static (count 0) holding a copy of this window.
    IUIElement* Duplicate() override {
        auto* copy = new CUIStaticBridge;
        CopyWindow(copy);
        return copy;
    }
};

class CUIButtonBridge : public CTUIBridge<IUIButton, CUIButton> {};
