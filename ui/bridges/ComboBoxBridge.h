#pragma once
// The combo box's bridge: the container's slots, then the box's six.

#include "ui/IUIComboBox.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/UIComboBox.h"

// W is the combo box or a class derived from it.
template <class W>
class CTUIComboBoxBridge : public CTUIContainerBridge<IUIComboBox, W> {
public:
    void AddItem(IUIElement* item) override { W::AddItem(item); }
    int GetSelectedItem() override { return W::GetSelectedItem(); }
    void SelectItem(int index) override { W::SelectItem(index); }
    int GetItemCount() override { return W::GetItemCount(); }
    IUIElement* GetItem(int index) override { return W::GetItem(index); }
    void ClearItems() override { W::ClearItems(); }
};

class CUIComboBoxBridge : public CTUIComboBoxBridge<CUIComboBox> {};
