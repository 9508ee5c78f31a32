#pragma once
// The console's bridge: the element's slots, then the two of the console.

#include "ui/IUIConsole.h"
#include "ui/bridges/UIBridge.h"
#include "ui/console/UIConsole.h"

class CUIConsoleBridge : public CTUIBridge<IUIConsole, CUIConsole> {
public:
    bool IsSliding() override { return IsAnimating(); }
    void AddListener(IRefCount* listener) override { AddCommandHandler(listener); }
};
