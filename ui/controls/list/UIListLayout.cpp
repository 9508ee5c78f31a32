// Where the list's parts go: the scroll range, the rows in the band under
// the header, the header cells and the scroll bar, and scrolling the
// selected row into view.

#include "ui/controls/list/UIList.h"

#include <algorithm>

#include "ui/controls/ScrollBarChild.h"
#include "ui/window/SaturatedInt.h"

namespace {

float AsFloat(int value) { return static_cast<float>(value); }

double AsDouble(int value) { return static_cast<double>(value); }

}  // namespace

// Without a scroll bar the rows are laid out from the first one.
int CUIList::ScrollPosition() { return pScrollBar ? pScrollBar->GetPosition() : 0; }

bool CUIList::IsScrollBarShown() { return pScrollBar && pScrollBar->IsVisible(); }

// The height left for rows: a list 200 high with a top space of 5, a header of 20 and a header top
// space of 2 has 200 - 10 - 20 - 2 = 168.
float CUIList::VisibleHeight() const {
    return oScreenRect.y2 - oScreenRect.y1 - 2 * AsFloat(nTopSpace) - AsFloat(nHeaderSize) -
           AsFloat(nHeaderTopSpace);
}

// In screen coordinates, unlike the cell positions LayoutRows sets. It keeps rows that are partly
// scrolled out from being drawn over the header.
CTRect<float> CUIList::CellClipRect() const {
    const float top = nHeaderSize > 0 ? AsFloat(nHeaderTopSpace) + AsFloat(nHeaderSize) : AsFloat(nTopSpace);
    return {oScreenRect.x1, oScreenRect.y1 + top, oScreenRect.x2, oScreenRect.y2 - AsFloat(nTopSpace)};
}

void CUIList::UpdateScrollRange() {
    if (!pScrollBar)
        return;
    const double rows = AsDouble(GetRowCount()) * AsDouble(nRowHeight);
    // The part of the rows that does not fit: 10 rows of 20 in a height of 150 leave 50 to scroll.
    // Rows that all fit give 0, not a negative range.
    const int hidden = std::max(SaturatedInt(rows - VisibleHeight()), 0);
    pScrollBar->SetMax(hidden);
    // With bSBVisible off, the bar shows only while there is something to scroll; with it on, its
    // visibility is left alone here.
    if (!bSBVisible)
        pScrollBar->ShowWindow(hidden > 0 ? VISIBLE_SHOWN : VISIBLE_HIDDEN);
}

void CUIList::LayoutRows() {
    const CTRect<float> clip = CellClipRect();
    const float bottom = oScreenRect.y2 - oScreenRect.y1 - 2 * AsFloat(nTopSpace);
    const float left = AsFloat(nLeftSpace) + (bLeftSB && IsScrollBarShown() ? AsFloat(nSBWidth) : 0);
    const float cellTop =
        AsFloat(nTopSpace) + AsFloat(nVSubSpace) + AsFloat(nHeaderSize) + AsFloat(nHeaderTopSpace);
    const float cellHeight = AsFloat(nRowHeight) - 2 * AsFloat(nVSubSpace);
    // Row tops count from the first row's place, before the header and spaces are added. Scrolled
    // by 30 with rows 20 high, they start at -30, -10 and 10.
    float y = -AsFloat(ScrollPosition());
    // Held for the walk: a cell told to move may change the rows.
    const std::vector<COwnerPtr<SUIListRow>> rows = vRows;
    for (const auto& row : rows) {
        // Only a row whose cells lie wholly outside is hidden; one partly in view stays shown and
        // is cut by the clip rectangle.
        const bool hidden =
            y + AsFloat(nRowHeight) - AsFloat(nVSubSpace) < 0 || y + AsFloat(nVSubSpace) > bottom;
        float x = left;
        for (size_t j = 0; j < row->vCells.size(); ++j) {
            IUIElement* cell = row->vCells[j];
            const float width = j < vColumns.size() ? AsFloat(vColumns[j].width) : 0;
            if (cell != nullptr && hidden) {
                cell->ShowWindow(VISIBLE_HIDDEN);
            } else if (cell != nullptr) {
                cell->ShowWindow(VISIBLE_SHOWN);
                const CVec2 position = {x + AsFloat(nHSubSpace), y + cellTop};
                const CVec2 size = {width - 2 * AsFloat(nHSubSpace), cellHeight};
                cell->SetPlacement(&position, &size);
                cell->SetBoundRect(&clip);
            }
            // An empty place still takes its column's width, so the cells after it stay in their
            // columns.
            x += width;
        }
        y += AsFloat(nRowHeight);
    }
    if (pParent) {
        CTRect<float> parent = {};
        pParent->GetPlacement(nullptr, nullptr, &parent);
        // Also places the header cells and the scroll bar, so a change of the rows' layout brings
        // every part up to date.
        Reposition(&parent);
    }
}

void CUIList::Reposition(const CTRect<float>* parent) {
    PlaceScrollBar(pScrollBar, oWindowSize.y);
    float x = AsFloat(nLeftSpace);
    for (size_t j = 0; j < vColumns.size(); ++j) {
        if (IUIElement* cell = HeaderCell(static_cast<int>(j))) {
            const CVec2 position = {x, AsFloat(nHeaderTopSpace)};
            const CVec2 size = {AsFloat(vColumns[j].width), AsFloat(nHeaderSize)};
            cell->SetPlacement(&position, &size);
        }
        x += AsFloat(vColumns[j].width);
    }
    // Runs last, so the base window works with the placements just set.
    CMultipleWindow::Reposition(parent);
}

void CUIList::MakeSelectionVisible() {
    if (!pScrollBar)
        return;
    const int position = ScrollPosition();
    // In double: a row height from a damaged file may be large.
    const double top = AsDouble(nSelectedRow) * AsDouble(nRowHeight) - AsDouble(position);
    const double first = nHeaderSize == 0 ? AsDouble(nTopSpace) : 0;
    const double visible = VisibleHeight();
    if (top >= first && top + AsDouble(nRowHeight) <= visible)
        return;
    // Negative by as much as the row sticks out below. With rows 20 high, a visible height of 150
    // and position 0, row 9 has its top at 180, so this is -50 and the list scrolls to 50.
    const double below = visible - top - AsDouble(nRowHeight);
    if (top < 0) {
        // Brings the row's top to the start of the band: row 1 at position 50 has its top at -30,
        // which gives position 20.
        pScrollBar->SetPosition(SaturatedInt(position + top));
    } else if (below < 0) {
        pScrollBar->SetPosition(SaturatedInt(position - below));
    } else {
        return;
    }
    LayoutRows();
}
