// The bars as the caller sees them: their headers and items, the open
// flags and the selection, and the content's measures the other parts
// share.

#include "ui/controls/shortcut/UIShortcutBar.h"

namespace {

constexpr float SHORTCUT_MOUSE_WHEEL_MUL = 22.5f;

}  // namespace

CUIShortcutBar::CUIShortcutBar() { fMouseWheelMul = SHORTCUT_MOUSE_WHEEL_MUL; }

void CUIShortcutBar::GetSelection(int* bar, int* item) const {
    if (bar != nullptr)
        *bar = nSelectedBar;
    if (item != nullptr)
        *item = nSelectedItem;
}

void CUIShortcutBar::SetSelection(int bar, int item) {
    if (bar != NONE)
        nSelectedBar = bar;
    if (item != NONE)
        nSelectedItem = item;
}

bool CUIShortcutBar::IsBarOpen(int bar) const { return IsBar(bar) && vBars[static_cast<size_t>(bar)].bOpen; }

IUIElement* CUIShortcutBar::GetBar(int bar) const {
    return IsBar(bar) ? vBars[static_cast<size_t>(bar)].pHeader.Get() : nullptr;
}

int CUIShortcutBar::GetNumItems(int bar) const {
    return IsBar(bar) ? static_cast<int>(vBars[static_cast<size_t>(bar)].vItems.size()) : 0;
}

IUIElement* CUIShortcutBar::GetItem(int bar, int item) const {
    if (item < 0 || item >= GetNumItems(bar))
        return nullptr;
    return vBars[static_cast<size_t>(bar)].vItems[static_cast<size_t>(item)];
}

void CUIShortcutBar::RemoveAllBars() {
    // Kept until the children are gone: nothing is freed while listed.
    std::vector<SBar> removed;
    removed.swap(vBars);
    RemoveAllChildren();
    if (pScrollBar)
        AddChild(pScrollBar);
    nSelectedBar = NONE;
    nSelectedItem = NONE;
}

double CUIShortcutBar::ItemHeight(IUIElement* item) const {
    CVec2 size = {};
    if (item != nullptr)
        item->GetPlacement(nullptr, &size, nullptr);
    return size.y;
}

double CUIShortcutBar::ContentHeight() const {
    return static_cast<double>(oScreenRect.y2) - oScreenRect.y1 - nTopSpace - nBottomSpace;
}

int CUIShortcutBar::ScrollPosition() const { return pScrollBar ? pScrollBar->GetPosition() : 0; }
