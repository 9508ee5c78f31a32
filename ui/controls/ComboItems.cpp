/*
 * Holds the owned items and sees that marks come off before items leave: assignment and TakeAll
 * both pass through Unmark, which needs pHolder and clears it last.
 */
#include "ui/controls/ComboItems.h"

#include <utility>

#include "ui/IUIElement.h"
#include "ui/window/SimpleWindow.h"

namespace {

CSimpleWindow* AsWindow(IUIElement* item) { return dynamic_cast<CSimpleWindow*>(item); }

}  // namespace

CComboItems& CComboItems::operator=(CComboItems&& other) noexcept {
    if (this != &other) {
        // Kept until the block ends, so the old items are released only after the new ones are in
        // place.
        const std::vector<COwnerPtr<IUIElement>> dropped = TakeAll();
        vItems = other.TakeAll();
    }
    return *this;
}

CComboItems::~CComboItems() { Unmark(); }

void CComboItems::Add(IUIElement* item) { vItems.emplace_back(item); }

void CComboItems::AddMarked(IUIElement* item, IUIElement* holder) {
    vItems.emplace_back(item);
    pHolder = holder;
    // An item that is no CSimpleWindow is listed all the same, just without a mark.
    if (CSimpleWindow* window = AsWindow(item))
        window->SetItemHolder(holder);
}

std::vector<COwnerPtr<IUIElement>> CComboItems::TakeAll() {
    Unmark();
    return std::exchange(vItems, {});
}

void CComboItems::Unmark() {
    if (pHolder == nullptr)
        return;
    for (const auto& item : vItems) {
        CSimpleWindow* window = AsWindow(item);
        if (window != nullptr && window->GetItemHolder() == pHolder)
            window->SetItemHolder(nullptr);
    }
    pHolder = nullptr;
}
