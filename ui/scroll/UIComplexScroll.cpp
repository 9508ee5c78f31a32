// The complex scroll's stack: adding windows below each other in the
// panel, the scroll range over it and the panel following the slider.

#include "ui/scroll/UIComplexScroll.h"

#include <algorithm>

#include "ui/IUISlider.h"
#include "ui/window/SaturatedInt.h"

// Stacks the item at nContentHeight, grows the panel to its lower edge and returns the view to the
// top. A null item or a missing panel changes nothing and answers the present height.
int CUIComplexScroll::AddItem(IUIElement* item, bool fitText) {
    // Held for the call: a new window that no panel takes is let go.
    const CRefPtr<IUIElement> held = item;
    const CRefPtr<IUIContainer> panel = pPanel;
    if (item == nullptr || !panel)
        return nContentHeight;
    const CTRect<float> rect = GetContentRect();
    CVec2 itemSize = {rect.x2 - rect.x1, rect.y2 - rect.y1};
    if (fitText) {
        // The item first gets the content rectangle's size, so that its text is measured at that
        // width, and is then cut to the measured size.
        item->SetPlacement(nullptr, &itemSize);
        int width = 0;
        int height = 0;
        item->GetTextSize(item->GetCurrentState(), &width, &height);
        itemSize = {static_cast<float>(width), static_cast<float>(height)};
        item->SetPlacement(nullptr, &itemSize);
    }
    const CVec2 itemPosition = {0, static_cast<float>(nContentHeight)};
    item->SetPlacement(&itemPosition, nullptr);
    panel->AddChild(item);
    // Reads the size back, because without fitText itemSize still holds the content rectangle's
    // size, not the item's.
    item->GetPlacement(nullptr, &itemSize, nullptr);

    CVec2 panelSize = {};
    panel->GetPlacement(nullptr, &panelSize, nullptr);
    const CVec2 panelPosition = {static_cast<float>(nLeftSpace), static_cast<float>(nTopSpace)};
    // With a stack of 100, an item of 40 makes the panel 140; a view of 90 then hides 50. With a
    // "VSubSpace" of 5 the next item starts at 145, so the gap after the last item is not part of
    // the panel.
    panelSize.y = static_cast<float>(nContentHeight) + itemSize.y;
    panel->SetPlacement(&panelPosition, &panelSize);
    ResetScrollRange(std::max(SaturatedInt(static_cast<double>(panelSize.y) - (rect.y2 - rect.y1)), 0));
    panel->SetBoundRect(&rect);
    nContentHeight = SaturatedInt(static_cast<double>(panelSize.y) + nVSubSpace);
    return nContentHeight;
}

void CUIComplexScroll::ClearItems() {
    if (const CRefPtr<IUIContainer> panel = pPanel)
        panel->RemoveAllChildren();
    // The next item starts at the top again.
    nContentHeight = 0;
}

void CUIComplexScroll::ResetScrollRange(int hidden) {
    if (pScrollBar) {
        pScrollBar->SetMin(0);
        pScrollBar->SetMax(hidden);
        pScrollBar->SetPosition(0);
        pScrollBar->SetStep(1);
    }
    // Called even without a bar, which puts the panel back at the top margin.
    ScrollPanel();
}

void CUIComplexScroll::ScrollPanel() {
    nScrollOffset = pScrollBar ? -pScrollBar->GetPosition() : 0;
    const CRefPtr<IUIContainer> panel = pPanel;
    if (!panel)
        return;
    CVec2 position = {};
    // Read first so that only y changes and x is kept. With a top margin of 10 and the bar at 50,
    // y becomes -40.
    panel->GetPlacement(&position, nullptr, nullptr);
    position.y = static_cast<float>(static_cast<double>(nTopSpace) + nScrollOffset);
    panel->SetPlacement(&position, nullptr);
    if (pParent) {
        CTRect<float> parent = {};
        pParent->GetPlacement(nullptr, nullptr, &parent);
        Reposition(&parent);
    }
}

int CUIComplexScroll::ProcessMessage(SUIMessage* message) {
    // Only a position report from child 1 is handled here; anything else, null included, goes to
    // the container.
    if (message == nullptr || message->code != UI_NOTIFY_POSITION_CHANGED || message->param1 != SCROLL_BAR_ID)
        return CMultipleWindow::ProcessMessage(message);
    ScrollPanel();
    return 1;
}

void CUIComplexScroll::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || nVisibleFlag == VISIBLE_HIDDEN)
        return;
    // Drawn before the children so that they appear over it.
    DrawBackground(visitor);
    VisitChildren(visitor);
}
