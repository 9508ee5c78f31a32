// Windows that a container keeps in a place of its own (its scroll bar, its
// panel) besides its list of children, read back from a saved game whose
// window names its own ancestor in that place.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIComplexScroll.h"
#include "ui/IUIDialog.h"
#include "ui/IUIListControl.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIScrollTextBox.h"
#include "ui/IUIShortcutBar.h"
#include "ui/IUIStatic.h"
#include "ui/controls/list/UIList.h"
#include "ui/controls/objectives/UIMedals.h"
#include "ui/controls/objectives/UIObjectiveScreen.h"
#include "ui/controls/shortcut/UIShortcutBar.h"
#include "ui/scroll/UIComplexScroll.h"
#include "ui/scroll/UIScrollTextBox.h"

namespace {

// Each class's place, reached from outside the class.
class CListSlot : public CUIList {
public:
    static constexpr auto SCROLL_BAR = &CListSlot::pScrollBar;
};
class CMedalsSlot : public CUIMedals {
public:
    static constexpr auto SCROLL_BAR = &CMedalsSlot::pScrollBar;
};
class CObjectivesSlot : public CUIObjectiveScreen {
public:
    static constexpr auto OBJECTIVES_BAR = &CObjectivesSlot::pObjectivesBar;
};
class CScrollTextSlot : public CUIScrollTextBox {
public:
    static constexpr auto SCROLL_BAR = &CScrollTextSlot::pScrollBar;
};
class CComplexScrollSlot : public CUIComplexScroll {
public:
    static constexpr auto SCROLL_BAR = &CComplexScrollSlot::pScrollBar;
    static constexpr auto PANEL = &CComplexScrollSlot::pPanel;
};
class CShortcutBarSlot : public CUIShortcutBar {
public:
    static constexpr auto SCROLL_BAR = &CShortcutBarSlot::pScrollBar;
};
class CListRows : public CUIList {
public:
    static constexpr auto ROWS = &CListRows::vRows;
};

// Points the place `member` of `window` (a C) at `ancestor`, taken as the
// place's own interface; null undoes it.
template <class C, class Held>
std::function<void(IUIElement*, IUIElement*)> SlotSetter(Held C::*member) {
    return [member](IUIElement* window, IUIElement* ancestor) {
        Held& held = dynamic_cast<C&>(*window).*member;
        held = dynamic_cast<decltype(held.Get())>(ancestor);
        ASSERT_EQ(held == nullptr, ancestor == nullptr);
    };
}

// More references to one object than its count word holds of one kind.
constexpr size_t MANY_NAMINGS = 4097;

class ChildSlotsSavedTest : public CWindowFixture {
protected:
    ChildSlotsSavedTest() { AddUIModuleClasses(); }
};

// The window leaves its place empty and its ancestor comes back whole: the
// loaded tree saves as the tree without the loop does. A place that owns its
// window (the list's scroll bar) used to take the ancestor and let go of it,
// which emptied an ancestor with no other owner yet. Every window goes with
// the test (LeakSanitizer tells).
TEST_F(ChildSlotsSavedTest, AWindowNamingItsAncestorInItsPlaceLeavesThePlaceEmpty) {
    struct SCase {
        const char* name;
        int windowClass;
        int ancestorClass;
        std::function<void(IUIElement*, IUIElement*)> place;
    };
    const SCase cases[] = {
        {"list", CLASS_ID_UI_LIST, CLASS_ID_UI_SCROLL_BAR, SlotSetter(CListSlot::SCROLL_BAR)},
        {"medals", CLASS_ID_UI_MEDALS, CLASS_ID_UI_SCROLL_BAR, SlotSetter(CMedalsSlot::SCROLL_BAR)},
        {"objective screen", CLASS_ID_UI_OBJECTIVE_SCREEN, CLASS_ID_UI_SHORTCUT_BAR,
         SlotSetter(CObjectivesSlot::OBJECTIVES_BAR)},
        {"scroll text box", CLASS_ID_UI_SCROLL_TEXT_BOX, CLASS_ID_UI_SCROLL_BAR,
         SlotSetter(CScrollTextSlot::SCROLL_BAR)},
        {"complex scroll's scroll bar", CLASS_ID_UI_COMPLEX_SCROLL, CLASS_ID_UI_SCROLL_BAR,
         SlotSetter(CComplexScrollSlot::SCROLL_BAR)},
        {"complex scroll's panel", CLASS_ID_UI_COMPLEX_SCROLL, CLASS_ID_UI_DIALOG,
         SlotSetter(CComplexScrollSlot::PANEL)},
        {"shortcut bar", CLASS_ID_UI_SHORTCUT_BAR, CLASS_ID_UI_SCROLL_BAR,
         SlotSetter(CShortcutBarSlot::SCROLL_BAR)},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.name);
        COwnerPtr<IUIContainer> ancestor = CreateCommonObject<IUIContainer>(each.ancestorClass);
        COwnerPtr<IUIElement> window = CreateCommonObject<IUIElement>(each.windowClass);
        ASSERT_TRUE(ancestor && window);
        ancestor->SetElementID(1);
        window->SetElementID(2);
        ancestor->AddChild(window);
        const Bytes withoutLoop = SavedObject(ancestor);
        each.place(window, ancestor);
        const Bytes saved = SavedObject(ancestor);
        // The loop is undone by hand so that the windows can go.
        each.place(window, nullptr);
        ASSERT_NE(saved, withoutLoop);

        std::vector<COwnerPtr<IUIElement>> held;
        IUIElement* loaded = LoadedWindow(saved, held);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->IsValid());
        EXPECT_EQ(SavedObject(loaded), withoutLoop);
    }
}

