// The list in screen files and saved games: the row height measured on the
// cell templates, the cells' classes, the header cells and the scroll bar
// found by their identifiers, the selection's look that is read but never
// written, and saved games with rows, header, sorters and selection, whole
// and damaged.
#include "ui/controls/list/UIList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/IGFXTexture.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/ui/controls/list/ListFixture.h"
#include "ui/IUIDialog.h"
#include "ui/window/ElementClasses.h"

namespace {

// Gives the identifiers in ascending order, so that a comparison depends on which children exist
// and not on the order the container keeps them in. A list that is no CMultipleWindow gives an
// empty result, which then fails the comparison in the calling test.
std::vector<int> SortedChildIDs(IUIListControl* list) {
    auto* container = dynamic_cast<CMultipleWindow*>(static_cast<IUIElement*>(list));
    if (container == nullptr)
        return {};
    std::vector<int> ids = ChildOrder(*container);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The rectangles drawn with a texture: the highlight's, in a list whose
// other windows have none.
std::vector<SDrawRect> TexturedRects(IUIElement* window) {
    CRecordingVisitor visitor;
    window->Visit(&visitor);
    std::vector<SDrawRect> rects;
    for (const CRecordingVisitor::SRects& batch : visitor.vRects) {
        // Batches without a texture are plain rectangles of the other windows. Counting them would
        // hide whether the selection is drawn at all.
        if (batch.texture != nullptr)
            rects.insert(rects.end(), batch.rects.begin(), batch.rects.end());
    }
    return rects;
}

// Flattens the rectangle into floats, corners first and texture coordinates after, so that one
// vector comparison covers all eight values and a failure prints them.
std::vector<float> CornersAndCoords(const SDrawRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom, rect.u1, rect.v1, rect.u2, rect.v2};
}

// Wraps children one level deeper in a container of its own. The tests use it to show that the
// list finds its header cells and scroll bar by identifier below its direct children too.
std::string Dialog(int id, const std::string& children) {
    return "<item" + Attribute("ClassTypeID", CLASS_ID_UI_DIALOG) + Attribute("ElementID", id) +
           "><Children>" + children + "</Children></item>";
}

class UIListFormsTest : public CListFixture {
protected:
    // The object saved alone, read back and owned by the test.
    IRefCount* Reloaded(IRefCount* object) {
        // StoreObject writes the object together with its class, unlike a call of Serialize, so
        // LoadObject can make a new object from the bytes alone. The same factory serves both
        // directions.
        const Bytes saved =
            SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(object); }, pFactory);
        COwnerPtr<IRefCount> loaded;
        EXPECT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* reader) { loaded = reader->LoadObject(); }, pFactory));
        // The fixture keeps an owner for the loaded object, since the local one ends with this
        // call and the caller gets a bare pointer. The pointer stays good until the test ends.
        vReloaded.push_back(loaded);
        return loaded;
    }
    // A new list that read chunk 1 of the bytes as its saved form, placed as
    // the standard list.
    IUIListControl* Loaded(const Bytes& saved) {
        IUIListControl* list = NewList();
        EXPECT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* reader) { list->Serialize(reader); }, pFactory));
        const CVec2 position = {100, 50};
        const CVec2 size = {300, 200};
        // The saved forms written by hand hold no container chunk, so the position and size have
        // to be given here. Without them the mouse wheel points and the highlight's corners in the
        // tests would have no known rectangle to refer to.
        list->SetPlacement(&position, &size);
        list->SetParent(pParent);
        list->Reposition(&SCREEN);
        return list;
    }
    // The value is a 32-bit integer whatever the caller passes, so the chunk is 4 bytes long, the
    // length that the list's number chunks have.
    static void WriteInt(IStructureSaver* saver, ChunkID id, int32_t value) {
        saver->DataChunk(id, &value, sizeof(value));
    }

    std::vector<COwnerPtr<IRefCount>> vReloaded;
};

// The list's rows are 2 x "VSubSpace" taller than its tallest template.
TEST_F(UIListFormsTest, TheRowHeightComesFromTheTallestTemplate) {
    // `first` and `second` are the heights of the two columns' templates and `rowHeight` is what
    // must come out: the larger height plus twice the space, as in 24 + 2 x 3 = 30 or 40 + 2 x 5 =
    // 50.
    struct SCase {
        const char* name;
        float first;  // 0: no such file
        float second;
        int vSubSpace;
        float rowHeight;
    };
    const SCase cases[] = {
        {"the second taller", 18, 24, 3, 30},
        {"the first taller", 24, 18, 3, 30},
        {"no space", 18, 24, 0, 24},
        {"wide spaces", 40, 10, 5, 50},
        {"one template missing", 0, 24, 3, 30},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& tested = cases[i];
        SCOPED_TRACE(tested.name);
        // The storage lives as long as the test, so the case's number goes into the file names.
        // Otherwise a case could read the template of the case before it, and the missing file
        // would be found.
        const std::string first = "rows\\first" + std::to_string(i);
        const std::string second = "rows\\second" + std::to_string(i);
        if (tested.first > 0)
            AddFile(first, TemplateFile(WindowElement("Element", CLASS_ID_UI_STATIC, 1, 50, tested.first)));
        AddFile(second, TemplateFile(WindowElement("Element", CLASS_ID_UI_STATIC, 2, 50, tested.second)));
        SListFile file;
        file.keys = Attribute("LeftSpace", 10) + Attribute("TopSpace", 6) + Attribute("HeaderTopSpace", 4) +
                    Attribute("HeaderSize", 20) + Attribute("HSubSpace", 2) +
                    Attribute("VSubSpace", tested.vSubSpace);
        file.columns = Column(120, first.c_str(), 1) + Column(80, second.c_str(), 2);
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        // The list makes cells from the templates to learn their heights before it has any row.
        // Just the scroll bar and the two header cells may be left as children afterwards.
        EXPECT_EQ(SortedChildIDs(list), (std::vector<int>{1, 10, 11})) << "the measured cells are gone";

        FillNumbered(list, 2);
        // Column 1 is the one measured because its template exists in every case, while column 0
        // has no cell when its file is missing. Two rows are needed to read the row height as the
        // distance between their cells.
        const std::vector<float> top = Placement(list->GetRow(0)->GetCell(1));
        const std::vector<float> next = Placement(list->GetRow(1)->GetCell(1));
        // The cell's top counts from the list's own top edge: the header band of 4 + 20, the top
        // space of 6 and the space above the cell. With a space of 3 that is 33.
        EXPECT_EQ(top[1], static_cast<float>(6 + tested.vSubSpace + 24));
        EXPECT_EQ(next[1] - top[1], tested.rowHeight);
        // A cell is stretched to the row's height without the spaces, whatever its own template
        // says. In the case "the first taller" the cell in column 1 has a template of 18 and still
        // gets 30 - 6 = 24.
        EXPECT_EQ(top[3], tested.rowHeight - 2 * static_cast<float>(tested.vSubSpace));
    }
}

