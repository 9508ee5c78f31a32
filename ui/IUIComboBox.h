#pragma once
// A drop-down chooser: a container that shows the chosen item's text on its
// face and, opened by a click, lists its items below the face. A click on
// an item chooses it and tells the parent.

#include <cstdint>

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_COMBO_BOX = 0x10001117;

// To the parent when an item was chosen by mouse; the parameter is the
// chosen item's index.
constexpr int32_t UI_NOTIFY_COMBO_BOX_CHOSEN = 0x20010003;

class __attribute__((visibility("default"))) IUIComboBox : public IUIContainer {
public:
    // Owns the item and adds it as a child; the first item on an empty list
    // is selected and its text shown on the face.
    virtual void AddItem(IUIElement* item) = 0;
    // -1 when none is selected.
    virtual int GetSelectedItem() = 0;
    // Any index is taken; the face shows the item's text when there is one.
    // The parent is not told.
    virtual void SelectItem(int index) = 0;
    virtual int GetItemCount() = 0;
    // Null out of range; the box keeps its reference.
    virtual IUIElement* GetItem(int index) = 0;
    // Removes every item and every child, selects none and empties the
    // face's text: the next AddItem is the first again.
    virtual void ClearItems() = 0;

protected:
    ~IUIComboBox() = default;
};
