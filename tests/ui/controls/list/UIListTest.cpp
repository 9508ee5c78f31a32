// The list: rows made from the cell templates, removing and selecting them,
// the keys, messages, clicks, hover and wheel, the scroll range and the
// rows' layout, the selection's highlight, and what it does with indices out
// of range and with columns whose template cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "tests/support/DebugOutputCapture.h"
#include "tests/ui/controls/list/ListFixture.h"
#include "ui/window/ElementClasses.h"

namespace {

// Keeps, besides what the recording visitor keeps, the order of the calls:
// "rects" with the texture or "text".
class CTextureOrderVisitor : public CRecordingVisitor {
public:
    // The texture is noted before the base class records the batch, so an entry's place in vOrder
    // is the place of its call. Rectangles drawn without a texture would also leave a null here,
    // which is why the texts are told apart by vTextAt.
    void DrawRects(IGFXTexture* texture, int mode, const SDrawRect* rects, int count) override {
        vOrder.push_back(texture);
        CRecordingVisitor::DrawRects(texture, mode, rects, count);
    }
    // A text leaves a null entry in the same sequence as the batches, so the two kinds of call can
    // be compared by index alone.
    void DrawText(IGFXText* text, const CTRect<float>* rect, int offset, DWORD colour, int flags) override {
        vOrder.push_back(nullptr);
        // The entry was pushed just above, so its index is the size less one.
        vTextAt.push_back(vOrder.size() - 1);
        CRecordingVisitor::DrawText(text, rect, offset, colour, flags);
    }

    // Per call, the texture of rectangles or null for a text.
    std::vector<IGFXTexture*> vOrder;
    // Indices into vOrder of the entries made by texts, in rising order; front() is the first text
    // drawn.
    std::vector<size_t> vTextAt;
};

class UIListTest : public CListFixture {
protected:
    // Only the press is sent, with no release after it: the tests expect the selection to have
    // changed by the time this returns. The result tells whether the list took the press.
    static bool Click(IUIListControl* list, const CVec2& point) {
        return list->OnButtonDown(&point, LEFT_BUTTON);
    }
    // The batches drawn with the selection's texture.
    std::vector<CRecordingVisitor::SRects> Highlights(const CRecordingVisitor& visitor) {
        // Batches are matched by the texture's pointer, so anything else drawn with that texture
        // would be counted as a highlight too. The batches are copied and stay usable after the
        // visitor is gone.
        std::vector<CRecordingVisitor::SRects> found;
        for (const CRecordingVisitor::SRects& batch : visitor.vRects) {
            if (batch.texture == Texture("ui\\empty"))
                found.push_back(batch);
        }
        return found;
    }
};

// A list straight from the factory has read no screen file, so it has no columns. The calls must
// cope with that and answer as for nothing found.
TEST_F(UIListTest, TheFactoryMakesAnEmptyListThatScreenFilesMayName) {
    IUIListControl* list = NewList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetCommonClassID(list), CLASS_ID_UI_LIST);
    EXPECT_EQ(AsUIElement(list), static_cast<IUIElement*>(list));
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_EQ(list->GetSelectedRow(), -1);
    // Index -1 names the header row, which exists even before there are columns; it then has no
    // cells.
    IUIListRow* header = list->GetRow(-1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetCellCount(), 0);
    EXPECT_EQ(list->FindRow(0), -1);
    EXPECT_FALSE(list->ReSort());
    EXPECT_FALSE(list->SortByColumn(0, LIST_SORT_TOGGLE));
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_LIST);
    EXPECT_TRUE(child) << "a screen file may name it as a child";

    // Made for saved games, but no windows.
    for (int classID : {CLASS_ID_UI_LIST_TEXT_SORTER, CLASS_ID_UI_LIST_NUMBER_SORTER,
                        CLASS_ID_UI_LIST_USER_DATA_SORTER, CLASS_ID_UI_LIST_ROW, CLASS_ID_UI_LIST_HEADER}) {
        SCOPED_TRACE(classID);
        const COwnerPtr<IRefCount> object = pFactory->CreateObject(classID);
        ASSERT_TRUE(object);
        EXPECT_EQ(GetCommonClassID(object), classID);
        // These classes come from the same factory, yet the cast to a window must give null, so a
        // screen file cannot use them as children.
        EXPECT_EQ(AsUIElement(object), nullptr);
    }
}

// Columns 0 and 2 share one template, so their cells have the same ID and class. Only the pointers
// show that the template was copied for each place and not handed out twice.
TEST_F(UIListTest, EachRowGetsACellPerColumnMadeFromItsTemplate) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    Fill(list, {{L"Alpha", L"1", 7}, {L"Beta", L"2", 8}, {L"Gamma", L"3", 7}});
    ASSERT_EQ(list->GetRowCount(), 3);
    // Nine distinct pointers are expected from three rows of three cells; a cell shared by two
    // places would leave the set smaller.
    std::set<IUIElement*> cells;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        IUIListRow* row = list->GetRow(i);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->GetCellCount(), 3);
        std::vector<int> ids;
        std::vector<int> classes;
        for (int j = 0; j < 3; ++j) {
            IUIElement* cell = row->GetCell(j);
            ASSERT_NE(cell, nullptr);
            ids.push_back(cell->GetElementID());
            classes.push_back(GetCommonClassID(cell));
            // The parent is the list and not the row: a row refers to its cells, but as windows
            // they belong to the list.
            EXPECT_EQ(cell->GetParent(), static_cast<IUIContainer*>(list));
            cells.insert(cell);
        }
        EXPECT_EQ(ids, (std::vector<int>{NAME_CELL_ID, SCORE_CELL_ID, NAME_CELL_ID}));
        EXPECT_EQ(classes, (std::vector<int>{CLASS_ID_UI_STATIC, CLASS_ID_UI_BUTTON, CLASS_ID_UI_STATIC}));
    }
    EXPECT_EQ(cells.size(), 9u) << "every cell is a window of its own";
    EXPECT_EQ(ColumnTexts(list, NAME_COLUMN), (std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}));
    EXPECT_EQ(ColumnTexts(list, SCORE_COLUMN), (std::vector<std::wstring>{L"1", L"2", L"3"}));

    // The cells are the list's children where they are shown.
    for (int j = 0; j < 3; ++j) {
        IUIElement* cell = list->GetRow(1)->GetCell(j);
        const CTRect<float> rect = ScreenRect(cell);
        // The middle of the cell on the screen is well away from the gaps between cells, so the
        // pick must find this cell and not the list behind it.
        const CVec2 centre = {(rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2};
        EXPECT_EQ(list->Pick(&centre, 2), cell) << j;
    }

    EXPECT_EQ(UserData(list), (std::vector<int>{7, 8, 7}));
    EXPECT_EQ(list->FindRow(7), 0) << "the first of two";
    EXPECT_EQ(list->FindRow(8), 1);
    EXPECT_EQ(list->FindRow(9), -1);
    // The row is given its new value after it was added, and the search must see it: 9 was not
    // found a moment ago and is now found at row 2.
    list->GetRow(2)->SetUserData(9);
    EXPECT_EQ(list->FindRow(9), 2);
}