// A list's row is a saved object of its own, read after its list or (in a
// crafted save) before it: either way a row naming the list's ancestor as a
// cell leaves that place empty and keeps its other cells. The loaded tree
// saves as the tree without the loop; an owning loop would be left alive
// when the test ends (LeakSanitizer tells).
TEST_F(ChildSlotsSavedTest, AListRowNamingItsListsAncestorAsACellLeavesThePlaceEmpty) {
    COwnerPtr<IUIContainer> ancestor = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    COwnerPtr<IUIContainer> list = CreateCommonObject<IUIContainer>(CLASS_ID_UI_LIST);
    COwnerPtr<IUIElement> cell = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(ancestor && list && cell);
    ancestor->AddChild(list);
    list->AddChild(cell);
    auto& rows = dynamic_cast<CUIList&>(*list).*CListRows::ROWS;
    const COwnerPtr<SUIListRow> row = new SUIListRow;
    rows.emplace_back(row.Get());
    row->vCells.emplace_back(cell.Get());
    row->vCells.emplace_back(nullptr);
    const Bytes withoutLoop = SavedObject(ancestor);

    const auto save = [&](bool rowFirst) {
        return SavedInChunkOne(
            [&](IStructureSaver* saver) {
                if (rowFirst && saver->StartChunk(1)) {
                    saver->StoreObject(row);
                    saver->FinishChunk();
                }
                if (saver->StartChunk(2)) {
                    saver->StoreObject(ancestor);
                    saver->FinishChunk();
                }
            },
            pFactory);
    };
    const auto loadedAncestor = [&](const Bytes& saved, std::vector<COwnerPtr<IUIElement>>& held) {
        EXPECT_TRUE(InChunkOne(
            saved,
            [&](IStructureSaver* reader) {
                if (!reader->StartChunk(2))
                    return;
                held.emplace_back(AsUIElement(reader->LoadObject()));
                reader->FinishChunk();
            },
            pFactory));
        return held.empty() ? nullptr : held.back().Get();
    };
    for (const bool rowFirst : {false, true}) {
        for (const bool loop : {false, true}) {
            SCOPED_TRACE(testing::Message() << "row first " << rowFirst << ", loop " << loop);
            row->vCells[1] = loop ? ancestor.Get() : nullptr;
            const Bytes saved = save(rowFirst);
            // The loop is undone by hand so that the windows can go.
            row->vCells[1] = nullptr;

            std::vector<COwnerPtr<IUIElement>> held;
            IUIElement* loaded = loadedAncestor(saved, held);
            ASSERT_NE(loaded, nullptr);
            EXPECT_TRUE(loaded->IsValid());
            EXPECT_EQ(SavedObject(loaded), withoutLoop);
        }
    }
}

