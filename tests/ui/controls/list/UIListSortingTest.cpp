// Sorting the list: header clicks and the states they show, the report of a
// sort, the modes of SortByColumn, ties that keep their order, the three
// sorters' comparisons, the selection that follows its row, and the sort
// that UpdateList and ReSort repeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CommaLocale.h"
#include "tests/ui/controls/list/ListFixture.h"
#include "ui/bridges/BasicBridges.h"

namespace {

// A row of the test's own: a plain window per cell, or none.
class CTestRow : public CTRefCount<IUIListRow> {
public:
    int GetCellCount() override { return static_cast<int>(vCells.size()); }
    // A null comes back in two ways: for a column outside the vector, and for a slot inside it
    // whose pointer was reset. The sorter tests use both, so the bounds check must stay ahead of
    // the index.
    IUIElement* GetCell(int column) override {
        return column >= 0 && column < GetCellCount() ? vCells[static_cast<size_t>(column)].Get() : nullptr;
    }
    void SetUserData(int data) override { nUserData = data; }
    int GetUserData() override { return nUserData; }

    // The row owns its cells. A reset slot still counts in GetCellCount, so a row can report two
    // cells and have none in column 1.
    std::vector<COwnerPtr<IUIElement>> vCells;
    int nUserData = 0;
};

// The tests take two routes. Those about the list drive a real one and read the outcome through
// ClickHeader and HeaderStates; those about the sorters call Compare directly on rows from NewRow,
// with no list involved.
class UIListSortingTest : public CListFixture {
protected:
    // A press and a release in the middle of the header cell, through the list.
    static void ClickHeader(IUIListControl* list, int column) {
        // Header cells are children of the list with consecutive ids, so column 1 is child 11. The
        // rectangle is taken in screen coordinates because the list receives the pointer position
        // itself.
        const CTRect<float> rect = ScreenRect(list->GetChild(CLASS_FIRST_HEADER + column));
        const CVec2 centre = {(rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2};
        EXPECT_TRUE(list->OnButtonDown(&centre, LEFT_BUTTON));
        list->OnButtonUp(&centre, LEFT_BUTTON);
    }
    // Covers only the first two columns, name and score. The note column's header is not part of
    // the result.
    static std::vector<int> HeaderStates(IUIListControl* list) {
        return {list->GetChild(CLASS_FIRST_HEADER)->GetCurrentState(),
                list->GetChild(CLASS_FIRST_HEADER + 1)->GetCurrentState()};
    }
    // Column 1's cell shows `key`, column 0's the reverse order's; empty
    // text for no cell.
    CTestRow* NewRow(const wchar_t* key, int userData, bool withCell = true) {
        // The row goes into vRows at once, so the raw pointer returned stays valid until the
        // fixture is destroyed and callers must not delete it.
        auto* row = new CTestRow;
        vRows.emplace_back(row);
        row->nUserData = userData;
        // Column 0 starts with the same text in each row. EachSorterComparesItsOwnKey overwrites
        // it afterwards with the other row's key, which is what makes the two columns' orders
        // opposite.
        for (const wchar_t* text : {L"decoy", key}) {
            auto* cell = new CUIStaticBridge;
            cell->PrepareTextObjects();
            cell->SetStateText(0, text);
            row->vCells.emplace_back(cell);
        }
        // The cell is built and then dropped, not skipped, so the vector keeps two entries and the
        // missing cell is a null inside the range.
        if (!withCell)
            row->vCells[1].Reset();
        return row;
    }

    static constexpr int CLASS_FIRST_HEADER = 10;
    std::vector<COwnerPtr<IUIListRow>> vRows;
};

// The header cells have three states; each click moves a cell to its next
// state before the list sets the one that shows the direction.
TEST_F(UIListSortingTest, HeaderClicksSortAndShowTheDirection) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    Fill(list, {{L"delta", L"2", 1}, {L"Alpha", L"10", 2}, {L"charlie", L"7.5", 3}, {L"Bravo", L"2", 4}});
    // Reading the reports also clears them. Emptying the record here lets the first step, like the
    // later ones, expect exactly one report: its own.
    Reports();
    struct SStep {
        const char* name;
        int column;
        std::vector<int> states;
        std::vector<int> order;
        // The low bit is 1 for ascending, and the column counts in steps of 256: the score column,
        // 1, gives 257 when ascending and 256 when descending.
        int report;
    };
    // The steps build on each other. A newly sorted column shows state 1 and the previous one
    // returns to 0; a repeated column shows 1 when descending and 2 when ascending. Rows 4 and 1
    // both score 2 and stay in the order 4, 1 that the last name sort left, in both directions.
    const SStep steps[] = {
        {"a new column ascends", NAME_COLUMN, {1, 0}, {2, 4, 3, 1}, 1},
        {"the second click descends", NAME_COLUMN, {1, 0}, {1, 3, 4, 2}, 0},
        {"the third click ascends again", NAME_COLUMN, {2, 0}, {2, 4, 3, 1}, 1},
        {"a number column puts the largest first", SCORE_COLUMN, {0, 1}, {2, 3, 4, 1}, 1 + 256},
        {"and then the smallest", SCORE_COLUMN, {0, 1}, {4, 1, 3, 2}, 256},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        ClickHeader(list, step.column);
        EXPECT_EQ(HeaderStates(list), step.states);
        EXPECT_EQ(UserData(list), step.order);
        EXPECT_EQ(Reports(), (std::vector<std::vector<int>>{{UI_NOTIFY_LIST_SORTED, LIST_ID, step.report}}));
        // Rows 0 and 3 are 90 units apart, three rows of 30. Checking the positions shows that the
        // cells were moved as well as the row order changed.
        EXPECT_EQ(Placement(list->GetRow(0)->GetCell(NAME_COLUMN))[1], 33.0f) << "laid out in the new order";
        EXPECT_EQ(Placement(list->GetRow(3)->GetCell(NAME_COLUMN))[1], 123.0f);
    }