// Every cell is a child that holds its list: rows past what the list can
// count holders of keep it for the rest of the run, and it is said; the list
// goes on taking rows.
TEST_F(UIListTest, MoreCellsThanTheListCanCountStillTakeTheirRows) {
    // Each row brings three cells, and each cell holds the list as its parent, so the list's
    // holder count grows by three per row.
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    // The capture has to be in place before the rows are added, because the message is written
    // while the count runs over.
    const CDebugOutputCapture said;
    // 1366 rows of three cells make 4098 children, where 1365 rows would make 4095.
    constexpr int ROWS = 1366;
    FillNumbered(list, ROWS);
    ASSERT_EQ(list->GetRowCount(), ROWS);
    IUIListRow* last = list->GetRow(ROWS - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetCell(NOTE_COLUMN)->GetParent(), static_cast<IUIContainer*>(list));
    EXPECT_EQ(ColumnTexts(list, NAME_COLUMN).back(), L"row 1365");
    EXPECT_EQ(list->IsValid(), 1);
    // The interface does not offer the raw count word, so the object is cast across to the base
    // class that keeps it.
    const auto* counted = dynamic_cast<const CRefCountWord*>(list);
    ASSERT_NE(counted, nullptr);
    // The flag sits in the same word as the count. Once it is set the object is no longer freed by
    // its last release, so this list outlives the test.
    EXPECT_NE(counted->GetRefCountWord() & REF_STUCK_ORDINARY, 0u);
    EXPECT_NE(said.Text().find("the object is kept for the rest of the run"), std::string::npos);
}