// A loaded list links its rows back to itself for their reading; the link
// goes as soon as the list lets a row go, by removing it or by going, even
// while another holder keeps the row. However many rows it has: links that
// counted as references would overflow the list's count, which then kept
// the list and its rows for ever.
TEST_F(ChildSlotsSavedTest, ARowTheLoadedListLetsGoNamesNoList) {
    for (const size_t count : {size_t{2}, MANY_NAMINGS}) {
        SCOPED_TRACE(count);
        COwnerPtr<IUIContainer> list = CreateCommonObject<IUIContainer>(CLASS_ID_UI_LIST);
        ASSERT_TRUE(list);
        auto& rows = dynamic_cast<CUIList&>(*list).*CListRows::ROWS;
        for (size_t i = 0; i < count; ++i)
            rows.emplace_back(new SUIListRow);

        std::vector<COwnerPtr<IUIElement>> held;
        auto* loaded = dynamic_cast<IUIListControl*>(LoadedWindow(SavedObject(list), held));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetRowCount(), static_cast<int>(count));
        const COwnerPtr<SUIListRow> removed = dynamic_cast<SUIListRow*>(loaded->GetRow(0));
        const COwnerPtr<SUIListRow> kept = dynamic_cast<SUIListRow*>(loaded->GetRow(1));
        ASSERT_TRUE(removed && kept);
        EXPECT_EQ(removed->pList, loaded);
        EXPECT_EQ(kept->pList, loaded);

        loaded->RemoveRow(0);
        EXPECT_EQ(removed->pList, nullptr);
        held.clear();
        EXPECT_EQ(kept->pList, nullptr);
    }
}

// A saved row belongs to one list, once: a row the save names in a second
// list, or twice in one, is left out there. The list read first keeps the
// row (a container lists its newest child first, and the saved game reads
// the windows in that order), so the loaded tree saves as the tree without
// the second namings, each row linked to the list that holds it (a list
// left waiting for a row another list took would wait for ever).
TEST_F(ChildSlotsSavedTest, ARowNamedByTwoListsOrTwiceByOneBelongsToTheFirstOnce) {
    COwnerPtr<IUIContainer> dialog = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    COwnerPtr<IUIContainer> first = CreateCommonObject<IUIContainer>(CLASS_ID_UI_LIST);
    COwnerPtr<IUIContainer> second = CreateCommonObject<IUIContainer>(CLASS_ID_UI_LIST);
    COwnerPtr<IUIElement> firstCell = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    COwnerPtr<IUIElement> secondCell = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(dialog && first && second && firstCell && secondCell);
    dialog->SetElementID(1);
    first->SetElementID(2);
    second->SetElementID(3);
    firstCell->SetElementID(4);
    secondCell->SetElementID(5);
    // The newest child first: `first` is read before `second`.
    dialog->AddChild(second);
    dialog->AddChild(first);
    first->AddChild(firstCell);
    second->AddChild(secondCell);
    const COwnerPtr<SUIListRow> shared = new SUIListRow;
    const COwnerPtr<SUIListRow> twice = new SUIListRow;
    shared->vCells.emplace_back(firstCell.Get());
    twice->vCells.emplace_back(secondCell.Get());
    auto& firstRows = dynamic_cast<CUIList&>(*first).*CListRows::ROWS;
    auto& secondRows = dynamic_cast<CUIList&>(*second).*CListRows::ROWS;
    firstRows = {shared};
    secondRows = {twice};
    const Bytes once = SavedObject(dialog);
    secondRows = {shared, twice, twice};
    const Bytes saved = SavedObject(dialog);

    std::vector<COwnerPtr<IUIElement>> held;
    auto* loaded = dynamic_cast<IUIContainer*>(LoadedWindow(saved, held));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SavedObject(loaded), once);
    for (const int id : {2, 3}) {
        SCOPED_TRACE(id);
        auto* list = dynamic_cast<IUIListControl*>(loaded->GetChild(id));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetRowCount(), 1);
        auto* row = dynamic_cast<SUIListRow*>(list->GetRow(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->pList, list);
        ASSERT_EQ(row->GetCellCount(), 1);
        ASSERT_NE(row->GetCell(0), nullptr);
        EXPECT_EQ(row->GetCell(0)->GetParent(), list);
    }
}

}  // namespace
