#pragma once
// A list of rows under a header of clickable column titles. Each row holds
// one cell window per column, made from the column's template file; the
// caller writes into the cells through their own interfaces. The list
// scrolls through its scroll bar, keeps one selected row and sorts by a
// column when its header cell is clicked, telling its parent of each.

#include <cstdint>

#include "ui/IUIContainer.h"
#include "ui/IUIListRow.h"
#include "ui/IUIListSorter.h"

constexpr int CLASS_ID_UI_LIST = 0x1000110A;
constexpr int CLASS_ID_UI_LIST_TEXT_SORTER = 0x10001151;
constexpr int CLASS_ID_UI_LIST_NUMBER_SORTER = 0x10001152;
constexpr int CLASS_ID_UI_LIST_USER_DATA_SORTER = 0x10001153;
constexpr int CLASS_ID_UI_LIST_ROW = 0x10001154;
constexpr int CLASS_ID_UI_LIST_HEADER = 0x10001155;

// To the parent: {code, the list's element identifier, parameter}.
// The selected row (-1 for none) after the selection changed.
constexpr int32_t UI_NOTIFY_LIST_SELECTION = 0x20010003;
// The row under the mouse, on every move over a row.
constexpr int32_t UI_NOTIFY_LIST_HOVER = 0x20010005;
// After a header click sorted the rows: ascending + 256 x column.
constexpr int32_t UI_NOTIFY_LIST_SORTED = 0x20010023;

// SortByColumn's modes.
constexpr int LIST_SORT_ASCENDING = -1;
constexpr int LIST_SORT_TOGGLE = 0;
constexpr int LIST_SORT_DESCENDING = 1;

class __attribute__((visibility("default"))) IUIListControl : public IUIContainer {
public:
    virtual int GetRowCount() = 0;
    // Appends a row with a new cell per column. Neither lays out nor
    // updates the scroll range: follow a batch with UpdateList.
    virtual void AddRow(int userData) = 0;
    // The row and its cells go; a selection at or after it moves back, and
    // the parent hears of the selection. Out of range does nothing.
    virtual void RemoveRow(int row) = 0;
    // -1 gives the header row; null out of range.
    virtual IUIListRow* GetRow(int row) = 0;
    // The first row with that word; -1 when none.
    virtual int FindRow(int userData) = 0;
    // Out of range is ignored; the parent is not told.
    virtual void SelectRow(int row) = 0;
    // -1 when none.
    virtual int GetSelectedRow() = 0;
    // The scroll range and the layout, then the rows sorted again as they
    // last were.
    virtual void UpdateList() = 0;
    // One reference kept; out of range does nothing.
    virtual void SetColumnSorter(int column, IUIListSorter* sorter) = 0;
    // LIST_SORT_*; false, changing nothing, when the column has no sorter.
    virtual bool SortByColumn(int column, int mode) = 0;
    // Sorts again by the last column in the same direction; false when
    // there is none.
    virtual bool ReSort() = 0;

protected:
    ~IUIListControl() = default;
};
