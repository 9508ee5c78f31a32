/*
 * Forwards the interface's cursor, selection and length calls to the edit box implementation,
 * keeping no state of its own.
 */
#pragma once
// The edit box's bridge: the element's slots, then the box's five.

#include "ui/IUIEditBox.h"
#include "ui/bridges/UIBridge.h"
#include "ui/controls/UIEditBox.h"

class CUIEditBoxBridge : public CTUIBridge<IUIEditBox, CUIEditBox> {
public:
    // The class name is needed: a bare SetCursor would call this override again without end.
    void SetCursor(int position) override { CUIEditBox::SetCursor(position); }
    int GetCursor() override { return CUIEditBox::GetCursor(); }
    void SetSelection(int begin, int end) override { CUIEditBox::SetSelection(begin, end); }
    void GetSelection(int* begin, int* end) override { CUIEditBox::GetSelection(begin, end); }
    void SetMaxLength(int length) override { CUIEditBox::SetMaxLength(length); }
};