// The template's "Element" names the class; what it makes reads its own
// keys from the element.
TEST_F(UIListFormsTest, TemplatesMakeCellsOnlyOfWindowClasses) {
    // This piece continues an opening tag that `element` begins: it adds the identifier, closes
    // the tag and gives the content. The identifier 5 lies outside the scroll bar's 1 and the
    // header's 10, so the cells can be told apart among the children.
    const std::string inside =
        Attribute("ElementID", 5) + "><WindowSize x=\"40\" y=\"20\"/><States><item/></States>";
    const auto element = [&](const std::string& classKeys) {
        return TemplateFile("<Element " + classKeys + inside + "</Element>");
    };
    struct SCase {
        const char* name;
        std::string text;  // empty: no such file
        int classID;       // 0: no cell
    };
    // The first four cases must give a cell, and "ClassTypeID" wins where "type" is there as well.
    // The others name classes that are no windows, an unknown class or none, or lack the "Element"
    // node or the file itself.
    const SCase cases[] = {
        {"a class", element(Attribute("ClassTypeID", CLASS_ID_UI_STATIC)), CLASS_ID_UI_STATIC},
        {"a type", element(Attribute("type", CLASS_ID_UI_BUTTON)), CLASS_ID_UI_BUTTON},
        {"a class before a type",
         element(Attribute("ClassTypeID", CLASS_ID_UI_STATIC) + Attribute("type", CLASS_ID_UI_BUTTON)),
         CLASS_ID_UI_STATIC},
        {"a container", element(Attribute("ClassTypeID", CLASS_ID_UI_DIALOG)), CLASS_ID_UI_DIALOG},
        {"a sorter", element(Attribute("ClassTypeID", CLASS_ID_UI_LIST_TEXT_SORTER)), 0},
        {"a row", element(Attribute("ClassTypeID", CLASS_ID_UI_LIST_ROW)), 0},
        {"a texture", element(Attribute("ClassTypeID", CLASS_ID_TEXTURE)), 0},
        {"a colour text entry", element(Attribute("ClassTypeID", CLASS_ID_COLOR_TEXT_ENTRY)), 0},
        {"an unknown class", element(Attribute("ClassTypeID", 12345)), 0},
        {"no class", element(""), 0},
        {"no element", TemplateFile(WindowElement("Cell", CLASS_ID_UI_STATIC, 5, 40, 20)), 0},
        {"no file", "", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& tested = cases[i];
        SCOPED_TRACE(tested.name);
        const std::string name = "kinds\\cell" + std::to_string(i);
        if (!tested.text.empty())
            AddFile(name, tested.text);
        SListFile file;
        file.children = ScrollBarItem() + HeaderCellItem(10);
        file.columns = Column(60, name.c_str(), 1);
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        FillNumbered(list, 2);
        IUIListRow* row = list->GetRow(1);
        ASSERT_NE(row, nullptr);
        // The row keeps a place for the column even when no cell could be made, so column numbers
        // stay valid and the place reads as null.
        ASSERT_EQ(row->GetCellCount(), 1);
        IUIElement* cell = row->GetCell(0);
        if (tested.classID == 0) {
            EXPECT_EQ(cell, nullptr);
            // An object that was made and then refused must not stay among the children: just the
            // scroll bar and the one header cell remain.
            EXPECT_EQ(SortedChildIDs(list), (std::vector<int>{1, 10}));
            continue;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(GetCommonClassID(cell), tested.classID);
        EXPECT_EQ(cell->GetElementID(), 5);
        EXPECT_EQ(cell->GetParent(), static_cast<IUIContainer*>(list));
        // Both rows have a cell of their own made from the same template, so the identifier 5
        // appears twice. The identifiers of cells are therefore not unique within a list.
        EXPECT_EQ(SortedChildIDs(list), (std::vector<int>{1, 5, 5, 10}));
    }
}

// Column n takes the child with identifier 10 + n as its header cell, wherever that child stands
// in the file and however deep it is nested. A column without such a child has a null header cell.
TEST_F(UIListFormsTest, HeaderCellsAreTheChildrenFromTenOn) {
    SListFile file;
    // The cells come in the order 11, 10, 12, 13, with 12 inside a dialog. Three columns use 10 to
    // 12, and 13 belongs to no column, so the header must not grow to a fourth cell.
    file.children = ScrollBarItem() + HeaderCellItem(11) + HeaderCellItem(10) +
                    Dialog(60, HeaderCellItem(12)) + HeaderCellItem(13);
    IUIListControl* list = ReadList(file.Text());
    ASSERT_NE(list, nullptr);
    IUIListRow* header = list->GetRow(-1);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->GetCellCount(), 3) << "one per column";
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        IUIElement* cell = header->GetCell(column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell, list->GetChild(10 + column));
    }
    EXPECT_EQ(header->GetUserData(), 0);

    file.children = ScrollBarItem() + HeaderCellItem(10);
    IUIListControl* fewer = ReadList(file.Text());
    ASSERT_NE(fewer, nullptr);
    IUIListRow* partial = fewer->GetRow(-1);
    // The header's length follows the columns and not the header cells found: one cell and two
    // columns without one still make three places.
    ASSERT_EQ(partial->GetCellCount(), 3);
    EXPECT_EQ(partial->GetCell(0), fewer->GetChild(10));
    EXPECT_EQ(partial->GetCell(1), nullptr);
    EXPECT_EQ(partial->GetCell(2), nullptr);
    FillNumbered(fewer, 3);
    EXPECT_TRUE(fewer->SortByColumn(SCORE_COLUMN, LIST_SORT_ASCENDING))
        << "a column sorts without a header cell";
    // The number sorter's ascending order puts the greatest number on top: the scores 0, 1 and 2
    // of the numbered rows come out as 2, 1, 0.
    EXPECT_EQ(UserData(fewer), (std::vector<int>{2, 1, 0}));
}