// Four rows A to D; the selection is set by SelectRow, which tells nobody.
TEST_F(UIListTest, RemovingARowMovesTheSelectionBackAndReportsIt) {
    // `selected` is the row chosen before the removal, `expected` the selection afterwards, with
    // -1 for none, and `left` the names that remain in order.
    struct SCase {
        const char* name;
        int selected;
        int removed;
        int expected;
        std::vector<std::wstring> left;
    };
    // Removing the selected row clears the selection and does not pass it to a neighbour. A row
    // removed before it shifts it by one, as 3 becomes 2 when row 2 goes; a row removed after it
    // leaves the number as it was.
    const SCase cases[] = {
        {"the selected row", 2, 2, -1, {L"A", L"B", L"D"}},
        {"the first row, selected", 0, 0, -1, {L"B", L"C", L"D"}},
        {"a row before the selection", 2, 0, 1, {L"B", L"C", L"D"}},
        {"the row just before the selection", 3, 2, 2, {L"A", L"B", L"D"}},
        {"a row after the selection", 1, 3, 1, {L"A", L"B", L"C"}},
        {"no selection", -1, 1, -1, {L"A", L"C", L"D"}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIListControl* list = ReadList();
        ASSERT_NE(list, nullptr);
        Fill(list, {{L"A", L"1", 1}, {L"B", L"2", 2}, {L"C", L"3", 3}, {L"D", L"4", 4}});
        list->SelectRow(tested.selected);
        ASSERT_EQ(list->GetSelectedRow(), tested.selected);
        EXPECT_TRUE(Reports().empty()) << "selecting by a call tells nobody";
        // The test holds its own references to the row and its cell, so both can still be asked
        // about after the list has dropped them. With plain pointers the checks below could read
        // freed memory.
        const CRefPtr<IUIListRow> removedRow = list->GetRow(tested.removed);
        const CRefPtr<IUIElement> removedCell = removedRow->GetCell(NAME_COLUMN);
        // A cell of a row that stays: row 0, or row 1 when row 0 is the one to go. It shows that
        // the removal does not reach the neighbours' cells.
        const CRefPtr<IUIElement> keptCell = list->GetRow(tested.removed == 0 ? 1 : 0)->GetCell(NAME_COLUMN);

        list->RemoveRow(tested.removed);
        EXPECT_EQ(list->GetRowCount(), 3);
        EXPECT_EQ(list->GetSelectedRow(), tested.expected);
        // Exactly one report is expected in each case, even where the selection's number has not
        // changed, as with row 3 removed after selected row 1, or with no selection at all.
        EXPECT_EQ(Reports(),
                  (std::vector<std::vector<int>>{{UI_NOTIFY_LIST_SELECTION, LIST_ID, tested.expected}}));
        EXPECT_EQ(ColumnTexts(list, NAME_COLUMN), tested.left);
        EXPECT_FALSE(removedCell->IsValid()) << "neither the row nor the list holds the cell any more";
        EXPECT_FALSE(removedRow->IsValid()) << "the list let the row go";
        // The row must also give up its cells, or a caller still holding the row would keep them
        // alive.
        EXPECT_EQ(removedRow->GetCellCount(), 0);
        EXPECT_TRUE(keptCell->IsValid());
    }
}

// Ten rows of 30 in a view of 164 (200 - 2 x 6 - 20 - 4); row 3 is
// selected before the view is scrolled to the start position. Without a
// header the view is 188 and rows whose top lies in the top space count
// as shown.
TEST_F(UIListTest, SelectRowTakesOnlyRowsAndScrollsThemIntoView) {
    struct SCase {
        const char* name;
        bool header;
        int start;
        int selected;
        int expected;
        int position;
    };
    // The list scrolls by the least that shows the whole row. Row 5 ends at 180, so a view of 164
    // moves to 16; row 7 ends at 240 and gives 76. A row above is brought to the top, so row 1
    // gives 30. Without a header row 6 ends at 210, and 210 - 188 is 22.
    const SCase cases[] = {
        {"a row in view", true, 0, 2, 2, 0},
        {"the last row wholly in view", true, 0, 4, 4, 0},
        {"a row partly below", true, 0, 5, 5, 16},
        {"a row far below", true, 0, 7, 7, 76},
        {"a row partly above", true, 40, 1, 1, 30},
        {"a row far above", true, 76, 0, 0, 0},
        {"-1", true, 40, -1, 3, 40},
        {"past the last row", true, 0, 10, 3, 0},
        {"far below zero", true, 0, INT_MIN, 3, 0},
        {"no header, a row partly above", false, 40, 1, 1, 30},
        {"no header, a row whose top is in the top space", false, 27, 1, 1, 27},
        {"no header, a row partly below", false, 0, 6, 6, 22},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SListFile file;
        // The keys are replaced and not added to, so only these three spacings remain and nothing
        // in them asks for a header.
        if (!tested.header)
            file.keys = Attribute("LeftSpace", 10) + Attribute("TopSpace", 6) + Attribute("VSubSpace", 3);
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        FillNumbered(list, 10);
        // Row 3 ends at 120 and so lies within the view: selecting it does not scroll, and a
        // refused index can be recognised by the selection staying at 3.
        list->SelectRow(3);
        ASSERT_EQ(ScrollPosition(list), 0);
        ScrollBarOf(list)->SetPosition(tested.start);
        ASSERT_EQ(ScrollPosition(list), tested.start);
        // Reading the reports also empties the record, so what is read later comes only from the
        // calls made after this point.
        Reports();

        list->SelectRow(tested.selected);
        // -1 is refused like any other index that is no row: SelectRow cannot be used to clear the
        // selection.
        EXPECT_EQ(list->GetSelectedRow(), tested.expected);
        EXPECT_EQ(ScrollPosition(list), tested.position);
        EXPECT_TRUE(Reports().empty());
    }
}

// Rows of 30 in a view of 164.
TEST_F(UIListTest, TheScrollRangeIsWhatTheRowsDoNotFit) {
    struct SCase {
        const char* name;
        int rows;
        bool alwaysShown;
        int maximum;
        bool shown;
    };
    // The maximum is the rows' total height less the view, and not below zero: five rows take 150
    // and fit, six take 180 and leave 16, ten take 300 and leave 136.
    const SCase cases[] = {
        {"no rows", 0, true, 0, true},
        {"no rows, the bar shown when needed", 0, false, 0, false},
        {"rows that fit", 5, true, 0, true},
        {"rows that fit, the bar shown when needed", 5, false, 0, false},
        {"one row more", 6, false, 16, true},
        {"many rows", 10, true, 136, true},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SListFile file;
        // With 0 the bar is shown only while there is something to scroll; with 1 it stays shown
        // even when its range is empty.
        file.keys += Attribute("SBVisible", tested.alwaysShown ? 1 : 0);
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        FillNumbered(list, tested.rows);
        IUIScrollBar* bar = ScrollBarOf(list);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->IsVisible(), tested.shown);
        // The bar holds a position to its range, so asking for the largest integer and reading the
        // position back gives the maximum.
        bar->SetPosition(INT_MAX);
        EXPECT_EQ(bar->GetPosition(), tested.maximum);
    }

    // The range follows the rows that go.
    SListFile file;
    file.keys += Attribute("SBVisible", 0);
    IUIListControl* list = ReadList(file.Text());
    ASSERT_NE(list, nullptr);
    // Eight rows take 240, which leaves a range of 76, so the position of 50 set below is a valid
    // one.
    FillNumbered(list, 8);
    IUIScrollBar* bar = ScrollBarOf(list);
    bar->SetPosition(50);
    for (int i = 0; i < 3; ++i)
        list->RemoveRow(0);
    // After three removals five rows are left, 150 points in all, and they fit. The update must
    // then shrink the range to nothing, which pulls the position from 50 to 0 and hides the bar.
    list->UpdateList();
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_FALSE(bar->IsVisible());
}

