#pragma once
// The screen's bridge: the container's slots, then the screen's six.

#include "ui/IUIScreen.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/UIScreen.h"

// W is the screen or a class derived from it.
template <class W>
class CTUIScreenBridge : public CTUIContainerBridge<IUIScreen, W> {
public:
    bool IsEmpty() override { return W::IsEmpty(); }
    int Load(const char* name, bool byName) override { return W::Load(name, byName); }
    int SendUIMessage(const int* codeAndParam) override { return W::SendUIMessage(codeAndParam); }
    bool GetUIMessage(int* codeAndParam) override { return W::GetUIMessage(codeAndParam); }
    void ClearAcknowledgments() override { W::ClearAcknowledgments(); }
    int MessageBoxOk(const wchar_t* text, int kind) override { return W::MessageBoxOk(text, kind); }
};

class CUIScreenBridge : public CTUIScreenBridge<CUIScreen> {};
