// The edit box under the mouse: a press places the cursor at the boundary
// nearest the point and anchors a selection there; a drag with the left
// button selects from the anchor, scrolling the view after the cursor.

#include <algorithm>

#include "ui/controls/UIEditBox.h"
#include "ui/window/InputCodes.h"
#include "ui/window/SaturatedInt.h"

int CUIEditBox::CharacterAt(float x) {
    GiveStatesOwnTextsWhenDue();
    const int at = SaturatedInt(x);
    const float origin = oScreenRect.x1 + oTextPos.x;
    const int visible = VisibleLength();
    int previous = 0;
    for (int i = 0; i <= visible; ++i) {
        const int boundary = SaturatedInt(origin + Width(i));
        if (boundary > at) {
            // Compared in 64 bits: the boundaries may lie anywhere in int.
            const bool nearerPrevious =
                static_cast<int64_t>(at) - previous < static_cast<int64_t>(boundary) - at;
            return i > 0 && nearerPrevious ? i - 1 : i;
        }
        previous = boundary;
    }
    return visible;
}

void CUIEditBox::PlaceCursorAt(const CVec2* point) {
    // A view from a damaged save would place the cursor and the selection
    // against different texts.
    BringCursorIntoText();
    const int i = CharacterAt(point->x);
    nCursor = i;
    nSelBegin = nSelEnd = nSelAnchor = ViewStart() + i;
}

bool CUIEditBox::OnButtonDown(const CVec2* point, int buttons) {
    if (!CSimpleWindow::OnButtonDown(point, buttons))
        return false;
    // The window took the press, so the point is there.
    if ((buttons & LEFT_BUTTON) != 0)
        PlaceCursorAt(point);
    return true;
}

bool CUIEditBox::OnRightButtonDown(const CVec2* point, int buttons) {
    CSimpleWindow::OnRightButtonDown(point, buttons);
    return OnButtonDown(point, buttons);
}

bool CUIEditBox::OnMouseMove(const CVec2* point, int buttons) {
    const bool hovered = CSimpleWindow::OnMouseMove(point, buttons);
    if (buttons == 0)
        return hovered;
    if ((buttons & LEFT_BUTTON) == 0 || point == nullptr)
        return true;
    BringCursorIntoText();
    const int i = CharacterAt(point->x);
    nCursor = i;
    const int at = ViewStart() + i;
    nSelBegin = std::min(nSelAnchor, at);
    nSelEnd = std::max(nSelAnchor, at);
    ScrollToCursor();
    return true;
}
