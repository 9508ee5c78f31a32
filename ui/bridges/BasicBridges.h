#pragma once
// The bridges of the basic controls: the static and the dialog copy
// themselves (the dialog with a copy of each child that copies itself), the
// button does not.

#include "ui/IUIButton.h"
#include "ui/IUIDialog.h"
#include "ui/IUIStatic.h"
#include "ui/bridges/UIBridge.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIDialog.h"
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

class CUIDialogBridge : public CTUIContainerBridge<IUIDialog, CUIDialog> {
public:
    IUIElement* Duplicate() override {
        auto* copy = new CUIDialogBridge;
        CopyWindow(copy);
        return copy;
    }
};
