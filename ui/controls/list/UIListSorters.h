#pragma once
// The three column orders a list makes from its column settings: by the
// cells' texts (letters of either case alike), by the numbers the texts
// hold, and by the rows' own words. They hold nothing, so a saved game
// stores only which they are.

#include "base/RefCount.h"
#include "ui/IUIListSorter.h"

class CUIListTextSorter : public CTRefCount<IUIListSorter> {
public:
    bool Compare(int column, IUIListRow* a, IUIListRow* b, bool ascending) override;
};

// Its "ascending" puts the larger number first: lists show the best scores
// at the top on the first click.
class CUIListNumberSorter : public CTRefCount<IUIListSorter> {
public:
    bool Compare(int column, IUIListRow* a, IUIListRow* b, bool ascending) override;
};

class CUIListUserDataSorter : public CTRefCount<IUIListSorter> {
public:
    bool Compare(int column, IUIListRow* a, IUIListRow* b, bool ascending) override;
};

// The column settings' sorter kinds.
constexpr int LIST_SORTER_TEXT = 1;
constexpr int LIST_SORTER_NUMBER = 2;
constexpr int LIST_SORTER_USER_DATA = 3;

// A new sorter (count 0) of the kind; null for any other kind.
IUIListSorter* CreateListSorter(int kind);