// The slider in the file starts at -10; the list's starts at 0.
TEST_F(UIListFormsTest, TheScrollBarIsChildOneWhenItIsAScrollBar) {
    const std::string headers = HeaderCellItem(10) + HeaderCellItem(11);
    // `taken` tells whether the list accepts the child as its scroll bar. It needs both the
    // identifier 1 and the scroll bar class; a static window with that identifier or a bar with
    // identifier 2 is left alone.
    struct SCase {
        const char* name;
        std::string children;
        bool taken;
    };
    const SCase cases[] = {
        {"a scroll bar", ScrollBarItem() + headers, true},
        {"a scroll bar inside a child", Dialog(60, ScrollBarItem()) + headers, true},
        {"another window as child 1", WindowElement("item", CLASS_ID_UI_STATIC, 1, 16, 200) + headers, false},
        {"a scroll bar of another identifier", ScrollBarItem(2) + headers, false},
        {"none", headers, false},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SListFile file;
        file.children = tested.children;
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        // Ten rows of 30 points are more than the 170 points between the header band and the
        // bottom space, so there is something to scroll.
        FillNumbered(list, 10);
        const CVec2 inside = {200, 150};
        // The point lies inside the list, which covers (100, 50) to (400, 250). The list handles
        // the wheel only if it has a scroll bar, so the result shows whether the bar was taken.
        EXPECT_EQ(list->OnMouseWheel(&inside, 0, 1), tested.taken);
        if (!tested.taken)
            continue;
        IUIScrollBar* bar = ScrollBarOf(list);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetPosition(), 5);
        bar->SetPosition(-5);
        // The file's slider would allow -5, as it reaches down to -10. The list has replaced that
        // range with its own, which begins at 0.
        EXPECT_EQ(bar->GetPosition(), 0);
        bar->SetPosition(INT32_MAX);
        // Ten rows of 30 with 6 points of space above and below make 312, and 200 - 24 = 176
        // points show under the header, which leaves 312 - 176 = 136. The file's maximum of 100 no
        // longer counts.
        EXPECT_EQ(bar->GetPosition(), 136) << "the rows' range";
    }
}

// Writes the list as a screen file, reads that text into a second list and compares the two by
// layout, sorting and highlight. The selection's texture and tiles are the one part that a round
// trip loses.
TEST_F(UIListFormsTest, TheScreenFormWritesEverythingButTheSelectionsLook) {
    SListFile file;
    file.keys += Attribute("LeftSB", 1) + Attribute("SBVisible", 0);
    IUIListControl* list = ReadList(file.Text());
    ASSERT_NE(list, nullptr);
    const std::string written = WriteTree([&](IDataTree* tree) { list->SerializeTree(tree); });
    EXPECT_EQ(written.find("Selection_Texture"), std::string::npos) << written;
    EXPECT_EQ(written.find("SelTileRects"), std::string::npos) << written;
    // "SBWidth" is expected although the screen file read here has no such key: the list writes
    // the width it holds, and the saved form below shows 16, the width of the scroll bar.
    for (const char* key : {"LeftSpace", "TopSpace", "HSubSpace", "VSubSpace", "LeftSB", "SBVisible",
                            "SBWidth", "HeaderSize", "ColumnProps", "HeaderTopSpace", "cells\\score"})
        EXPECT_NE(written.find(key), std::string::npos) << key;

    IUIListControl* again = ReadList(written);
    ASSERT_NE(again, nullptr);
    // Both lists get the same rows and the same selected row, so that any difference in what
    // follows comes from the written settings.
    for (IUIListControl* each : {list, again}) {
        FillNumbered(each, 10);
        each->SelectRow(0);
    }
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(std::to_string(i) + ", " + std::to_string(j));
            IUIElement* cell = list->GetRow(i)->GetCell(j);
            IUIElement* copy = again->GetRow(i)->GetCell(j);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->IsVisible(), cell->IsVisible());
            // The placement is compared for visible cells alone; for rows scrolled out of view it
            // is enough that both lists hide them.
            if (cell->IsVisible()) {
                EXPECT_EQ(Placement(copy), Placement(cell));
            }
        }
    }
    for (int id : {10, 11})
        EXPECT_EQ(Placement(again->GetChild(id)), Placement(list->GetChild(id))) << id;
    // The sorters are made again from the column properties: the score column has one, and the
    // note column, written with sorter 0, still refuses to sort.
    EXPECT_TRUE(again->SortByColumn(SCORE_COLUMN, LIST_SORT_ASCENDING));
    EXPECT_FALSE(again->SortByColumn(NOTE_COLUMN, LIST_SORT_ASCENDING));
    // The first list proves that a selected row does draw a textured rectangle here, so the empty
    // result of the second one means a missing look and not a missing selection.
    EXPECT_EQ(TexturedRects(list).size(), 1u);
    EXPECT_TRUE(TexturedRects(again).empty()) << "no look was written";
}

