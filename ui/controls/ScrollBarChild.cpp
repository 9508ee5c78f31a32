/*
 * Lets a control work with a scroll bar it may not have: a window is first narrowed to a scroll
 * bar or null, and the other functions accept that null.
 */
#include "ui/controls/ScrollBarChild.h"

#include "base/KavioBinding.h"
#include "ui/window/SaturatedInt.h"

IUIScrollBar* AsScrollBar(IUIElement* window) {
    return GetCommonClassID(window) == CLASS_ID_UI_SCROLL_BAR ? static_cast<IUIScrollBar*>(window) : nullptr;
}

void PlaceScrollBar(IUIScrollBar* bar, float height) {
    if (bar == nullptr)
        return;
    CVec2 size = {};
    // The present size is read first because SetPlacement is given both dimensions and the width
    // has to stay.
    bar->GetPlacement(nullptr, &size, nullptr);
    const CVec2 position = {0, 0};
    size.y = height;
    bar->SetPlacement(&position, &size);
}

float ScrollBarWidth(IUIScrollBar* bar) {
    if (bar == nullptr)
        return 0;
    CTRect<float> rect = {};
    bar->GetPlacement(nullptr, nullptr, &rect);
    return rect.x2 - rect.x1;
}

CTRect<float> ContentRect(const CTRect<float>& screen, const SMargins& margins, IUIScrollBar* bar) {
    CTRect<float> rect = {
        screen.x1 + static_cast<float>(margins.left), screen.y1 + static_cast<float>(margins.top),
        screen.x2 - static_cast<float>(margins.right), screen.y2 - static_cast<float>(margins.bottom)};
    // With a screen from 100 to 300, side margins of 5 and a visible bar 16 wide, the content runs
    // from 105 to 279.
    if (bar != nullptr && bar->IsVisible())
        rect.x2 -= ScrollBarWidth(bar);
    return rect;
}

bool TurnScrollBar(IUIScrollBar* bar, float mouseWheelMul, float delta) {
    if (bar == nullptr)
        return false;
    const float position = static_cast<float>(bar->GetPosition()) + mouseWheelMul * delta;
    bar->SetPosition(SaturatedInt(position));
    return true;
}
