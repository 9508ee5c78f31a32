// What the bar does with the mouse and its scroll bar's reports: a click on
// a header opens or closes its bar, a click on an active item selects it,
// the wheel scrolls, and the scroll bar's moves place the windows anew.

#include "ui/IUISlider.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/controls/shortcut/UIShortcutBar.h"

namespace {

// A header's look while its bar is selected.
constexpr int HEADER_HIGHLIGHTED = UI_APPEARANCE_HIGHLIGHTED;

}  // namespace

bool CUIShortcutBar::IsOverScrollBar(const CVec2* point) const {
    return pScrollBar && pScrollBar->IsInside(point);
}

bool CUIShortcutBar::IsOutsideContent(const CVec2& point) const {
    const double x = static_cast<double>(point.x) - oScreenRect.x1 - nLeftSpace;
    const double y = static_cast<double>(point.y) - oScreenRect.y1 - nTopSpace;
    const double right = static_cast<double>(oScreenRect.x2) - oScreenRect.x1 - nRightSpace - nSBWidth;
    return x < 0 || x > right || y < 0 || y > ContentHeight();
}

bool CUIShortcutBar::OnButtonDown(const CVec2* point, int buttons) {
    if (point == nullptr || IsOverScrollBar(point))
        return CMultipleWindow::OnButtonDown(point, buttons);
    // The margins take the click, so that nothing under them is pressed.
    if (IsOutsideContent(*point))
        return true;
    const bool handled = CMultipleWindow::OnButtonDown(point, buttons);
    if (!handled)
        return false;
    const double y = static_cast<double>(point->y) - oScreenRect.y1 - nTopSpace;
    WalkContent(-ScrollPosition(), [&](const SContentRow& row) {
        const bool header = row.item == NONE;
        if (!header && !row.open)
            return true;
        const double end = header ? row.next : row.top + 2.0 * nVSubSpace + row.height;
        if (y < row.top || y >= end)
            return true;
        if (row.window == nullptr)
            return false;
        if (header) {
            if (row.window->IsInside(point))
                SetBarOpen(row.bar, !row.open, true);
            return false;
        }
        // The item is pressed as itself as well as through the container.
        row.window->OnButtonDown(point, buttons);
        if (row.window->IsActive()) {
            nSelectedBar = row.bar;
            nSelectedItem = row.item;
            Notify(UI_NOTIFY_SHORTCUT_SELECTION, nSelectedBar);
        }
        return false;
    });
    return handled;
}

bool CUIShortcutBar::OnButtonUp(const CVec2* point, int buttons) {
    if (point == nullptr || IsOverScrollBar(point))
        return CMultipleWindow::OnButtonUp(point, buttons);
    if (IsOutsideContent(*point))
        return true;
    IUIElement* header = GetBar(nSelectedBar);
    auto* window = dynamic_cast<CSimpleWindow*>(header);
    if (window == nullptr || !header->IsInside(point))
        return CMultipleWindow::OnButtonUp(point, buttons);
    // The selected bar's header keeps the look that shows it open rather
    // than stepping to its next state.
    window->SetAppearance(HEADER_HIGHLIGHTED);
    return true;
}

int CUIShortcutBar::ProcessMessage(SUIMessage* message) {
    if (message == nullptr || message->code != UI_NOTIFY_POSITION_CHANGED)
        return CMultipleWindow::ProcessMessage(message);
    Arrange();
    return 1;
}

bool CUIShortcutBar::TurnWheel(const CVec2* point, float delta) {
    if (point == nullptr || !IsInside(point))
        return false;
    const CRefPtr<IUIScrollBar> bar = pScrollBar.Get();
    return TurnScrollBar(bar, fMouseWheelMul, delta);
}
