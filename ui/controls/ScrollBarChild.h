#pragma once
// A control that scrolls through a scroll bar among its children: taking
// the child as the scroll bar, placing it along the control's left edge,
// the area the bar leaves for the content, and the wheel over the control,
// which moves the bar by "MouseWheelMul" per notch; the bar then reports the
// new position to the control, which scrolls as for any other move.

#include "base/Rect.h"
#include "ui/IUIScrollBar.h"

// Only a scroll bar is taken as one: a screen file or a saved game may name
// any window under the scroll bar's element identifier.
IUIScrollBar* AsScrollBar(IUIElement* window);

// "WindowPos" (0, 0) and "WindowSize" (its own width, `height`); nothing
// without a bar.
void PlaceScrollBar(IUIScrollBar* bar, float height);

// The bar's screen width; 0 without a bar.
float ScrollBarWidth(IUIScrollBar* bar);

struct SMargins {
    int left;
    int top;
    int right;
    int bottom;
};

// The screen rectangle less the margins and, while the bar shows, less its
// width on the right.
CTRect<float> ContentRect(const CTRect<float>& screen, const SMargins& margins, IUIScrollBar* bar);

// The new position is p + "MouseWheelMul" x delta cut to a whole number.
// False without a scroll bar; the caller has checked that the point is
// over the control.
bool TurnScrollBar(IUIScrollBar* bar, float mouseWheelMul, float delta);
