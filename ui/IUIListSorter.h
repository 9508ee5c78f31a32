#pragma once
// The order of a list's rows by one column, handed to the list per column.

#include "base/RefCount.h"
#include "ui/IUIListRow.h"

class __attribute__((visibility("default"))) IUIListSorter : public IRefCount {
public:
    // True when row `a` must come before row `b`; false for rows of equal
    // keys, whichever way round, so that a stable sort keeps their order.
    virtual bool Compare(int column, IUIListRow* a, IUIListRow* b, bool ascending) = 0;

protected:
    ~IUIListSorter() = default;
};