    // Other children's changes of state sort nothing.
    for (const int sender : {9, 13, 1}) {
        SUIMessage message = {UI_NOTIFY_STATE_CHANGED, sender, 1};
        list->ProcessMessage(&message);
    }
    // Still the order of the last step, smallest score first.
    EXPECT_EQ(UserData(list), (std::vector<int>{4, 1, 3, 2}));
    EXPECT_TRUE(Reports().empty());
}

// Names b, a, c with the scores 3, 1, 2: by name a b c or c b a, by score
// (largest first when ascending) b c a or a c b.
TEST_F(UIListSortingTest, SortByColumnSetsTheDirectionByItsMode) {
    struct SCall {
        int column;
        int mode;
    };
    struct SCase {
        const char* name;
        std::vector<SCall> calls;
        // The answer of the last call only; the loop overwrites the earlier ones.
        bool answer;
        std::vector<std::wstring> order;
        std::vector<int> states;
    };
    // On a new column, toggling means ascending; on the current sort column it reverses the
    // direction, and a mode outside the three named ones leaves it alone. State 1 is shown for a
    // new column in either direction, so only a repeated ascending sort reaches 2. A column
    // without a sorter answers false and leaves both the order and the header states of the
    // previous sort.
    const SCase cases[] = {
        {"a new column, ascending", {{NAME_COLUMN, LIST_SORT_ASCENDING}}, true, {L"a", L"b", L"c"}, {1, 0}},
        {"a new column, toggled", {{NAME_COLUMN, LIST_SORT_TOGGLE}}, true, {L"a", L"b", L"c"}, {1, 0}},
        {"a new column, descending", {{NAME_COLUMN, LIST_SORT_DESCENDING}}, true, {L"c", L"b", L"a"}, {1, 0}},
        {"ascending twice",
         {{NAME_COLUMN, LIST_SORT_ASCENDING}, {NAME_COLUMN, LIST_SORT_ASCENDING}},
         true,
         {L"a", L"b", L"c"},
         {2, 0}},
        {"ascending, then descending",
         {{NAME_COLUMN, LIST_SORT_ASCENDING}, {NAME_COLUMN, LIST_SORT_DESCENDING}},
         true,
         {L"c", L"b", L"a"},
         {1, 0}},
        {"ascending, then toggled",
         {{NAME_COLUMN, LIST_SORT_ASCENDING}, {NAME_COLUMN, LIST_SORT_TOGGLE}},
         true,
         {L"c", L"b", L"a"},
         {1, 0}},
        {"descending, then toggled",
         {{NAME_COLUMN, LIST_SORT_DESCENDING}, {NAME_COLUMN, LIST_SORT_TOGGLE}},
         true,
         {L"a", L"b", L"c"},
         {2, 0}},
        {"another mode keeps the direction",
         {{NAME_COLUMN, LIST_SORT_ASCENDING}, {NAME_COLUMN, 5}},
         true,
         {L"a", L"b", L"c"},
         {2, 0}},
        {"another column",
         {{NAME_COLUMN, LIST_SORT_ASCENDING}, {SCORE_COLUMN, LIST_SORT_ASCENDING}},
         true,
         {L"b", L"c", L"a"},
         {0, 1}},
        {"another column, descending",
         {{NAME_COLUMN, LIST_SORT_ASCENDING}, {SCORE_COLUMN, LIST_SORT_DESCENDING}},
         true,
         {L"a", L"c", L"b"},
         {0, 1}},
        {"a column without a sorter",
         {{NOTE_COLUMN, LIST_SORT_ASCENDING}},
         false,
         {L"b", L"a", L"c"},
         {0, 0}},
        {"a column without a sorter after a sort",
         {{NAME_COLUMN, LIST_SORT_DESCENDING}, {NOTE_COLUMN, LIST_SORT_ASCENDING}},
         false,
         {L"c", L"b", L"a"},
         {1, 0}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        // Each case reads a new list, because a sort column left from the case before would turn a
        // "new column" into a repeated one.
        IUIListControl* list = ReadList();
        ASSERT_NE(list, nullptr);
        Fill(list, {{L"b", L"3", 1}, {L"a", L"1", 2}, {L"c", L"2", 3}});
        bool answer = false;
        for (const SCall& call : tested.calls)
            answer = list->SortByColumn(call.column, call.mode);
        EXPECT_EQ(answer, tested.answer);
        EXPECT_EQ(ColumnTexts(list, NAME_COLUMN), tested.order);
        EXPECT_EQ(HeaderStates(list), tested.states);
        EXPECT_TRUE(Reports().empty()) << "only a click is reported";
    }
}

// More rows than a sort by insertion handles: 24 names n00 to n23, added
// out of order, scored by their number modulo 3.
TEST_F(UIListSortingTest, RowsOfEqualKeysKeepTheirOrder) {
    // A sort that is not stable can still keep ties in order on a short range, so a handful of
    // rows would prove little.
    constexpr int COUNT = 24;
    // The leading zero makes text order agree with number order: without it "n10" would come
    // before "n2".
    const auto name = [](int n) { return (n < 10 ? L"n0" : L"n") + std::to_wstring(n); };
    // Names in the order the first sort leaves them.
    struct SCase {
        const char* name;
        int firstMode;
        std::vector<int> names;
    };
    std::vector<int> ascending;
    std::vector<int> descending;
    for (int n = 0; n < COUNT; ++n) {
        ascending.push_back(n);
        descending.insert(descending.begin(), n);
    }
    for (const SCase& tested : {SCase{"after an ascending sort", LIST_SORT_ASCENDING, ascending},
                                SCase{"after a descending sort", LIST_SORT_DESCENDING, descending}}) {
        SCOPED_TRACE(tested.name);
        IUIListControl* list = ReadList();
        ASSERT_NE(list, nullptr);
        std::vector<SRowData> rows;
        for (int i = 0; i < COUNT; ++i) {
            // 7 and 24 share no factor, so the products modulo 24 give each number once, in the
            // order 0, 7, 14, 21, 4 and so on.
            const int n = i * 7 % COUNT;
            // The number itself is the user data, so UserData can be compared directly with the
            // lists of numbers.
            rows.push_back({name(n), std::to_wstring(n % 3), n});
        }
        Fill(list, rows);
        ASSERT_TRUE(list->SortByColumn(NAME_COLUMN, tested.firstMode));
        // The expected order below is built from this one, so the test stops here if the first
        // sort is wrong.
        ASSERT_EQ(UserData(list), tested.names);

        // For the number sorter ascending means largest first, which is why true selects
        // LIST_SORT_ASCENDING.
        for (const bool largestFirst : {true, false}) {
            SCOPED_TRACE(largestFirst ? "largest first" : "smallest first");
            ASSERT_TRUE(
                list->SortByColumn(SCORE_COLUMN, largestFirst ? LIST_SORT_ASCENDING : LIST_SORT_DESCENDING));
            // Builds the stable result by hand: one pass over the first order per score, keeping
            // that order within the group. After an ascending first sort, largest first gives 2,
            // 5, ... 23, then 1, 4, ... 22, then 0, 3, ... 21.
            std::vector<int> expected;
            for (int score = 0; score < 3; ++score) {
                for (const int n : tested.names) {
                    if (n % 3 == (largestFirst ? 2 - score : score))
                        expected.push_back(n);
                }
            }
            EXPECT_EQ(UserData(list), expected);
            // The next sort starts from this order: put it back.
            ASSERT_TRUE(list->SortByColumn(NAME_COLUMN, tested.firstMode));
        }
    }
}

// Keys 10 and 2 as texts and as user data; each sorter reads column 1,
// whose order is the reverse of column 0's.
TEST_F(UIListSortingTest, EachSorterComparesItsOwnKey) {
    struct SCase {
        const char* name;
        // The class id the sorter is created from, which the created object must also report as
        // its own.
        int sorter;
        const wchar_t* a;
        const wchar_t* b;
        int userA;
        int userB;
        bool ascending;
        // True when a must come strictly before b. Equal keys give false in both directions;
        // answering true for them would break the strict ordering a sort relies on.
        bool expected;
    };
    // As text "10" precedes "2", because '1' is less than '2'; as a number it also comes first,
    // but because ascending puts the larger value first. '_' lies between the capitals and the
    // small letters, so "_x" precedes "Ax" only when letters are folded to small ones. "none"
    // reads as 0, which is larger than -1. User data ascends from the smallest, and -5 before 3
    // holds only for a signed comparison.
    const SCase cases[] = {
        {"text, 10 and 2", CLASS_ID_UI_LIST_TEXT_SORTER, L"10", L"2", 0, 0, true, true},
        {"text, 10 and 2, descending", CLASS_ID_UI_LIST_TEXT_SORTER, L"10", L"2", 0, 0, false, false},
        {"text, 2 and 10", CLASS_ID_UI_LIST_TEXT_SORTER, L"2", L"10", 0, 0, true, false},
        {"text, 2 and 10, descending", CLASS_ID_UI_LIST_TEXT_SORTER, L"2", L"10", 0, 0, false, true},
        {"text, letters of either case", CLASS_ID_UI_LIST_TEXT_SORTER, L"apple", L"BANANA", 0, 0, true, true},
        {"text, capitals later", CLASS_ID_UI_LIST_TEXT_SORTER, L"Zulu", L"alpha", 0, 0, true, false},
        {"text, letters folded to small ones", CLASS_ID_UI_LIST_TEXT_SORTER, L"_x", L"Ax", 0, 0, true, true},
        {"text, equal but for case", CLASS_ID_UI_LIST_TEXT_SORTER, L"Key", L"kEY", 0, 0, true, false},
        {"text, equal but for case, descending", CLASS_ID_UI_LIST_TEXT_SORTER, L"Key", L"kEY", 0, 0, false,
         false},
        {"text, a prefix first", CLASS_ID_UI_LIST_TEXT_SORTER, L"ab", L"abc", 0, 0, true, true},
        {"number, 10 and 2", CLASS_ID_UI_LIST_NUMBER_SORTER, L"10", L"2", 0, 0, true, true},
        {"number, 10 and 2, descending", CLASS_ID_UI_LIST_NUMBER_SORTER, L"10", L"2", 0, 0, false, false},
        {"number, 2 and 10", CLASS_ID_UI_LIST_NUMBER_SORTER, L"2", L"10", 0, 0, true, false},
        {"number, 2 and 10, descending", CLASS_ID_UI_LIST_NUMBER_SORTER, L"2", L"10", 0, 0, false, true},
        {"number, equal keys", CLASS_ID_UI_LIST_NUMBER_SORTER, L"2", L"2.0", 0, 0, true, false},
        {"number, equal keys, descending", CLASS_ID_UI_LIST_NUMBER_SORTER, L"2.0", L"2", 0, 0, false, false},
        {"number, fractions and exponents", CLASS_ID_UI_LIST_NUMBER_SORTER, L"1e1", L"9.5", 0, 0, true, true},
        {"number, blanks and signs", CLASS_ID_UI_LIST_NUMBER_SORTER, L" -3", L"-4", 0, 0, true, true},
        {"number, trailing text", CLASS_ID_UI_LIST_NUMBER_SORTER, L"12 points", L"9", 0, 0, true, true},
        {"number, text that is no number", CLASS_ID_UI_LIST_NUMBER_SORTER, L"none", L"-1", 0, 0, true, true},
        {"user data, 10 and 2", CLASS_ID_UI_LIST_USER_DATA_SORTER, L"", L"", 10, 2, true, false},
        {"user data, 10 and 2, descending", CLASS_ID_UI_LIST_USER_DATA_SORTER, L"", L"", 10, 2, false, true},
        {"user data, 2 and 10", CLASS_ID_UI_LIST_USER_DATA_SORTER, L"", L"", 2, 10, true, true},
        {"user data, signed", CLASS_ID_UI_LIST_USER_DATA_SORTER, L"", L"", -5, 3, true, true},
        {"user data, equal keys", CLASS_ID_UI_LIST_USER_DATA_SORTER, L"b", L"a", 4, 4, true, false},
        {"user data, equal keys, descending", CLASS_ID_UI_LIST_USER_DATA_SORTER, L"b", L"a", 4, 4, false,
         false},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        const CRefPtr<IUIListSorter> sorter = CreateCommonObject<IUIListSorter>(tested.sorter);
        ASSERT_TRUE(sorter);
        EXPECT_EQ(GetCommonClassID(sorter), tested.sorter);
        CTestRow* a = NewRow(tested.a, tested.userA);
        CTestRow* b = NewRow(tested.b, tested.userB);
        // Each row's column 0 gets the other row's key. A text or number sorter that read the
        // wrong column would give the opposite answer wherever the keys differ.
        a->vCells[0]->SetStateText(0, tested.b);
        b->vCells[0]->SetStateText(0, tested.a);
        EXPECT_EQ(sorter->Compare(1, a, b, tested.ascending), tested.expected);
    }
}

// A missing cell, and a column past the row's cells, read as empty text,
// which is 0 as a number.
TEST_F(UIListSortingTest, AMissingCellReadsAsEmptyText) {
    struct SCase {
        const char* name;
        int sorter;
        int column;
        const wchar_t* other;
        bool expected;
    };
    // In column 5 neither row has a cell, so both read as empty and tie, although the second row
    // holds "a" in column 1. For numbers the empty text counts as 0: it goes ahead of -1, since
    // the larger comes first, and ties with 0.
    const SCase cases[] = {
        {"text", CLASS_ID_UI_LIST_TEXT_SORTER, 1, L"a", true},
        {"text, past the cells", CLASS_ID_UI_LIST_TEXT_SORTER, 5, L"a", false},
        {"number", CLASS_ID_UI_LIST_NUMBER_SORTER, 1, L"-1", true},
        {"number, equal to 0", CLASS_ID_UI_LIST_NUMBER_SORTER, 1, L"0", false},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        const CRefPtr<IUIListSorter> sorter = CreateCommonObject<IUIListSorter>(tested.sorter);
        ASSERT_TRUE(sorter);
        CTestRow* empty = NewRow(L"", 0, false);
        CTestRow* filled = NewRow(tested.other, 0);
        EXPECT_EQ(sorter->Compare(tested.column, empty, filled, true), tested.expected);
        // A row compared with itself must never come before itself, also when its cell is missing.
        EXPECT_FALSE(sorter->Compare(tested.column, empty, empty, true));
    }
}

// Where a locale with a decimal comma is installed, numbers are still read
// with a decimal point.
TEST_F(UIListSortingTest, TheNumberSorterReadsNumbersAsTheCLocaleDoes) {
    const locale_t comma = NewCommaLocale();
    if (comma == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const CRefPtr<IUIListSorter> sorter = CreateCommonObject<IUIListSorter>(CLASS_ID_UI_LIST_NUMBER_SORTER);
    ASSERT_TRUE(sorter);
    CTestRow* larger = NewRow(L"7.5", 0);
    CTestRow* smaller = NewRow(L"7.25", 0);
    CTestRow* withComma = NewRow(L"7,5", 0);
    CTestRow* seven = NewRow(L"7", 0);
    // uselocale changes the locale of the calling thread only and returns the one in force. Both
    // answers are stored first and checked after the restore, and the comma locale is freed only
    // once the thread no longer uses it.
    const locale_t previous = ::uselocale(comma);
    // If the comma were the decimal sign, both texts would stop at the point and read as 7, and
    // the tie would answer false.
    const bool largerFirst = sorter->Compare(1, larger, smaller, true);
    // Reading stops at the comma, so this is 7 against 7, a tie. Read by the comma locale, 7.5
    // would come first and the answer would be true.
    const bool commaFirst = sorter->Compare(1, withComma, seven, true);
    ::uselocale(previous);
    ::freelocale(comma);
    EXPECT_TRUE(largerFirst);
    EXPECT_FALSE(commaFirst) << "\"7,5\" reads as 7";
}

// Row 0, delta, is selected before any sort. By name it moves to index 3. By score it ties with
// Bravo at 2 and stays behind it, again index 3, and by descending name it comes first. The
// selection is thus tied to the row and not to the index, and none of these calls produces a
// report.
TEST_F(UIListSortingTest, TheSelectionFollowsItsRow) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    Fill(list, {{L"delta", L"2", 1}, {L"Alpha", L"10", 2}, {L"charlie", L"7.5", 3}, {L"Bravo", L"2", 4}});
    list->SelectRow(0);
    ASSERT_TRUE(list->SortByColumn(NAME_COLUMN, LIST_SORT_ASCENDING));
    EXPECT_EQ(list->GetSelectedRow(), 3);
    ASSERT_TRUE(list->SortByColumn(SCORE_COLUMN, LIST_SORT_ASCENDING));
    EXPECT_EQ(list->GetSelectedRow(), 3) << "delta, scored 2, after Bravo";
    ASSERT_TRUE(list->SortByColumn(NAME_COLUMN, LIST_SORT_DESCENDING));
    EXPECT_EQ(list->GetSelectedRow(), 0);
    EXPECT_TRUE(Reports().empty());
}

// One sorter object serves two columns here. The user data runs against the names (c is 10, b is
// 20, a is 30), so a descending sort of the name column gives 30, 20, 10 only if the new sorter
// has replaced the text one, which would give 10, 20, 30.
TEST_F(UIListSortingTest, AColumnSortsWithTheSorterItIsGiven) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    Fill(list, {{L"b", L"3", 20}, {L"a", L"1", 30}, {L"c", L"2", 10}});
    const CRefPtr<IUIListSorter> byUserData =
        CreateCommonObject<IUIListSorter>(CLASS_ID_UI_LIST_USER_DATA_SORTER);
    ASSERT_TRUE(byUserData);
    list->SetColumnSorter(NOTE_COLUMN, byUserData);
    EXPECT_TRUE(list->SortByColumn(NOTE_COLUMN, LIST_SORT_ASCENDING));
    EXPECT_EQ(UserData(list), (std::vector<int>{10, 20, 30}));
    list->SetColumnSorter(NAME_COLUMN, byUserData);
    EXPECT_TRUE(list->SortByColumn(NAME_COLUMN, LIST_SORT_DESCENDING));
    EXPECT_EQ(UserData(list), (std::vector<int>{30, 20, 10}));
    // A null sorter makes the column unsortable: the next call answers false and the rows stay as
    // they were.
    list->SetColumnSorter(NAME_COLUMN, nullptr);
    EXPECT_FALSE(list->SortByColumn(NAME_COLUMN, LIST_SORT_ASCENDING));
    EXPECT_EQ(UserData(list), (std::vector<int>{30, 20, 10}));
    // Row -1 is the header row, which stays outside the sorting.
    EXPECT_EQ(list->GetRow(-1)->GetCell(NAME_COLUMN), list->GetChild(10)) << "the header cell stays";
}

// Rows b, a, c are sorted by name; then "aa" joins at the end. Sorting the
// sort column again shows the direction as 1 + ascending.
TEST_F(UIListSortingTest, UpdateListAndReSortRepeatTheLastSort) {
    struct SCase {
        const char* name;
        int mode;
        std::vector<std::wstring> sorted;
        std::vector<std::wstring> updated;
        std::vector<int> states;
    };
    // The first sort shows state 1 in both directions. The states listed here are those after the
    // repeated sort: 1 + 1 for ascending, 1 + 0 for descending.
    const SCase cases[] = {
        {"ascending", LIST_SORT_ASCENDING, {L"a", L"b", L"c"}, {L"a", L"aa", L"b", L"c"}, {2, 0}},
        {"descending", LIST_SORT_DESCENDING, {L"c", L"b", L"a"}, {L"c", L"b", L"aa", L"a"}, {1, 0}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIListControl* list = ReadList();
        ASSERT_NE(list, nullptr);
        Fill(list, {{L"b", L"1", 1}, {L"a", L"2", 2}, {L"c", L"3", 3}});
        ASSERT_TRUE(list->SortByColumn(NAME_COLUMN, tested.mode));
        ASSERT_EQ(ColumnTexts(list, NAME_COLUMN), tested.sorted);
        // Adds to the rows already there. The new row lands in its sorted place without another
        // call to SortByColumn, "aa" falling between "a" and "b" in either direction.
        Fill(list, {{L"aa", L"4", 4}});
        EXPECT_EQ(ColumnTexts(list, NAME_COLUMN), tested.updated);
        EXPECT_EQ(HeaderStates(list), tested.states);
        // Repeating the sort on rows already in order changes nothing: the direction is kept, not
        // toggled, and the header state settles at the same value.
        EXPECT_TRUE(list->ReSort());
        EXPECT_EQ(ColumnTexts(list, NAME_COLUMN), tested.updated);
        EXPECT_EQ(HeaderStates(list), tested.states);
        // The rows are laid out in their sorted places.
        EXPECT_EQ(Placement(list->GetRow(3)->GetCell(NAME_COLUMN))[1], 123.0f);
    }

    // With no earlier sort there is nothing to repeat: filling keeps the order in which the rows
    // were added, ReSort answers false, and no header shows a direction.
    IUIListControl* unsorted = ReadList();
    ASSERT_NE(unsorted, nullptr);
    Fill(unsorted, {{L"b", L"1", 1}, {L"a", L"2", 2}});
    EXPECT_EQ(ColumnTexts(unsorted, NAME_COLUMN), (std::vector<std::wstring>{L"b", L"a"}));
    EXPECT_FALSE(unsorted->ReSort());
    EXPECT_EQ(HeaderStates(unsorted), (std::vector<int>{0, 0}));
}

}  // namespace