// Delta, Alpha, charlie and Bravo, sorted by name descending, Bravo
// selected; the note column sorts by the rows' words.
TEST_F(UIListFormsTest, ASavedGameKeepsTheRowsTheHeaderTheSortAndTheSelection) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    Fill(list, {{L"delta", L"2", 1}, {L"Alpha", L"10", 2}, {L"charlie", L"7.5", 3}, {L"Bravo", L"2", 4}});
    // The screen file gives this column no sorter. One set from outside can survive only if the
    // saved game keeps the sorter object itself, as the column's number would bring back none.
    list->SetColumnSorter(NOTE_COLUMN, CreateCommonObject<IUIListSorter>(CLASS_ID_UI_LIST_USER_DATA_SORTER));
    ASSERT_TRUE(list->SortByColumn(NAME_COLUMN, LIST_SORT_DESCENDING));
    // Row 2 counts in the sorted order, so it is Bravo with the word 4.
    list->SelectRow(2);
    ASSERT_EQ(UserData(list), (std::vector<int>{1, 3, 4, 2}));

    // The list is stored as an object of its own, without its parent, so the loaded one is given
    // the recording parent again below.
    auto* loaded = dynamic_cast<IUIListControl*>(AsUIElement(Reloaded(list)));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, list);
    loaded->SetParent(pParent);
    EXPECT_EQ(loaded->GetElementID(), LIST_ID);
    EXPECT_EQ(UserData(loaded), UserData(list));
    EXPECT_EQ(ColumnTexts(loaded, NAME_COLUMN), ColumnTexts(list, NAME_COLUMN));
    EXPECT_EQ(ColumnTexts(loaded, SCORE_COLUMN), ColumnTexts(list, SCORE_COLUMN));
    EXPECT_EQ(loaded->GetSelectedRow(), 2);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(std::to_string(i) + ", " + std::to_string(j));
            IUIElement* cell = loaded->GetRow(i)->GetCell(j);
            ASSERT_NE(cell, nullptr);
            // The loaded cells must be new windows. Sharing one with the first list would let a
            // change in either list show up in both.
            EXPECT_NE(cell, list->GetRow(i)->GetCell(j));
            // A cell is reached both through its row and as a child of the list. Loading must join
            // the two into one window, or the text set through the row would not be the text
            // drawn.
            EXPECT_EQ(cell->GetParent(), static_cast<IUIContainer*>(loaded))
                << "the same window as the child";
        }
    }
    IUIListRow* header = loaded->GetRow(-1);
    ASSERT_EQ(header->GetCellCount(), 3);
    EXPECT_EQ(header->GetCell(0), loaded->GetChild(10));
    EXPECT_EQ(header->GetCell(1), loaded->GetChild(11));
    EXPECT_EQ(header->GetCell(2), nullptr);
    // The header cell's state shows the sort: state 1 of the three stands for descending here and
    // comes back with the cell.
    EXPECT_EQ(loaded->GetChild(10)->GetCurrentState(), 1);
    ASSERT_NE(ScrollBarOf(loaded), nullptr);

    // Laid out and highlighted as the original.
    loaded->Reposition(&SCREEN);
    loaded->UpdateList();
    // The first list was sorted and selected after its last layout, so it is laid out again too
    // before the two are compared.
    list->UpdateList();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(Placement(loaded->GetRow(i)->GetCell(j)), Placement(list->GetRow(i)->GetCell(j)));
    }
    const std::vector<SDrawRect> original = TexturedRects(list);
    const std::vector<SDrawRect> reloaded = TexturedRects(loaded);
    ASSERT_EQ(original.size(), 1u);
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(CornersAndCoords(reloaded[0]), CornersAndCoords(original[0]));

    // The sort goes on in its direction, with the sorters of every column.
    Fill(loaded, {{L"echo", L"5", 5}});
    // No sort is asked for here: the layout at the end of Fill puts echo in its place. In
    // descending order it goes to the top.
    EXPECT_EQ(UserData(loaded), (std::vector<int>{5, 1, 3, 4, 2}));
    // The selection follows its row and not its index: Bravo was row 2 and is row 3 now that echo
    // stands above it.
    EXPECT_EQ(loaded->GetSelectedRow(), 3);
    EXPECT_TRUE(loaded->SortByColumn(SCORE_COLUMN, LIST_SORT_ASCENDING));
    // The scores in this order are 10, 7.5, 5, 2 and 2. The rows 1 and 4 are equal and stay in the
    // order they had before the sort.
    EXPECT_EQ(UserData(loaded), (std::vector<int>{2, 3, 5, 1, 4}));
    EXPECT_TRUE(loaded->SortByColumn(NOTE_COLUMN, LIST_SORT_ASCENDING));
    EXPECT_EQ(UserData(loaded), (std::vector<int>{1, 2, 3, 4, 5}));
}

