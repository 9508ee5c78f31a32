#pragma once
// One row of a list: a cell window per column, in column order, and a word
// of the caller's own. The list's header row is one too, its cells being the
// clickable header cells.

#include "base/RefCount.h"
#include "ui/IUIElement.h"

class __attribute__((visibility("default"))) IUIListRow : public IRefCount {
public:
    virtual int GetCellCount() = 0;
    // Null out of range, and for a column whose cell could not be made.
    virtual IUIElement* GetCell(int column) = 0;
    virtual void SetUserData(int data) = 0;
    virtual int GetUserData() = 0;

protected:
    ~IUIListRow() = default;
};
