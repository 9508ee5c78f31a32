#pragma once
// The combo box's items, owned in display order. An item need not be one of
// the box's children, so it may have no parent to lead back up to the box:
// the box marks each item a saved game gives it with itself (the window's
// item holder), and the depth check of a saved game climbs through that
// mark. The mark owns nothing (the box owns the item already, and a link
// back that owned would keep both alive for ever), so the list takes its
// marks off whenever it lets items go: when they are taken out, when the
// list is assigned anew (a box emptied by its last owner) and when it is
// destroyed. No mark outlives the box's hold on its item.

#include <cstddef>
#include <vector>

#include "base/RefCount.h"

class IUIElement;

class CComboItems {
public:
    CComboItems() = default;
    CComboItems(const CComboItems&) = delete;
    CComboItems& operator=(const CComboItems&) = delete;
    // The other list's items come over without their marks.
    CComboItems& operator=(CComboItems&& other) noexcept;
    ~CComboItems();

    const std::vector<COwnerPtr<IUIElement>>& All() const { return vItems; }
    void Add(IUIElement* item);
    // Adds `item` marked as listed by `holder`, the box.
    void AddMarked(IUIElement* item, IUIElement* holder);
    // Every item, unmarked, leaving the list empty. The caller lets them go
    // once the box is in order again: an item whose last owner goes is
    // emptied and may call back into the box.
    std::vector<COwnerPtr<IUIElement>> TakeAll();

private:
    // Takes this list's marks off its items; another box's mark stays.
    void Unmark();

    std::vector<COwnerPtr<IUIElement>> vItems;
    // The box the list's marks name, once it has marked any.
    IUIElement* pHolder = nullptr;
};