// What the module that fills a list may keep of it and save on its own.
TEST_F(UIListFormsTest, RowsAndTheHeaderSaveOnTheirOwn) {
    IUIListControl* list = ReadList();
    ASSERT_NE(list, nullptr);
    Fill(list, {{L"Alpha", L"10", 7}});
    // The header has a user word like a row. Setting it to 9, away from its initial 0, shows that
    // the word was really saved.
    list->GetRow(-1)->SetUserData(9);

    // Only the row is handed to the saver, so its cells must be stored along with it, each with
    // its class and its texts.
    IRefCount* row = Reloaded(list->GetRow(0));
    EXPECT_EQ(GetCommonClassID(row), CLASS_ID_UI_LIST_ROW);
    auto* loadedRow = dynamic_cast<IUIListRow*>(row);
    ASSERT_NE(loadedRow, nullptr);
    EXPECT_EQ(loadedRow->GetUserData(), 7);
    ASSERT_EQ(loadedRow->GetCellCount(), 3);
    ASSERT_NE(loadedRow->GetCell(0), nullptr);
    ASSERT_NE(loadedRow->GetCell(1), nullptr);
    EXPECT_EQ(GetCommonClassID(loadedRow->GetCell(1)), CLASS_ID_UI_BUTTON);
    EXPECT_EQ(std::wstring(loadedRow->GetCell(0)->GetStateText(0)), L"Alpha");
    EXPECT_EQ(std::wstring(loadedRow->GetCell(1)->GetStateText(0)), L"10");

    IRefCount* header = Reloaded(list->GetRow(-1));
    // The header answers to the same interface as a row but is saved as a class of its own, which
    // is what keeps a loaded list from taking it for a row.
    EXPECT_EQ(GetCommonClassID(header), CLASS_ID_UI_LIST_HEADER);
    auto* loadedHeader = dynamic_cast<IUIListRow*>(header);
    ASSERT_NE(loadedHeader, nullptr);
    EXPECT_EQ(loadedHeader->GetUserData(), 9);
    ASSERT_EQ(loadedHeader->GetCellCount(), 3);
    ASSERT_NE(loadedHeader->GetCell(0), nullptr);
    EXPECT_EQ(loadedHeader->GetCell(0)->GetElementID(), 10);
    // A column without a header cell is saved as an empty place, so the cells after it would keep
    // their column numbers.
    EXPECT_EQ(loadedHeader->GetCell(2), nullptr);
}

// The chunks of the saved form, which saved games keep.
TEST_F(UIListFormsTest, TheSavedFormKeepsEachSettingInItsChunk) {
    SListFile file;
    file.keys += Attribute("LeftSB", 1) + Attribute("SBVisible", 0);
    IUIListControl* list = ReadList(file.Text());
    ASSERT_NE(list, nullptr);
    FillNumbered(list, 2);
    ASSERT_TRUE(list->SortByColumn(NAME_COLUMN, LIST_SORT_DESCENDING));
    list->SelectRow(1);
    // Serialize is called directly, so the list's chunks lie right inside chunk 1 and can be
    // opened by their identifiers without making a list.
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { list->Serialize(saver); }, pFactory);
    ASSERT_TRUE(InChunkOne(
        saved,
        [&](IStructureSaver* reader) {
            const struct {
                ChunkID chunk;
                int32_t value;
            } numbers[] = {{CUIList::CHUNK_LEFT_SPACE, 10},         {CUIList::CHUNK_TOP_SPACE, 6},
                           {CUIList::CHUNK_ROW_HEIGHT, ROW_HEIGHT}, {CUIList::CHUNK_H_SUB_SPACE, 2},
                           {CUIList::CHUNK_V_SUB_SPACE, 3},         {CUIList::CHUNK_SB_WIDTH, 16},
                           {CUIList::CHUNK_HEADER_SIZE, 20},        {CUIList::CHUNK_SELECTED_ROW, 1},
                           {CUIList::CHUNK_SORT_COLUMN, 0},         {CUIList::CHUNK_HEADER_TOP_SPACE, 4}};
            for (const auto& tested : numbers) {
                // The start value -1 is none of the expected numbers, so a chunk that is not read
                // cannot pass. The length is checked first because a setting saved in another
                // width would break the saved games there are.
                int32_t value = -1;
                ASSERT_EQ(reader->GetChunkLength(tested.chunk), 4) << int{tested.chunk};
                reader->DataChunk(tested.chunk, &value, sizeof(value));
                EXPECT_EQ(value, tested.value) << int{tested.chunk};
            }
            const struct {
                ChunkID chunk;
                uint8_t value;
            } flags[] = {
                {CUIList::CHUNK_LEFT_SB, 1}, {CUIList::CHUNK_SB_VISIBLE, 0}, {CUIList::CHUNK_ASCENDING, 0}};
            for (const auto& tested : flags) {
                // The flags take a single byte, and the start value 2 is neither of the two a flag
                // can have. The ascending flag is 0 since the list was sorted descending.
                uint8_t value = 2;
                ASSERT_EQ(reader->GetChunkLength(tested.chunk), 1) << int{tested.chunk};
                reader->DataChunk(tested.chunk, &value, sizeof(value));
                EXPECT_EQ(value, tested.value) << int{tested.chunk};
            }
            for (ChunkID chunk :
                 {CUIList::CHUNK_CONTAINER, CUIList::CHUNK_SELECTION_TEXTURE, CUIList::CHUNK_SCROLL_BAR})
                EXPECT_EQ(reader->CountChunks(chunk), 1) << int{chunk};
            // These identifiers are unused by the list. A setting added in this range fails here
            // until the test is told of it, which makes a change of the saved form a conscious
            // one.
            for (ChunkID chunk = 22; chunk < 64; ++chunk)
                EXPECT_EQ(reader->CountChunks(chunk), 0) << int{chunk};
            EXPECT_EQ(reader->CountChunks(2), 0);

            ASSERT_TRUE(reader->StartChunk(CUIList::CHUNK_SELECTION_TILES));
            int32_t count = 0;
            reader->DataChunk(1, &count, sizeof(count));
            EXPECT_EQ(count, 1);
            // The tiles lie in one block after their count: one tile of eight 4-byte values, four
            // for the rectangle and four for the texture coordinates, is 32 bytes.
            EXPECT_EQ(reader->GetChunkLength(2), 32);
            reader->FinishChunk();
            const struct {
                ChunkID chunk;
                int items;
            } lists[] = {{CUIList::CHUNK_HEADER, 3}, {CUIList::CHUNK_ROWS, 2}, {CUIList::CHUNK_COLUMNS, 3}};
            // The items of these lists share the identifier 1 within their chunk, so counting that
            // chunk gives their number. The header has three entries for three columns although
            // just two have a header cell.
            for (const auto& tested : lists) {
                ASSERT_TRUE(reader->StartChunk(tested.chunk)) << int{tested.chunk};
                EXPECT_EQ(reader->CountChunks(1), tested.items) << int{tested.chunk};
                reader->FinishChunk();
            }
            ASSERT_TRUE(reader->StartChunk(CUIList::CHUNK_COLUMNS));
            ASSERT_TRUE(reader->StartChunk(1));
            int32_t width = 0;
            int32_t sorter = 0;
            reader->DataChunk(SColumnProperties::CHUNK_WIDTH, &width, sizeof(width));
            reader->DataChunk(SColumnProperties::CHUNK_SORTER, &sorter, sizeof(sorter));
            EXPECT_EQ((std::vector<int>{width, sorter}), (std::vector<int>{120, 1}));
            EXPECT_EQ(reader->CountChunks(SColumnProperties::CHUNK_FILE_NAME), 1);
            // One call closes the first column and the next one the columns' chunk. Chunks close
            // in the reverse order of their opening, and the scroll bar's chunk below lies beside
            // the columns and not inside them.
            reader->FinishChunk();
            reader->FinishChunk();
            // Taken and let go, as the list would: the scroll bar and its
            // children hold each other until their owner goes.
            ASSERT_TRUE(reader->StartChunk(CUIList::CHUNK_SCROLL_BAR));
            const COwnerPtr<IRefCount> bar = reader->LoadObject();
            EXPECT_EQ(GetCommonClassID(bar), CLASS_ID_UI_SCROLL_BAR);
            reader->FinishChunk();
        },
        pFactory));
}

