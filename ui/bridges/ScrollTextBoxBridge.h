#pragma once
// The scroll text box's bridge: the container's slots, then AppendText.

#include "ui/IUIScrollTextBox.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/scroll/UIScrollTextBox.h"

class CUIScrollTextBoxBridge : public CTUIContainerBridge<IUIScrollTextBox, CUIScrollTextBox> {
public:
    void AppendText(const wchar_t* text) override { CUIScrollTextBox::AppendText(text); }
};
