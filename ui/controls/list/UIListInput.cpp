// What the list does with keys, messages and the mouse: Up and Down and the
// step messages move the selection, a header click sorts, the scroll bar's
// reports move the rows, a click selects and the wheel scrolls.

#include <cstdint>

#include "ui/IUISlider.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/controls/list/UIList.h"
#include "ui/window/InputCodes.h"

namespace {

// Packs a sort report into one number: the column times this unit, plus 1 when ascending. Column 2
// sorted ascending gives 2 * 256 + 1 = 513.
constexpr int SORT_REPORT_COLUMN_UNIT = 256;

}  // namespace

bool CUIList::IsScrollBarFocused() {
    return pScrollBar && pFocusedChild && pFocusedChild.Get() == static_cast<IUIElement*>(pScrollBar.Get());
}

bool CUIList::MoveSelection(int step) {
    // With three rows, a step down is possible from rows 0 and 1 only. In an empty list both sides
    // of the unsigned comparison are the largest value, so no step is possible.
    const bool possible =
        step < 0 ? nSelectedRow >= 1
                 // Unsigned: no selection (-1) is past the last row.
                 : static_cast<unsigned>(nSelectedRow) < static_cast<unsigned>(GetRowCount() - 1);
    if (possible)
        ChangeSelection(nSelectedRow + step);
    return possible;
}

bool CUIList::OnKey(int character, int key, bool down, int flags) {
    if (!IsVisible() || !down)
        return false;
    if (key != KEY_UP && key != KEY_DOWN)
        return CMultipleWindow::OnKey(character, key, down, flags);
    // While the scroll bar has the focus, Up and Down belong to it and the selection stays where
    // it is.
    if (IsScrollBarFocused()) {
        const CRefPtr<IUIScrollBar> bar = pScrollBar.Get();
        return bar->OnKey(character, key, down, flags);
    }
    return MoveSelection(key == KEY_UP ? -1 : 1);
}

int CUIList::ProcessMessage(SUIMessage* message) {
    if (message == nullptr)
        return CMultipleWindow::ProcessMessage(message);
    switch (message->code) {
        case UI_SLIDER_STEP_BACK:
        case UI_SLIDER_STEP_FORWARD:
            if (IsScrollBarFocused()) {
                const CRefPtr<IUIScrollBar> bar = pScrollBar.Get();
                return bar->ProcessMessage(message);
            }
            return MoveSelection(message->code == UI_SLIDER_STEP_BACK ? -1 : 1) ? 1 : 0;
        case UI_NOTIFY_STATE_CHANGED: {
            // In 64 bits: any element identifier may send it.
            const int64_t header = int64_t{message->param1} - FIRST_HEADER_CELL_ID;
            // Only identifiers that fall on an existing header cell sort; other state changes go
            // on to the base window.
            if (header < 0 || header >= pHeader->GetCellCount())
                return CMultipleWindow::ProcessMessage(message);
            const auto column = static_cast<int>(header);
            SortByColumn(column, LIST_SORT_TOGGLE);
            // Sent after the sort, so the direction reported is the one read once sorting is done.
            Notify(UI_NOTIFY_LIST_SORTED, (bAscending ? 1 : 0) + SORT_REPORT_COLUMN_UNIT * column);
            return 1;
        }
        // The position itself is not taken from the message: LayoutRows reads it from the scroll
        // bar. Reports from other elements are answered with 0.
        case UI_NOTIFY_POSITION_CHANGED:
            if (message->param1 != SCROLL_BAR_ID && message->param1 != SCROLL_SLIDER_ID)
                return 0;
            LayoutRows();
            return 1;
        default:
            return CMultipleWindow::ProcessMessage(message);
    }
}

// Leaves `row` untouched when it returns false, so callers set it to NO_ROW first.
bool CUIList::RowAtPoint(const CVec2& point, int& row) {
    const double v = static_cast<double>(point.y) - oScreenRect.y1 - nHeaderSize - nHeaderTopSpace;
    if (v < 0 || nRowHeight <= 0)
        return false;
    // With a scroll position of 30, a point 25 below the header, a top space of 5 and rows 20
    // high, this is (30 + 25 - 5) / 20 = 2.5, which is row 2.
    const double r = (ScrollPosition() + v - nTopSpace) / nRowHeight;
    // Checked before the conversion to int, and written negated so that a NaN is turned away too.
    if (!(r >= 0 && r < GetRowCount()))
        return false;
    row = static_cast<int>(r);
    return true;
}

bool CUIList::OnButtonDown(const CVec2* point, int buttons) {
    if (point == nullptr)
        return CMultipleWindow::OnButtonDown(point, buttons);
    // A press on the scroll bar must not select the row at the same height.
    if (pScrollBar && pScrollBar->IsInside(point))
        return CMultipleWindow::OnButtonDown(point, buttons);
    if (!CMultipleWindow::OnButtonDown(point, buttons))
        return false;
    int row = NO_ROW;
    if (RowAtPoint(*point, row) && row != nSelectedRow) {
        // A click selects in place: the row is already in view.
        SetRowFocus(nSelectedRow, false);
        nSelectedRow = row;
        ReportSelection();
    }
    return true;
}

bool CUIList::OnMouseOver(const CVec2* point) {
    const bool handled = CMultipleWindow::OnMouseOver(point);
    int row = NO_ROW;
    // Sent for each handled move over a row, even when the row is the same as before.
    if (handled && point != nullptr && RowAtPoint(*point, row))
        Notify(UI_NOTIFY_LIST_HOVER, row);
    return handled;
}

bool CUIList::OnMouseWheel(const CVec2* point, int /*buttons*/, float delta) {
    if (point == nullptr || !IsInside(point))
        return false;
    const CRefPtr<IUIScrollBar> bar = pScrollBar.Get();
    return TurnScrollBar(bar, fMouseWheelMul, delta);
}