// Columns start 10 points in, each cell 2 points inside its column and 3
// inside its row; the rows start below the top space and the header band
// (6 + 3 + 20 + 4 = 33) and are hidden once they are wholly out of view.
TEST_F(UIListTest, RowsAreLaidOutBelowTheHeaderAndClippedToTheirBand) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    FillNumbered(list, 10);
    // The header cells take their columns' full widths of 120 and 80, without the inset that the
    // rows' cells have. On the screen the list's own corner, 100 and 50, is added.
    EXPECT_EQ(Placement(list->GetChild(10)), (std::vector<float>{10, 4, 120, 20}));
    EXPECT_EQ(Edges(ScreenRect(list->GetChild(10))), (std::vector<float>{110, 54, 230, 74}));
    EXPECT_EQ(Placement(list->GetChild(11)), (std::vector<float>{130, 4, 80, 20}));
    EXPECT_EQ(Placement(ScrollBarOf(list)), (std::vector<float>{0, 0, 16, 200}));

    // Start and width of each column; a start is the one before plus its width: 10 + 120 = 130,
    // and 130 + 80 = 210.
    const float columns[][2] = {{10, 120}, {130, 80}, {210, 60}};
    struct SCase {
        int position;
        int row;
        bool shown;
    };
    // Row 0 at position 40 ends 10 above the view and is hidden. Row 6 at position 0 starts at
    // 180, past the view of 164, and its cells still count as visible; row 7, at 210, is hidden.
    // So IsVisible alone does not tell that a row can be seen.
    const SCase cases[] = {
        {0, 0, true},  {0, 6, true},  {0, 7, false},  {40, 0, false},
        {40, 1, true}, {40, 7, true}, {40, 8, false}, {136, 9, true},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(std::to_string(tested.position) + ", row " + std::to_string(tested.row));
        ScrollBarOf(list)->SetPosition(tested.position);
        ASSERT_EQ(ScrollPosition(list), tested.position);
        IUIListRow* row = list->GetRow(tested.row);
        // The cell's top within the list: row 1 at position 40 gives 30 - 40 + 33 = 23, which lies
        // partly under the header.
        const float y = static_cast<float>(ROW_HEIGHT * tested.row - tested.position) + 33;
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            IUIElement* cell = row->GetCell(j);
            EXPECT_EQ(cell->IsVisible(), tested.shown);
            // Where a hidden cell has been left is no part of the contract, so only its visibility
            // is checked.
            if (!tested.shown)
                continue;
            const float x = columns[j][0] + 2;
            const float width = columns[j][1] - 4;
            EXPECT_EQ(Placement(cell), (std::vector<float>{x, y, width, 24}));
            EXPECT_EQ(Edges(ScreenRect(cell)),
                      (std::vector<float>{100 + x, 50 + y, 100 + x + width, 74 + y}));
        }
        // The text shows only inside the rows' band.
        CRecordingVisitor visitor;
        row->GetCell(NAME_COLUMN)->Visit(&visitor);
        if (tested.shown) {
            // The rectangle handed on with the text is as high as the band and not as the cell,
            // whichever row is drawn; this is what cuts off rows that stick out above or below.
            ASSERT_EQ(visitor.vTexts.size(), 1u);
            EXPECT_EQ(visitor.vTexts[0].rect.y1, BAND_TOP);
            EXPECT_EQ(visitor.vTexts[0].rect.y2, BAND_BOTTOM);
        }
    }
}

// The scroll bar is 16 wide whatever the file says.
TEST_F(UIListTest, AScrollBarOnTheLeftMovesTheColumnsWhileItIsShown) {
    struct SCase {
        const char* name;
        std::string keys;
        int rows;
        float x;
    };
    // The first cell starts at 10 + 2 = 12, and a shown bar on the left adds its 16, which makes
    // 28. Two rows fit, so a bar shown when needed takes no room; ten rows do not, and the columns
    // move over. The width of 99 must have no effect.
    const SCase cases[] = {
        {"on the right", "", 2, 12},
        {"on the left", Attribute("LeftSB", 1) + Attribute("SBWidth", 99), 2, 28},
        {"on the left, hidden", Attribute("LeftSB", 1) + Attribute("SBVisible", 0), 2, 12},
        {"on the left, shown when needed", Attribute("LeftSB", 1) + Attribute("SBVisible", 0), 10, 28},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SListFile file;
        file.keys += tested.keys;
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        FillNumbered(list, tested.rows);
        EXPECT_EQ(Placement(list->GetRow(0)->GetCell(NAME_COLUMN))[0], tested.x);
        // The second column is 120 further on in each case: the columns move together and none
        // gives up width to the bar.
        EXPECT_EQ(Placement(list->GetRow(0)->GetCell(SCORE_COLUMN))[0], tested.x + 120);
    }
}

TEST_F(UIListTest, UpAndDownMoveTheSelectionOnlyFromARow) {
    // Taken by nothing in the list: the slider takes the arrows.
    constexpr int KEY_A = 65;
    struct SCase {
        const char* name;
        int selected;
        int key;
        bool down;
        bool answer;
        int expected;
    };
    // A step that cannot be made is answered with false and reports nothing, so the key is left
    // for others. That holds at both ends of the list and without a selection: the arrows do not
    // pick a first row.
    const SCase cases[] = {
        {"Up without a selection", -1, KEY_UP, true, false, -1},
        {"Down without a selection", -1, KEY_DOWN, true, false, -1},
        {"Up", 2, KEY_UP, true, true, 1},
        {"Up from the first row", 0, KEY_UP, true, false, 0},
        {"Down", 2, KEY_DOWN, true, true, 3},
        {"Down from the last row", 3, KEY_DOWN, true, false, 3},
        {"a released key", 2, KEY_UP, false, false, 2},
        {"another key", 2, KEY_A, true, false, 2},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        const bool stepKey = tested.key == KEY_UP || tested.key == KEY_DOWN;
        // Each step is tried twice, as a key and as the slider's step message, and both must end
        // the same. Released and other keys have no message to match them and are tried only as
        // keys.
        for (const bool byMessage : {false, true}) {
            if (byMessage && !(stepKey && tested.down))
                continue;
            SCOPED_TRACE(byMessage ? "message" : "key");
            IUIListControl* list = ReadList();
            ASSERT_NE(list, nullptr);
            FillNumbered(list, 4);
            // The list is new on each round and has no selection yet, so the cases with -1 start
            // right even though SelectRow ignores that index.
            list->SelectRow(tested.selected);
            Reports();
            bool answer = false;
            if (byMessage) {
                SUIMessage message = {tested.key == KEY_UP ? UI_SLIDER_STEP_BACK : UI_SLIDER_STEP_FORWARD, 0,
                                      0};
                answer = list->ProcessMessage(&message) != 0;
            } else {
                answer = list->OnKey(0, tested.key, tested.down, 0);
            }
            EXPECT_EQ(answer, tested.answer);
            EXPECT_EQ(list->GetSelectedRow(), tested.expected);
            const std::vector<std::vector<int>> reports =
                tested.answer
                    ? std::vector<std::vector<int>>{{UI_NOTIFY_LIST_SELECTION, LIST_ID, tested.expected}}
                    : std::vector<std::vector<int>>{};
            EXPECT_EQ(Reports(), reports);
        }
    }

    // A hidden list must leave the keys alone, even with a selected row that could move.
    IUIListControl* hidden = ReadList();
    ASSERT_NE(hidden, nullptr);
    FillNumbered(hidden, 4);
    hidden->SelectRow(2);
    hidden->ShowWindow(0);
    EXPECT_FALSE(hidden->OnKey(0, KEY_UP, true, 0));
    EXPECT_EQ(hidden->GetSelectedRow(), 2);
}

