// What the edit box hands to the drawing visitor: the window's quads, the
// selection behind the text, the text, and the blinking cursor, the last
// two rows one line high where the vertical alignment puts the text.

#include <algorithm>
#include <cmath>

#include "gfx/IGFXText.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/controls/UIEditBox.h"
#include "ui/window/TextAlign.h"

namespace {

constexpr DWORD ROW_SPECULAR = 0xFF000000;
constexpr float EDIT_CURSOR_WIDTH = 2.0f;
// The cursor stands one point left of the boundary it marks.
constexpr float CURSOR_LEAD = 1.0f;
// Nothing of the selection or the cursor reaches the box's last point.
constexpr float RIGHT_MARGIN = 1.0f;

}  // namespace

void CUIEditBox::Visit(IUIVisitor* visitor) {
    if (nVisibleFlag == VISIBLE_HIDDEN || visitor == nullptr)
        return;
    GiveStatesOwnTextsWhenDue();
    DrawBackground(visitor);
    if (HasSelection())
        DrawSelection(visitor);
    DrawWindowText(visitor);
    if (bFocus && bShowCursor)
        DrawCursor(visitor);
}

int CUIEditBox::SelectionEndInView(int end) const { return std::max(0, Clamped(end) - ViewStart()); }

void CUIEditBox::DrawSelection(IUIVisitor* visitor) {
    const float origin = oScreenRect.x1 + oTextPos.x;
    const float left = origin + Width(SelectionEndInView(nSelBegin));
    const float right = std::min(origin + Width(SelectionEndInView(nSelEnd)), oScreenRect.x2 - RIGHT_MARGIN);
    FillRow(visitor, left, right, nSelColor);
}

void CUIEditBox::DrawCursor(IUIVisitor* visitor) {
    const float left = oScreenRect.x1 + oTextPos.x + Width(CursorInView()) - CURSOR_LEAD;
    if (left >= oScreenRect.x2 - RIGHT_MARGIN)
        return;
    FillRow(visitor, left, left + EDIT_CURSOR_WIDTH, nTextColor);
}

void CUIEditBox::FillRow(IUIVisitor* visitor, float left, float right, DWORD colour) {
    IGFXText* layout = Layout();
    if (layout == nullptr)
        return;
    const auto lineHeight = static_cast<float>(layout->GetLineHeight());
    const float height = oScreenRect.y2 - oScreenRect.y1;
    float offset = 0.0f;
    // Any vertical alignment but these two keeps the rows at the top.
    switch ((nTextAlign >> ALIGN_VERTICAL_SHIFT) & ALIGN_MASK) {
        case ALIGN_CENTRE:
            offset = std::trunc((height - lineHeight) * ALIGN_CENTRE_SHARE);
            break;
        case ALIGN_FAR:
            offset = height - lineHeight;
            break;
        default:
            break;
    }
    float top = oScreenRect.y1 + offset;
    float bottom = top + lineHeight;
    if (bBoundFlag) {
        top = std::max(top, oBoundRect.y1);
        bottom = std::min(bottom, oBoundRect.y2);
    }
    const SDrawRect row = {left, top, right, bottom, 0, 0, 0, 0, colour, ROW_SPECULAR, 0.0f};
    visitor->DrawRects(nullptr, UI_VISITOR_QUADS, &row, 1);
}
