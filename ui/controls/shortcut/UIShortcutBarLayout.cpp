// Where the bar's parts go: the scroll bar's width and range, the headers
// and open items from the top of the content area down, and opening and
// closing a bar.

#include <algorithm>

#include "ui/controls/shortcut/UIShortcutBar.h"
#include "ui/window/SaturatedInt.h"

namespace {

constexpr int HEADER_CLOSED = 0;
constexpr int HEADER_OPEN = 1;

}  // namespace

// The range is settled before placing: UpdateScrollRange may clamp or move the scroll position,
// and Arrange places the rows from that position.
void CUIShortcutBar::UpdateLayout() {
    TakeScrollBarWidth();
    UpdateScrollRange();
    Arrange();
}

void CUIShortcutBar::TakeScrollBarWidth() {
    // Without a scroll bar nSBWidth keeps the value it had.
    if (!pScrollBar)
        return;
    CVec2 size = {};
    pScrollBar->GetPlacement(nullptr, &size, nullptr);
    nSBWidth = SaturatedInt(size.x);
    pScrollBar->SetMin(0);
}

void CUIShortcutBar::UpdateScrollRange() {
    // Held: the scroll bar reports each move back here.
    const CRefPtr<IUIScrollBar> bar = pScrollBar.Get();
    if (!bar)
        return;
    // Extent of the selected bar. While it is open the bottom moves on with each of its rows and
    // ends at the last one's. In an area of 300 scrolled to 100, a selection from 280 to 450 moves
    // the position to 150; one from 120 to 500 is too tall and moves it to 120, its header's top.
    double selectionTop = NONE;
    double selectionBottom = NONE;
    const double total = WalkContent(0, [&](const SContentRow& row) {
        if (row.bar == nSelectedBar) {
            if (row.item == NONE)
                selectionTop = row.top;
            if (row.open)
                selectionBottom = row.next;
        }
        return true;
    });
    const int contentHeight = SaturatedInt(ContentHeight());
    // What does not fit is the largest scroll position: 500 points of rows in an area of 300 leave
    // 200, and a bar standing at 250 is brought back to 200.
    const int excess = SaturatedInt(total - contentHeight);
    if (excess <= 0) {
        bar->SetMax(0);
        if (bar->GetPosition() > 0)
            bar->SetPosition(0);
        // With bSBVisible set, the scroll bar's visibility is left alone here; otherwise it shows
        // only while there is something to scroll.
        if (!bSBVisible)
            bar->ShowWindow(VISIBLE_HIDDEN);
        return;
    }
    bar->SetMax(excess);
    if (bar->GetPosition() > excess)
        bar->SetPosition(excess);
    if (!bSBVisible)
        bar->ShowWindow(VISIBLE_SHOWN);
    // The whole of the selected bar comes into view, its header first.
    if (selectionBottom > static_cast<double>(bar->GetPosition()) + contentHeight)
        bar->SetPosition(SaturatedInt(std::min(selectionTop, selectionBottom - contentHeight)));
}

void CUIShortcutBar::Arrange() {
    const double contentHeight = ContentHeight();
    CTRect<float> clip = oScreenRect;
    clip.y1 += static_cast<float>(nTopSpace);
    clip.y2 -= static_cast<float>(nBottomSpace);
    // Starting at minus the scroll position makes row.top relative to the area's top: scrolled by
    // 30, a row 50 into the content has top 20 and, with a top space of 10 and nVSubSpace 2, its
    // window stands at 32.
    WalkContent(-ScrollPosition(), [&](const SContentRow& row) {
        if (row.window == nullptr)
            return true;
        const bool header = row.item == NONE;
        // A band shows while a part of its window lies in the area.
        const double end = header ? row.top + row.height - nVSubSpace : row.top + nVSubSpace + row.height;
        // Touching an edge still counts: in an area of 300 with nVSubSpace 2, an open item 20 high
        // shows from top -22 to top 298.
        const bool shown = (header || row.open) && end >= 0 && row.top + nVSubSpace <= contentHeight;
        if (!shown) {
            row.window->ShowWindow(VISIBLE_HIDDEN);
            return true;
        }
        const CVec2 position = {
            static_cast<float>(static_cast<double>(nLeftSpace) + (header ? 0 : nItemLeftSpace)),
            static_cast<float>(static_cast<double>(nTopSpace) + nVSubSpace + row.top)};
        row.window->SetPlacement(&position, nullptr);
        row.window->ShowWindow(VISIBLE_SHOWN);
        row.window->SetBoundRect(&clip);
        return true;
    });
    if (pParent) {
        CTRect<float> parent = {};
        pParent->GetPlacement(nullptr, nullptr, &parent);
        Reposition(&parent);
    }
}

void CUIShortcutBar::Reposition(const CTRect<float>* parent) {
    if (pScrollBar) {
        CVec2 size = {};
        pScrollBar->GetPlacement(nullptr, &size, nullptr);
        size.y = oScreenRect.y2 - oScreenRect.y1;
        pScrollBar->SetPlacement(nullptr, &size);
    }
    CMultipleWindow::Reposition(parent);
}

void CUIShortcutBar::SetBarOpen(int bar, bool open, bool notify) {
    if (!IsBar(bar))
        return;
    SBar& changed = vBars[static_cast<size_t>(bar)];
    // Held by a reference of its own, as it is used after the notifications have run.
    const CRefPtr<IUIElement> header = changed.pHeader;
    // The selection is set before UpdateLayout, which reads nSelectedBar to scroll that bar into
    // view. Closing, or opening a bar whose first item is missing or inactive, leaves no item
    // selected.
    if (notify) {
        IUIElement* first = changed.vItems.empty() ? nullptr : changed.vItems.front().Get();
        nSelectedItem = open && first != nullptr && first->IsActive() ? 0 : NONE;
        nSelectedBar = bar;
    }
    changed.bOpen = open;
    UpdateLayout();
    if (notify) {
        Notify(UI_NOTIFY_SHORTCUT_BAR_OPEN, open ? 1 : 0);
        Notify(UI_NOTIFY_SHORTCUT_SELECTION, nSelectedBar);
    }
    if (header)
        header->SetState(open ? HEADER_OPEN : HEADER_CLOSED, true);
}