// Ten rows of 30 in a view of 164.
TEST_F(UIListTest, TheKeysScrollTheSelectionIntoView) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    FillNumbered(list, 10);
    list->SelectRow(4);
    Reports();
    struct SStep {
        int key;
        int selected;
        int position;
    };
    // The steps build on one another. Row 5 ends at 180 and needs 16, row 6 ends at 210 and needs
    // 46. On the way up the view stays at 46 as long as the row's top is at or below it, which
    // holds down to row 2 at 60; row 1 at 30 and row 0 then pull it back.
    const SStep steps[] = {{KEY_DOWN, 5, 16}, {KEY_DOWN, 6, 46}, {KEY_UP, 5, 46}, {KEY_UP, 4, 46},
                           {KEY_UP, 3, 46},   {KEY_UP, 2, 46},   {KEY_UP, 1, 30}, {KEY_UP, 0, 0}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.selected);
        EXPECT_TRUE(list->OnKey(0, step.key, true, 0));
        EXPECT_EQ(list->GetSelectedRow(), step.selected);
        EXPECT_EQ(ScrollPosition(list), step.position);
        EXPECT_EQ(Reports(),
                  (std::vector<std::vector<int>>{{UI_NOTIFY_LIST_SELECTION, LIST_ID, step.selected}}));
    }
}

// The slider steps 7 per key.
TEST_F(UIListTest, TheStepsGoToTheScrollBarWhileItHasTheFocus) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    FillNumbered(list, 10);
    list->SelectRow(2);
    IUIScrollBar* bar = ScrollBarOf(list);
    bar->SetPosition(40);
    // The focus decides who gets the arrows: with a selected row and no focus on the bar they
    // would move the selection.
    bar->SetFocus(true);
    Reports();

    EXPECT_TRUE(list->OnKey(0, KEY_UP, true, 0));
    EXPECT_EQ(bar->GetPosition(), 33);
    EXPECT_TRUE(list->OnKey(0, KEY_DOWN, true, 0));
    EXPECT_EQ(bar->GetPosition(), 40);
    // The same steps sent as messages must not reach the selection either. Where they leave the
    // bar is not fixed here, so the last check works from the position read back.
    for (const int code : {UI_SLIDER_STEP_BACK, UI_SLIDER_STEP_FORWARD}) {
        SUIMessage message = {code, 0, 0};
        list->ProcessMessage(&message);
    }
    EXPECT_EQ(list->GetSelectedRow(), 2);
    EXPECT_TRUE(Reports().empty());
    // The rows followed the scroll bar.
    EXPECT_EQ(Placement(list->GetRow(2)->GetCell(NAME_COLUMN))[1], 60.0f - bar->GetPosition() + 33);
}

// The scroll bar (1) and its slider (3) report the position; their reports
// lay the rows out again.
TEST_F(UIListTest, TheScrollBarsReportsLayTheRowsOut) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    FillNumbered(list, 3);
    IUIElement* cell = list->GetRow(1)->GetCell(NAME_COLUMN);
    // The right placement is kept first, since each case moves the cell away and looks whether it
    // came back.
    const std::vector<float> placed = Placement(cell);
    struct SCase {
        int sender;
        int answer;
        bool laidOut;
    };
    // Senders 1 and 3 are answered with 1. The others are left with 0 and must cause no layout,
    // among them 10, which is a header cell.
    for (const SCase& tested :
         {SCase{1, 1, true}, SCase{3, 1, true}, SCase{7, 0, false}, SCase{10, 0, false}}) {
        SCOPED_TRACE(tested.sender);
        const CVec2 elsewhere = {500, 500};
        // Nothing but a new layout brings the cell back from here, so its place afterwards shows
        // whether one was made.
        cell->SetPlacement(&elsewhere, nullptr);
        SUIMessage message = {UI_NOTIFY_POSITION_CHANGED, tested.sender, 0};
        EXPECT_EQ(list->ProcessMessage(&message), tested.answer);
        EXPECT_EQ(Placement(cell) == placed, tested.laidOut);
    }
}

