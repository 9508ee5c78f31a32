/*
 * Connects the list interface to the list implementation by passing every row, selection and
 * sorting call straight on, with arguments and answers unchanged.
 */
#pragma once
// The list's bridge: the container's slots, then the list's eleven.

#include "ui/IUIListControl.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/list/UIList.h"

class CUIListBridge : public CTUIContainerBridge<IUIListControl, CUIList> {
public:
    int GetRowCount() override { return CUIList::GetRowCount(); }
    void AddRow(int userData) override { CUIList::AddRow(userData); }
    void RemoveRow(int row) override { CUIList::RemoveRow(row); }
    IUIListRow* GetRow(int row) override { return CUIList::GetRow(row); }
    int FindRow(int userData) override { return CUIList::FindRow(userData); }
    void SelectRow(int row) override { CUIList::SelectRow(row); }
    int GetSelectedRow() override { return CUIList::GetSelectedRow(); }
    void UpdateList() override { CUIList::UpdateList(); }
    // Passes the sorter pointer on as it is; no reference is taken or released at this level.
    void SetColumnSorter(int column, IUIListSorter* sorter) override {
        CUIList::SetColumnSorter(column, sorter);
    }
    // The qualified call reaches the list's own version; unqualified, it would find this override
    // and recurse.
    bool SortByColumn(int column, int mode) override { return CUIList::SortByColumn(column, mode); }
    bool ReSort() override { return CUIList::ReSort(); }
};