// A template that is there but cannot be read is outside data like any
// other: its column's places stay empty.
TEST_F(UIListFormsTest, ATemplateThatCannotBeReadLeavesEmptyPlaces) {
    struct SCase {
        const char* name;
        std::string text;
    };
    const SCase cases[] = {
        {"no screen file", "a cell"},
        {"a cut screen file", "<base><Element"},
        {"another root", "<cell>" + WindowElement("Element", CLASS_ID_UI_STATIC, 5, 40, 20) + "</cell>"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& tested = cases[i];
        SCOPED_TRACE(tested.name);
        const std::string name = "broken\\cell" + std::to_string(i);
        AddFile(name, tested.text);
        SListFile file;
        file.columns = Column(120, NAME_CELL, 1) + Column(60, name.c_str(), 1);
        // The list is read by hand and not through ReadList, so that the check for exceptions
        // surrounds exactly the reading of the screen file and the broken template.
        IUIListControl* list = NewList();
        ASSERT_NE(list, nullptr);
        EXPECT_NO_THROW(ReadTree(file.Text(), [&](IDataTree* tree) { list->SerializeTree(tree); }));
        list->SetParent(pParent);
        list->Reposition(&SCREEN);
        EXPECT_NO_THROW(FillNumbered(list, 2));
        EXPECT_EQ(list->GetRowCount(), 2);
        // The case is left without ending the test when the rows are missing, so the remaining
        // broken templates are still tried.
        if (list->GetRowCount() != 2)
            continue;
        // Row 1 shows the row height: the first row's cells begin at 24 + 6 + 3 = 33, and the good
        // template alone makes rows of 24, so this row's begin at 57.
        IUIListRow* row = list->GetRow(1);
        ASSERT_EQ(row->GetCellCount(), 2);
        EXPECT_NE(row->GetCell(0), nullptr);
        EXPECT_EQ(row->GetCell(1), nullptr);
        // Rows of 18 + 2 x 3, from the template there is.
        EXPECT_EQ(Placement(row->GetCell(0))[1], 24.0f + 33);
    }
}

// A template holding a list whose column names that template again, or
// one that names it back, must not be read without end: the place that
// would read it again stays empty.
TEST_F(UIListFormsTest, ATemplateThatHoldsItselfLeavesAnEmptyPlace) {
    // Turns a whole list file into a cell template. The text starts with the 5 characters "<base"
    // and ends with the 7 of "</base>"; both are replaced, so the root becomes an "Element" node
    // that names the list's class.
    const auto listTemplate = [](const char* columnFile) {
        SListFile inner;
        inner.columns = Column(60, columnFile, 0);
        std::string text = inner.Text();
        text.replace(0, 5, "<Element" + Attribute("ClassTypeID", CLASS_ID_UI_LIST));
        text.replace(text.size() - 7, 7, "</Element>");
        return TemplateFile(text);
    };
    // The column names its own file in other letters' case, so a check that compared the names
    // exactly would take it for a different template. The two files after it name each other,
    // which makes a loop of two steps.
    AddFile("cells\\loop", listTemplate("cells\\LOOP"));
    AddFile("cells\\there", listTemplate("cells\\back"));
    AddFile("cells\\back", listTemplate("cells\\there"));
    for (const char* name : {"cells\\loop", "cells\\there"}) {
        SCOPED_TRACE(name);
        SListFile file;
        file.columns = Column(120, name, 0);
        IUIListControl* list = ReadList(file.Text());
        ASSERT_NE(list, nullptr);
        list->AddRow(1);
        ASSERT_EQ(list->GetRowCount(), 1);
        auto* cell = dynamic_cast<IUIListControl*>(list->GetRow(0)->GetCell(0));
        ASSERT_NE(cell, nullptr) << "the outer template is read";
        // Each row added later reads the template once more, one level in.
        cell->AddRow(2);
        // The row is added even where the template may not be read again; what stays empty is the
        // place of its cell.
        EXPECT_EQ(cell->GetRowCount(), 1);
    }
}

// Written by hand: header entries and rows holding objects of every kind,
// the scroll bar's chunk a label or a scroll bar, with or without the
// columns whose sorters come back.
TEST_F(UIListFormsTest, ASavedGameGivesTheListNoObjectOfTheWrongClass) {
    const COwnerPtr<IRefCount> texture = pFactory->CreateObject(CLASS_ID_TEXTURE);
    const COwnerPtr<IRefCount> firstRow = pFactory->CreateObject(CLASS_ID_UI_LIST_ROW);
    const COwnerPtr<IRefCount> secondRow = pFactory->CreateObject(CLASS_ID_UI_LIST_ROW);
    const COwnerPtr<IRefCount> header = pFactory->CreateObject(CLASS_ID_UI_LIST_HEADER);
    const COwnerPtr<IRefCount> sorter = pFactory->CreateObject(CLASS_ID_UI_LIST_TEXT_SORTER);
    const COwnerPtr<IUIElement> label = CreateUIElement(CLASS_ID_UI_STATIC);
    const COwnerPtr<IUIElement> bar = CreateUIElement(CLASS_ID_UI_SCROLL_BAR);
    ASSERT_TRUE(texture && firstRow && secondRow && header && sorter && label && bar);
    // The identifier 10 is that of the first header cell. The label so looks like a header cell by
    // identifier and class, and only its absence among the list's children tells against it.
    label->SetElementID(10);
    struct SEntry {
        IRefCount* cell;
        IRefCount* sorter;
    };
    // Just the first entry has a real sorter. The others have a row, a texture and a header in its
    // place, and the cells include a texture and a row as well.
    const SEntry entries[] = {{label, sorter}, {texture, firstRow}, {label, texture}, {firstRow, header}};
    struct SCase {
        const char* name;
        IRefCount* scrollBar;
        bool columns;
        bool wheel;
        std::vector<bool> sorts;
    };
    // Without columns, only column 0 can sort, by the sorter in its entry. With them, kinds 2 and
    // 3 fill columns 1 and 2, whose entries had no usable sorter. Kind 0 leaves the saved sorter
    // of column 0 in place, and kind 7 makes none.
    const SCase cases[] = {
        {"a label for the scroll bar", label.Get(), false, false, {true, false, false, false}},
        // Not one of the list's children either: another container may list it.
        {"a scroll bar that is no child", bar.Get(), false, false, {true, false, false, false}},
        {"a texture for the scroll bar", texture.Get(), false, false, {true, false, false, false}},
        {"columns of sorter kinds 0, 2, 3 and 7", label.Get(), true, false, {true, true, true, false}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        const Bytes saved = SavedInChunkOne(
            [&](IStructureSaver* saver) {
                saver->StartChunk(CUIList::CHUNK_HEADER);
                for (const SEntry& entry : entries) {
                    saver->StartChunk(SUIListHeader::CHUNK_ENTRY);
                    StoreInChunk(saver, SUIListHeader::CHUNK_ENTRY_CELL, entry.cell);
                    StoreInChunk(saver, SUIListHeader::CHUNK_ENTRY_SORTER, entry.sorter);
                    saver->FinishChunk();
                }
                saver->FinishChunk();
                saver->StartChunk(CUIList::CHUNK_ROWS);
                // The two real rows stand first and last with four other objects between them, so
                // the list has to pass over the wrong ones and go on reading. The cast gives all
                // items of the braces one pointer type.
                for (IRefCount* row : {firstRow.Get(), header.Get(), texture.Get(),
                                       static_cast<IRefCount*>(label), sorter.Get(), secondRow.Get()})
                    StoreInChunk(saver, 1, row);
                saver->FinishChunk();
                if (tested.columns) {
                    saver->StartChunk(CUIList::CHUNK_COLUMNS);
                    for (const int kind : {0, 2, 3, 7}) {
                        saver->StartChunk(1);
                        WriteInt(saver, SColumnProperties::CHUNK_WIDTH, 50);
                        WriteInt(saver, SColumnProperties::CHUNK_SORTER, kind);
                        saver->FinishChunk();
                    }
                    saver->FinishChunk();
                }
                StoreInChunk(saver, CUIList::CHUNK_SCROLL_BAR, tested.scrollBar);
            },
            pFactory);
        IUIListControl* loaded = Loaded(saved);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetRowCount(), 2) << "only the rows are rows";
        IUIListRow* loadedHeader = loaded->GetRow(-1);
        // The number of entries sets the header's length, even though none of the four gives a
        // usable cell.
        ASSERT_EQ(loadedHeader->GetCellCount(), 4);
        // The label is a window but not one of the list's children: no
        // header cell is one.
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(loadedHeader->GetCell(column), nullptr) << column;
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(loaded->SortByColumn(column, LIST_SORT_ASCENDING), tested.sorts[column]) << column;
        const CVec2 inside = {200, 150};
        EXPECT_EQ(loaded->OnMouseWheel(&inside, 0, 1), tested.wheel);
        // Laid out and drawn without the objects that were left out.
        loaded->UpdateList();
        // Nothing is compared here: the point is that layout and drawing run through with empty
        // rows, empty header places and no scroll bar.
        CRecordingVisitor visitor;
        loaded->Visit(&visitor);
    }
}

// Written by hand: columns of every sorter kind and no header entries. The
// sorters made for the columns have no entry to go to, and must not stay
// behind (a leak, which the sanitized build reports).
TEST_F(UIListFormsTest, ColumnsWithoutHeaderEntriesKeepNoSorters) {
    const Bytes saved = SavedInChunkOne(
        [&](IStructureSaver* saver) {
            saver->StartChunk(CUIList::CHUNK_COLUMNS);
            for (const int kind : {1, 2, 3}) {
                saver->StartChunk(1);
                WriteInt(saver, SColumnProperties::CHUNK_WIDTH, 50);
                WriteInt(saver, SColumnProperties::CHUNK_SORTER, kind);
                saver->FinishChunk();
            }
            saver->FinishChunk();
        },
        pFactory);
    IUIListControl* loaded = Loaded(saved);
    ASSERT_NE(loaded, nullptr);
    // The results are left open on purpose of the check: what counts is that sorting a column
    // without a header entry does no harm.
    for (int column = 0; column < 3; ++column)
        loaded->SortByColumn(column, LIST_SORT_ASCENDING);
    loaded->UpdateList();
    EXPECT_EQ(loaded->GetRowCount(), 0);
    EXPECT_EQ(loaded->GetSelectedRow(), -1);
}

// Written by hand: two rows, a header entry with a text sorter, a texture
// and its tiles, the selection and the sort column.
TEST_F(UIListFormsTest, ASavedGamesCountsAndIndicesStayInBounds) {
    const COwnerPtr<IRefCount> texture = pFactory->CreateObject(CLASS_ID_TEXTURE);
    const COwnerPtr<IRefCount> firstRow = pFactory->CreateObject(CLASS_ID_UI_LIST_ROW);
    const COwnerPtr<IRefCount> secondRow = pFactory->CreateObject(CLASS_ID_UI_LIST_ROW);
    const COwnerPtr<IRefCount> sorter = pFactory->CreateObject(CLASS_ID_UI_LIST_TEXT_SORTER);
    ASSERT_TRUE(texture && firstRow && secondRow && sorter);
    // A rectangle of 200 by 30 with the full texture on it, the same tile size that the standard
    // list's screen file gives.
    SUISubRect tile = {0, 0, 200, 30, 0, 0, 1, 1};
    struct SCase {
        const char* name;
        int32_t tileCount;
        int32_t selected;
        int32_t sortColumn;
        // `mostTiles` is an upper limit: a damaged count may leave the list with one tile or none,
        // but never with more than the chunk holds. It is 0 where no row ends up selected.
        size_t mostTiles;
        int expectedSelection;
        bool sorted;
    };
    const SCase cases[] = {
        {"as written", 1, 1, 0, 1, 1, true},
        {"more tiles than their chunk holds", 1000, 1, 0, 1, 1, true},
        {"a count that fills memory", INT32_MAX, 1, 0, 1, 1, true},
        {"a negative count", -1, 1, 0, 1, 1, true},
        {"the selection past the rows", 1, 2, 0, 0, -1, true},
        {"the selection far below", 1, -7, 0, 0, -1, true},
        {"the sort column past the header", 1, 1, 1, 1, 1, false},
        {"the sort column far below", 1, 1, INT32_MIN, 1, 1, false},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        const Bytes saved = SavedInChunkOne(
            [&](IStructureSaver* saver) {
                StoreInChunk(saver, CUIList::CHUNK_SELECTION_TEXTURE, texture);
                saver->StartChunk(CUIList::CHUNK_SELECTION_TILES);
                WriteInt(saver, 1, tested.tileCount);
                // One tile is written whatever the count before it says, so the reader has to hold
                // the count against the chunk's length before it takes memory for the tiles.
                saver->DataChunk(2, &tile, sizeof(tile));
                saver->FinishChunk();
                saver->StartChunk(CUIList::CHUNK_HEADER);
                saver->StartChunk(SUIListHeader::CHUNK_ENTRY);
                // The header gets a single entry with a sorter and no cell. Column 0 is therefore
                // the only one that can be sorted by, and a sort column of 1 is already past the
                // end.
                StoreInChunk(saver, SUIListHeader::CHUNK_ENTRY_SORTER, sorter);
                saver->FinishChunk();
                saver->FinishChunk();
                saver->StartChunk(CUIList::CHUNK_ROWS);
                StoreInChunk(saver, 1, firstRow);
                StoreInChunk(saver, 1, secondRow);
                saver->FinishChunk();
                WriteInt(saver, CUIList::CHUNK_SELECTED_ROW, tested.selected);
                WriteInt(saver, CUIList::CHUNK_SORT_COLUMN, tested.sortColumn);
            },
            pFactory);
        IUIListControl* loaded = Loaded(saved);
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetRowCount(), 2);
        // With two rows the valid selections are 0 and 1. An index outside them becomes -1, no
        // selection, and is not moved to the nearest row.
        EXPECT_EQ(loaded->GetSelectedRow(), tested.expectedSelection);
        const std::vector<SDrawRect> rects = TexturedRects(loaded);
        EXPECT_LE(rects.size(), tested.mostTiles);
        // The exact rectangle is checked only where the count is right and a row is selected; for
        // damaged counts the limit above is enough.
        if (tested.tileCount == 1 && tested.mostTiles == 1) {
            ASSERT_EQ(rects.size(), 1u);
            // The tile keeps its size, 110 + 200 = 310 and 85 + 30 = 115. Its corner lies 10 and
            // 35 points from the list's corner at (100, 50), by the list's own initial settings,
            // as this saved form writes no spaces and no row height.
            EXPECT_EQ(CornersAndCoords(rects[0]), (std::vector<float>{110, 85, 310, 115, 0, 0, 1, 1}));
        }
        // Sorting again works from the loaded sort column. It succeeds for column 0 with its
        // sorter and must refuse an index outside the header, including the smallest integer.
        EXPECT_EQ(loaded->ReSort(), tested.sorted);
    }
}

}  // namespace
