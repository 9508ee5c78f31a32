// The combo box's items: choosing, the face's text, the layout below the
// face and the clicks that open, choose and close.

#include "ui/controls/UIComboBox.h"

#include <string>

#include "ui/IUIComboBox.h"
#include "ui/window/SaturatedInt.h"

namespace {

// Borders included.
bool IsInRect(const CTRect<float>& rect, const CVec2& point) {
    return point.x >= rect.x1 && point.x <= rect.x2 && point.y >= rect.y1 && point.y <= rect.y2;
}

float ItemHeight(IUIElement* item) {
    CVec2 size = {};
    item->GetPlacement(nullptr, &size, nullptr);
    return size.y;
}

}  // namespace

void CUIComboBox::AddItem(IUIElement* item) {
    if (item == nullptr)
        return;
    if (oItems.All().empty()) {
        nSelectedItem = 0;
        ShowItemText(item);
    }
    oItems.Add(item);
    AddChild(item);
}

void CUIComboBox::SelectItem(int index) {
    nSelectedItem = index;
    if (IUIElement* item = GetItem(index))
        ShowItemText(item);
}

IUIElement* CUIComboBox::GetItem(int index) {
    const auto& items = oItems.All();
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)].Get()
                                                                   : nullptr;
}

void CUIComboBox::ClearItems() {
    // Let go once the box is in order: an item whose last owner goes is
    // emptied and may call back into the box.
    const std::vector<COwnerPtr<IUIElement>> cleared = oItems.TakeAll();
    RemoveAllChildren();
    nSelectedItem = NO_ITEM;
    SetStateText(0, L"");
}

void CUIComboBox::ShowItemText(IUIElement* item) {
    // Copied first: windows read with the same text key share one text
    // object, which the face's would overwrite while reading it.
    const wchar_t* text = item->GetStateText(0);
    const std::wstring copied = text != nullptr ? text : L"";
    SetStateText(0, copied.c_str());
}

std::vector<CRefPtr<IUIElement>> CUIComboBox::ItemsNow() const {
    return {oItems.All().begin(), oItems.All().end()};
}

int64_t CUIComboBox::ItemSpan(IUIElement* item) const {
    return 2 * static_cast<int64_t>(nVSubSpace) + SaturatedInt(ItemHeight(item));
}

void CUIComboBox::Reposition(const CTRect<float>* parent) {
    int64_t top = SaturatedInt(static_cast<double>(oScreenRect.y2) - oScreenRect.y1);
    for (const auto& item : ItemsNow()) {
        const CVec2 position = {static_cast<float>(nItemLeftSpace), static_cast<float>(top + nVSubSpace)};
        item->SetPlacement(&position, nullptr);
        item->ShowWindow(VISIBLE_HIDDEN);
        top += ItemSpan(item);
    }
    CMultipleWindow::Reposition(parent);
}

void CUIComboBox::Open(bool show) {
    bOpen = show;
    float height = 0;
    for (const auto& item : ItemsNow()) {
        item->ShowWindow(show ? VISIBLE_SHOWN : VISIBLE_HIDDEN);
        height += ItemHeight(item);
    }
    if (show) {
        oClosedRect = oScreenRect;
        // The items' heights alone, without the face and the gaps: the
        // list's rectangle ends above its last items.
        oScreenRect.y2 = oScreenRect.y1 + height;
    } else {
        oScreenRect = oClosedRect;
    }
}

bool CUIComboBox::OnButtonDown(const CVec2* point, int buttons) {
    const bool taken = CMultipleWindow::OnButtonDown(point, buttons);
    if (!bOpen) {
        if (taken)
            Open(true);
        return taken;
    }
    if (!taken) {
        Open(false);
        return false;
    }
    if (point == nullptr)
        return taken;
    if (IsInRect(oClosedRect, *point)) {
        Open(false);
        return taken;
    }
    const double offset = static_cast<double>(point->y) - oScreenRect.y1;
    int64_t top = SaturatedInt(static_cast<double>(oClosedRect.y2) - oClosedRect.y1);
    if (offset < static_cast<double>(top))
        return taken;
    const auto items = ItemsNow();
    for (size_t k = 0; k < items.size(); ++k) {
        const int64_t bottom = top + ItemSpan(items[k]);
        if (offset >= static_cast<double>(top) && offset < static_cast<double>(bottom)) {
            ShowItemText(items[k]);
            nSelectedItem = static_cast<int>(k);
            // The parent may let the box go when told: nothing of the box
            // is touched after this.
            Notify(UI_NOTIFY_COMBO_BOX_CHOSEN, static_cast<int32_t>(k));
            return taken;
        }
        top = bottom;
    }
    return taken;
}
