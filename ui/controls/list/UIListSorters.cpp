/*
 * Decides which of two list rows comes first: by cell text regardless of case, by the number in
 * the cell text, or by the row's user data. Missing rows and cells count as empty text or zero
 * user data, so comparisons need no null checks of their own. The factory at the end makes the
 * sorter for a given kind.
 */
#include "ui/controls/list/UIListSorters.h"

#include <string>

#include "base/StringFormat.h"
#include "base/WideText.h"
#include "platform/crt/WideStrings.h"

namespace {

// The text of state 0 of the row's cell; empty for a missing row or cell.
const wchar_t* CellText(IUIListRow* row, int column) {
    IUIElement* cell = row != nullptr ? row->GetCell(column) : nullptr;
    const wchar_t* text = cell != nullptr ? cell->GetStateText(0) : nullptr;
    return text != nullptr ? text : L"";
}

double CellNumber(IUIListRow* row, int column) {
    std::string narrow;
    ToMBCS(narrow, CellText(row, column));
    return ParseDouble(narrow.c_str());
}

int UserData(IUIListRow* row) { return row != nullptr ? row->GetUserData() : 0; }

// Whether a comes first, given which of the two sorts lower.
template <class T>
bool Precedes(const T& a, const T& b, bool ascending) {
    // Strict both ways: equal values give false whichever the direction, as a sort's ordering
    // requires.
    return ascending ? a < b : b < a;
}

}  // namespace

bool CUIListTextSorter::Compare(int column, IUIListRow* a, IUIListRow* b, bool ascending) {
    // The comparison result is negative when a's text is lower, so it is weighed against 0.
    return Precedes(NCrt::_wcsicmp(CellText(a, column), CellText(b, column)), 0, ascending);
}

bool CUIListNumberSorter::Compare(int column, IUIListRow* a, IUIListRow* b, bool ascending) {
    return Precedes(CellNumber(b, column), CellNumber(a, column), ascending);
}

bool CUIListUserDataSorter::Compare(int /*column*/, IUIListRow* a, IUIListRow* b, bool ascending) {
    return Precedes(UserData(a), UserData(b), ascending);
}

// Null for an unknown kind, so callers must check.
IUIListSorter* CreateListSorter(int kind) {
    switch (kind) {
        case LIST_SORTER_TEXT:
            return new CUIListTextSorter;
        case LIST_SORTER_NUMBER:
            return new CUIListNumberSorter;
        case LIST_SORTER_USER_DATA:
            return new CUIListUserDataSorter;
        default:
            return nullptr;
    }
}