// Row r lies from 80 + 30 r - position on the screen; the header band from
// 54 to 74; the scroll bar from x 384.
TEST_F(UIListTest, AClickSelectsTheRowUnderThePointWithoutScrolling) {
    struct SCase {
        const char* name;
        int rows;
        int position;
        int selected;
        CVec2 point;
        int answer;  // -1: either
        int expected;
    };
    // At x 229 the point is in the gap between the first cell, which ends at 228, and the second,
    // which starts at 232: the whole width of a row counts. With the list scrolled by 40, row 1
    // lies from 70 to 100 and is hit at 95. Row 5 lies from 230 to 260, and a click at 240 selects
    // it without bringing it into view.
    const SCase cases[] = {
        {"the first row", 4, 0, -1, {170, 95}, 1, 0},
        {"the second row, between cells", 4, 0, -1, {229, 125}, 1, 1},
        {"the top space above the rows", 4, 0, -1, {170, 78}, 1, -1},
        {"a header cell", 4, 0, -1, {170, 64}, 1, -1},
        {"below the last row", 4, 0, 2, {170, 215}, 1, 2},
        {"the scroll bar over a row", 4, 0, -1, {392, 125}, -1, -1},
        {"outside the list", 4, 0, 2, {500, 125}, 0, 2},
        {"a scrolled list", 10, 40, -1, {170, 95}, 1, 1},
        {"a row partly below the view", 10, 0, -1, {170, 240}, 1, 5},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIListControl* list = ReadList();
        ASSERT_NE(list, nullptr);
        FillNumbered(list, tested.rows);
        list->SelectRow(tested.selected);
        // The position is set after the selection, because selecting may scroll.
        ScrollBarOf(list)->SetPosition(tested.position);
        Reports();
        const bool answer = Click(list, tested.point);
        if (tested.answer >= 0) {
            EXPECT_EQ(answer, tested.answer == 1);
        }
        EXPECT_EQ(list->GetSelectedRow(), tested.expected);
        // Only a change is reported. A press on the header or below the rows is taken but leaves
        // the selection alone, so it reports nothing.
        const std::vector<std::vector<int>> reports =
            tested.expected != tested.selected
                ? std::vector<std::vector<int>>{{UI_NOTIFY_LIST_SELECTION, LIST_ID, tested.expected}}
                : std::vector<std::vector<int>>{};
        EXPECT_EQ(Reports(), reports);
        // The scroll bar moves by its own rules.
        if (tested.answer >= 0) {
            EXPECT_EQ(ScrollPosition(list), tested.position);
        }
    }

    // The selected row again tells nobody.
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    FillNumbered(list, 4);
    ASSERT_TRUE(Click(list, {170, 125}));
    // This also empties the record, so the second click on row 1 is judged by itself.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Click(list, {170, 125}));
    EXPECT_EQ(list->GetSelectedRow(), 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(UIListTest, TheRowUnderTheMouseIsReportedOnEveryCall) {
    struct SCase {
        const char* name;
        int rows;
        int position;
        CVec2 point;
        bool answer;
        int row;  // -1: no report
    };
    const SCase cases[] = {
        {"a row", 4, 0, {170, 125}, true, 1},
        {"the header band", 4, 0, {170, 60}, true, -1},
        {"the top space", 4, 0, {170, 78}, true, -1},
        {"below the rows", 4, 0, {170, 215}, true, -1},
        {"outside the list", 4, 0, {500, 125}, false, -1},
        {"a scrolled list", 10, 40, {170, 95}, true, 1},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIListControl* list = ReadList();
        ASSERT_NE(list, nullptr);
        FillNumbered(list, tested.rows);
        ScrollBarOf(list)->SetPosition(tested.position);
        Reports();
        // The same point is sent twice: the list does not remember the last row it reported, so a
        // listener gets one report per call and must cope with repeats.
        for (int call = 0; call < 2; ++call)
            EXPECT_EQ(list->OnMouseOver(&tested.point), tested.answer);
        const std::vector<int> report = {UI_NOTIFY_LIST_HOVER, LIST_ID, tested.row};
        const std::vector<std::vector<int>> reports =
            tested.row >= 0 ? std::vector<std::vector<int>>{report, report} : std::vector<std::vector<int>>{};
        EXPECT_EQ(Reports(), reports);
        // Hovering reports the row but does not select it.
        EXPECT_EQ(list->GetSelectedRow(), -1);
    }
}

// From 40 of 0 to 136, by 125/24 per notch unless the file says otherwise.
TEST_F(UIListTest, TheWheelTurnsTheScrollBarByItsMultiplier) {
    struct SCase {
        const char* name;
        std::string keys;
        CVec2 point;
        float delta;
        bool answer;
        int position;
    };
    // One notch is about 5.21, and the fraction of the new position is dropped: 45.21 gives 45,
    // 34.79 gives 34, and three notches give 55.63 and so 55. The file's 2.5 for two notches gives
    // exactly 45. A hundred notches stop at the end of the range.
    const SCase cases[] = {
        {"a notch down", "", {200, 150}, 1, true, 45},
        {"a notch up", "", {200, 150}, -1, true, 34},
        {"three notches", "", {200, 150}, 3, true, 55},
        {"over the header", "", {200, 60}, 1, true, 45},
        {"past the end", "", {200, 150}, 100, true, 136},
        {"the file's multiplier", " MouseWheelMul=\"2.5\"", {200, 150}, 2, true, 45},
        {"outside the list", "", {500, 150}, 1, false, 40},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SListFile file;
        file.keys += tested.keys;
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        FillNumbered(list, 10);
        ScrollBarOf(list)->SetPosition(40);
        EXPECT_EQ(list->OnMouseWheel(&tested.point, 0, tested.delta), tested.answer);
        EXPECT_EQ(ScrollPosition(list), tested.position);
        // The rows follow: the first one wholly below the top.
        const int shown = tested.position / ROW_HEIGHT + 1;
        EXPECT_EQ(Placement(list->GetRow(shown)->GetCell(NAME_COLUMN))[1],
                  static_cast<float>(ROW_HEIGHT * shown - tested.position + 33));
    }

    SListFile file;
    // These children replace the default ones and leave out the scroll bar. The list must then
    // decline the wheel, even with the point inside it and more rows than fit.
    file.children = HeaderCellItem(10) + HeaderCellItem(11);
    IUIListControl* list = ReadList(file.Text());
    ASSERT_NE(list, nullptr);
    FillNumbered(list, 10);
    const CVec2 inside = {200, 150};
    EXPECT_FALSE(list->OnMouseWheel(&inside, 0, 1)) << "no scroll bar";
}

// The tiles: the row's own (0, 0, 200, 30), a flat one 20 above it and a
// tall one from 10 above to 300 below, untextured; the band runs from 74
// to 244 and the selected row's top lies at 80 + 30 r - position.
TEST_F(UIListTest, TheHighlightIsCutToTheRowsBandInOneBatch) {
    const std::string tiles =
        "<Selection_Texture>ui\\empty</Selection_Texture><SelTileRects>"
        "<item><rect x1=\"0\" y1=\"0\" x2=\"200\" y2=\"30\"/></item>"
        "<item><rect x1=\"5\" y1=\"-20\" x2=\"60\" y2=\"-20\"/></item>"
        "<item><rect x1=\"0\" y1=\"-10\" x2=\"20\" y2=\"300\"/></item></SelTileRects>";
    struct SCase {
        const char* name;
        std::string place;
        int selected;
        int position;
        // left, top, right, bottom, v1, v2 of each tile; none when empty.
        std::vector<std::vector<float>> rects;
    };
    const std::string standard = SListFile().place;
    // A cut tile has its v range cut in proportion. The tall tile of row 0 runs from 70 to 380, so
    // the band keeps 4/310 to 174/310 of it. The flat tile has no height to divide by and passes
    // uncut, even at 60 above the band. At a fraction of a point the tiles start on whole points,
    // while the band keeps its half. In the last case the tall tile would cross the band, yet
    // nothing is drawn: the row decides.
    const SCase cases[] = {
        {"the first row",
         standard,
         0,
         0,
         {{110, 80, 310, 110, 0, 1},
          {115, 60, 170, 60, 0, 1},
          {110, 74, 130, 244, 4.0f / 310, 174.0f / 310}}},
        {"a row partly above",
         standard,
         1,
         40,
         {{110, 74, 310, 100, 4.0f / 30, 1},
          {115, 50, 170, 50, 0, 1},
          {110, 74, 130, 244, 14.0f / 310, 184.0f / 310}}},
        {"a row partly below",
         standard,
         5,
         0,
         {{110, 230, 310, 244, 0, 14.0f / 30},
          {115, 210, 170, 210, 0, 1},
          {110, 220, 130, 244, 0, 24.0f / 310}}},
        {"a list at a fraction of a point",
         "<WindowPos x=\"100.5\" y=\"50.5\"/><WindowSize x=\"300\" y=\"200\"/>",
         0,
         0,
         {{110, 80, 310, 110, 0, 1},
          {115, 60, 170, 60, 0, 1},
          {110, 74.5f, 130, 244.5f, 4.5f / 310, 174.5f / 310}}},
        {"a row below the view", standard, 6, 0, {}},
        {"a row just above the view", standard, 0, 60, {}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SListFile file;
        file.place = tested.place;
        file.selection = tiles;
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        FillNumbered(list, 10);
        list->SelectRow(tested.selected);
        // Selecting row 5 scrolls to 16, so the position wanted by the case has to be set
        // afterwards.
        ScrollBarOf(list)->SetPosition(tested.position);
        ASSERT_EQ(ScrollPosition(list), tested.position);
        CTextureOrderVisitor visitor;
        list->Visit(&visitor);
        const std::vector<CRecordingVisitor::SRects> found = Highlights(visitor);
        if (tested.rects.empty()) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        // The three tiles must come in a single call, in the file's order, as the comparison below
        // goes by index.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].mode, UI_VISITOR_QUADS);
        ASSERT_EQ(found[0].rects.size(), tested.rects.size());
        for (size_t i = 0; i < tested.rects.size(); ++i) {
            SCOPED_TRACE(i);
            const SDrawRect& rect = found[0].rects[i];
            const std::vector<float>& expected = tested.rects[i];
            EXPECT_FLOAT_EQ(rect.left, expected[0]);
            EXPECT_FLOAT_EQ(rect.top, expected[1]);
            EXPECT_FLOAT_EQ(rect.right, expected[2]);
            EXPECT_FLOAT_EQ(rect.bottom, expected[3]);
            EXPECT_FLOAT_EQ(rect.u1, 0);
            // The v values come from a division and are compared with a small tolerance.
            EXPECT_NEAR(rect.v1, expected[4], 1e-6);
            EXPECT_FLOAT_EQ(rect.u2, 1);
            EXPECT_NEAR(rect.v2, expected[5], 1e-6);
            EXPECT_EQ(rect.diffuse, 0xFFFFFFFFu);
            EXPECT_EQ(rect.specular, 0xFF000000u);
            EXPECT_EQ(rect.z, 0.0f);
        }
        // Under the cells: drawn before any of their texts.
        ASSERT_FALSE(visitor.vTextAt.empty());
        // The first entry with the selection's texture; it is sure to be there, as the highlight
        // was found above. An index smaller than the first text's means that the texts are painted
        // over it.
        const auto at = std::find(visitor.vOrder.begin(), visitor.vOrder.end(), Texture("ui\\empty"));
        EXPECT_LT(static_cast<size_t>(at - visitor.vOrder.begin()), visitor.vTextAt.front());
    }
}

TEST_F(UIListTest, NoHighlightWithoutATextureOrASelection) {
    struct SCase {
        const char* name;
        std::string selection;
        bool highlighted;
    };
    // The tiles alone are not enough. If the texture is missing or cannot be found, the highlight
    // is left out entirely and is not drawn as plain rectangles.
    const SCase cases[] = {
        {"a texture and tiles", SListFile().selection, true},
        {"tiles without a texture",
         "<SelTileRects><item><rect x1=\"0\" y1=\"0\" x2=\"200\" y2=\"30\"/></item></SelTileRects>", false},
        {"a texture that is not there",
         "<Selection_Texture>ui\\lost</Selection_Texture>"
         "<SelTileRects><item><rect x1=\"0\" y1=\"0\" x2=\"200\" y2=\"30\"/></item></SelTileRects>",
         false},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SListFile file;
        file.selection = tested.selection;
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        FillNumbered(list, 4);
        // The same list is drawn first without a selection, so what the scroll bar and cells draw
        // need not be known: selecting may add one batch at most and no text.
        CRecordingVisitor unselected;
        list->Visit(&unselected);
        EXPECT_TRUE(Highlights(unselected).empty());

        list->SelectRow(1);
        CRecordingVisitor selected;
        list->Visit(&selected);
        EXPECT_EQ(selected.vRects.size(), unselected.vRects.size() + (tested.highlighted ? 1 : 0));
        EXPECT_EQ(selected.vTexts.size(), unselected.vTexts.size());

        list->ShowWindow(0);
        CRecordingVisitor hidden;
        list->Visit(&hidden);
        EXPECT_TRUE(hidden.vRects.empty());
        EXPECT_TRUE(hidden.vTexts.empty());
    }
}

TEST_F(UIListTest, IndicesOutOfRangeChangeNothing) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    Fill(list, {{L"B", L"1", 1}, {L"A", L"2", 2}, {L"C", L"3", 3}});
    list->SelectRow(1);
    Reports();
    // 3 is the first index past the last row. -1 is the header for GetRow, but RemoveRow and
    // SelectRow must refuse it as well; only the check for null leaves it out.
    for (const int row : {3, 4, -1, -2, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(row);
        list->RemoveRow(row);
        EXPECT_EQ(list->GetRowCount(), 3);
        if (row != -1) {
            EXPECT_EQ(list->GetRow(row), nullptr);
        }
        list->SelectRow(row);
        EXPECT_EQ(list->GetSelectedRow(), 1);
    }
    EXPECT_TRUE(Reports().empty());

    IUIListRow* header = list->GetRow(-1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetCellCount(), 3);
    const CRefPtr<IUIListSorter> sorter =
        CreateCommonObject<IUIListSorter>(CLASS_ID_UI_LIST_USER_DATA_SORTER);
    ASSERT_TRUE(sorter);
    // The sorter is a real one, so a column index that slipped through would show up as a sort
    // that succeeds.
    for (const int column : {3, 4, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(header->GetCell(column), nullptr);
        EXPECT_EQ(list->GetRow(0)->GetCell(column), nullptr);
        list->SetColumnSorter(column, sorter);
        EXPECT_FALSE(list->SortByColumn(column, LIST_SORT_TOGGLE));
    }
    // NOTE_COLUMN is the last column, next to the refused index 3, and has no sorter of its own.
    // If the sorter had landed there, this call would succeed.
    EXPECT_FALSE(list->SortByColumn(NOTE_COLUMN, LIST_SORT_TOGGLE)) << "no neighbour took the sorter";
    // State changes of senders far from the header cells sort nothing.
    for (const int sender : {INT_MIN, INT_MAX, 9, 13}) {
        SUIMessage changed = {UI_NOTIFY_STATE_CHANGED, sender, 1};
        list->ProcessMessage(&changed);
    }
    EXPECT_EQ(ColumnTexts(list, NAME_COLUMN), (std::vector<std::wstring>{L"B", L"A", L"C"}));
    // Without an earlier sort that succeeded there is nothing to repeat, so this also shows that
    // none of the calls above left a sort behind.
    EXPECT_FALSE(list->ReSort());
}

// The middle column's template is missing: its places stay empty, and the
// rest of the list works around them.
TEST_F(UIListTest, AColumnWhoseTemplateIsMissingLeavesEmptyPlaces) {
    SListFile file;
    file.children = ScrollBarItem() + HeaderCellItem(10) + HeaderCellItem(11) + HeaderCellItem(12);
    file.columns = Column(120, NAME_CELL, 1) + Column(80, "cells\\lost", 1) + Column(60, SCORE_CELL, 2);
    IUIListControl* list = ReadList(file.Text());
    ASSERT_NE(list, nullptr);
    const wchar_t* names[] = {L"b", L"a", L"c", L"d", L"e", L"f", L"g"};
    const wchar_t* scores[] = {L"1", L"3", L"2", L"0", L"0", L"0", L"0"};
    for (int i = 0; i < 7; ++i) {
        // The argument becomes the row's user data, so each row carries its original number and
        // the order after a sort can be read from UserData.
        list->AddRow(i);
        IUIListRow* row = list->GetRow(i);
        ASSERT_EQ(row->GetCellCount(), 3);
        // The row still counts three cells. An empty place is a null pointer, so code that walks
        // the cells has to test each one before using it.
        EXPECT_EQ(row->GetCell(1), nullptr);
        ASSERT_NE(row->GetCell(0), nullptr);
        ASSERT_NE(row->GetCell(2), nullptr);
        row->GetCell(0)->SetStateText(0, names[i]);
        row->GetCell(2)->SetStateText(0, scores[i]);
    }
    list->UpdateList();
    // The row height still comes from the templates there are; the empty
    // column keeps its width.
    EXPECT_EQ(Placement(list->GetRow(1)->GetCell(0)), (std::vector<float>{12, 63, 116, 24}));
    // The third cell starts at 10 + 120 + 80 + 2 = 212, so the 80 points of the empty column are
    // still counted.
    EXPECT_EQ(Placement(list->GetRow(1)->GetCell(2)), (std::vector<float>{212, 63, 56, 24}));

    EXPECT_TRUE(list->SortByColumn(1, LIST_SORT_ASCENDING)) << "every key is the empty text";
    // Rows with equal keys keep their order, so sorting by the empty column succeeds and changes
    // nothing.
    EXPECT_EQ(UserData(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(list->SortByColumn(0, LIST_SORT_ASCENDING));
    // Each sort starts from the order the last one left. Only \"a\" and \"b\" change places here,
    // which puts row 1 before row 0.
    EXPECT_EQ(UserData(list), (std::vector<int>{1, 0, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(list->SortByColumn(2, LIST_SORT_ASCENDING));
    // In this column the highest number comes first: rows 1, 2 and 0 have 3, 2 and 1. The four
    // rows with 0 keep the order they had.
    EXPECT_EQ(UserData(list), (std::vector<int>{1, 2, 0, 3, 4, 5, 6}));

    list->SelectRow(5);
    EXPECT_TRUE(list->OnKey(0, KEY_DOWN, true, 0));
    EXPECT_TRUE(list->OnKey(0, KEY_UP, true, 0));
    // The keys went down to row 6, which scrolled the view to 46. It must be back at 0 for the
    // point at y 95 to lie in row 0.
    ScrollBarOf(list)->SetPosition(0);
    const CVec2 row0 = {170, 95};
    EXPECT_TRUE(Click(list, row0));
    EXPECT_EQ(list->GetSelectedRow(), 0);
    EXPECT_TRUE(list->OnMouseOver(&row0));
    CRecordingVisitor visitor;
    list->Visit(&visitor);
    EXPECT_EQ(Highlights(visitor).size(), 1u);
    // Row 0 was selected by the click, so its removal clears the selection, and removing another
    // row afterwards does not bring one back. Both rows have an empty place that the removal must
    // step over.
    list->RemoveRow(0);
    list->RemoveRow(3);
    list->UpdateList();
    EXPECT_EQ(list->GetRowCount(), 5);
    EXPECT_EQ(list->GetSelectedRow(), -1);
}

}  // namespace
