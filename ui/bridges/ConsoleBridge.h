#pragma once
// The console's bridge: the element's slots, then the two of the console.

#include "ui/IUIConsole.h"
#include "ui/bridges/UIBridge.h"
#include "ui/console/UIConsole.h"

// W is the console or a class derived from it.
template <class W>
class CTUIConsoleBridge : public CTUIBridge<IUIConsole, W> {
public:
    bool IsSliding() override { return W::IsSliding(); }
    void AddListener(IRefCount* listener) override { W::AddListener(listener); }
};

class CUIConsoleBridge : public CTUIConsoleBridge<CUIConsole> {};
