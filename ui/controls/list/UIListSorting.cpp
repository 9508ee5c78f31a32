// Sorting the rows by a column: the direction, the header cells' states
// (0 unsorted, 1 and 2 the two directions of the sort column) and the
// selection that follows its row.

#include "ui/controls/list/UIList.h"

#include <algorithm>

#include "ui/controls/list/UIListSorters.h"

namespace {

constexpr int UNSORTED_STATE = 0;
constexpr int SORTED_STATE = 1;

}  // namespace

IUIElement* CUIList::HeaderCell(int column) { return pHeader->GetCell(column); }

void CUIList::SetColumnSorter(int column, IUIListSorter* sorter) {
    // Held for the call: a new sorter that no column takes is let go.
    const CRefPtr<IUIListSorter> held = sorter;
    if (SUIListHeaderEntry* entry = pHeader->GetEntry(column))
        entry->pSorter = sorter;
}

void CUIList::CreateSorters() {
    for (size_t j = 0; j < vColumns.size(); ++j) {
        if (IUIListSorter* sorter = CreateListSorter(vColumns[j].sorter))
            SetColumnSorter(static_cast<int>(j), sorter);
    }
}

bool CUIList::SortByColumn(int column, int mode) {
    SUIListHeaderEntry* entry = pHeader->GetEntry(column);
    if (entry == nullptr || !entry->pSorter)
        return false;
    // Held: the header cells told their state may change the header.
    const CRefPtr<IUIListSorter> sorter = entry->pSorter;
    const CRefPtr<IUIElement> cell = entry->pCell;
    const CRefPtr<SUIListRow> selected = nSelectedRow >= 0 && nSelectedRow < GetRowCount()
                                             ? vRows[static_cast<size_t>(nSelectedRow)].Get()
                                             : nullptr;
    if (column == nSortColumn) {
        if (mode == LIST_SORT_ASCENDING)
            bAscending = true;
        else if (mode == LIST_SORT_TOGGLE)
            bAscending = !bAscending;
        else if (mode == LIST_SORT_DESCENDING)
            bAscending = false;
        if (cell)
            cell->SetState(SORTED_STATE + (bAscending ? 1 : 0), false);
    } else {
        if (const CRefPtr<IUIElement> previous = HeaderCell(nSortColumn))
            previous->SetState(UNSORTED_STATE, false);
        nSortColumn = column;
        if (cell)
            cell->SetState(SORTED_STATE, false);
        if (mode == LIST_SORT_TOGGLE || mode == LIST_SORT_ASCENDING)
            bAscending = true;
        else if (mode == LIST_SORT_DESCENDING)
            bAscending = false;
    }
    SortRows(sorter, column);
    LayoutRows();
    if (selected) {
        const auto found = std::find_if(vRows.begin(), vRows.end(), [&](const COwnerPtr<SUIListRow>& row) {
            return row.Get() == selected.Get();
        });
        nSelectedRow = found != vRows.end() ? static_cast<int>(found - vRows.begin()) : NO_ROW;
    }
    return true;
}

void CUIList::SortRows(IUIListSorter* sorter, int column) {
    const bool ascending = bAscending;
    // Sorted as a copy: a sorter that calls back into the list sees the
    // rows as they were.
    std::vector<COwnerPtr<SUIListRow>> rows = vRows;
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const COwnerPtr<SUIListRow>& a, const COwnerPtr<SUIListRow>& b) {
                         return sorter->Compare(column, a.Get(), b.Get(), ascending);
                     });
    vRows = std::move(rows);
}

bool CUIList::ReSort() {
    if (nSortColumn == NO_COLUMN)
        return false;
    bAscending = !bAscending;
    return SortByColumn(nSortColumn, LIST_SORT_TOGGLE);
}

void CUIList::UpdateList() {
    UpdateScrollRange();
    LayoutRows();
    if (nSortColumn != NO_COLUMN)
        ReSort();
}
