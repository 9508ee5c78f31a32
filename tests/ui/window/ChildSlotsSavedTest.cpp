// Windows that a container keeps in a place of its own (its scroll bar, its
// panel) besides its list of children, read back from a saved game whose
// window names its own ancestor in that place.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/ChunkArrays.h"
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

// More namings of one object than a reader may take references for, which
// a writer can still hold.
constexpr size_t MANY_NAMINGS = REF_FIELD_MAX - REF_KEPT_FREE + 1;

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

// `window` in each of MANY_NAMINGS places, or only in the first with the
// others empty.
std::vector<IUIElement*> Namings(IUIElement* window, bool repeated) {
    std::vector<IUIElement*> namings(MANY_NAMINGS, repeated ? window : nullptr);
    namings.front() = window;
    return namings;
}

// A shortcut bar's bars as its saved form holds them.
struct SSavedBar {
    IUIElement* header = nullptr;
    std::vector<IUIElement*> items;
};

void WriteBars(IStructureSaver* saver, const std::vector<SSavedBar>& bars) {
    using C = CUIShortcutBar;
    saver->StartChunk(C::CHUNK_BARS);
    for (const SSavedBar& bar : bars) {
        saver->StartChunk(CHUNK_LIST_ITEM);
        StoreInChunk(saver, C::SBar::CHUNK_HEADER, bar.header);
        saver->StartChunk(C::SBar::CHUNK_ITEMS);
        for (IUIElement* item : bar.items)
            StoreInChunk(saver, C::SBar::CHUNK_ITEM, item);
        saver->FinishChunk();
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

// One bar per naming, with the named window as `place` of it.
std::vector<SSavedBar> BarPerNaming(const std::vector<IUIElement*>& namings,
                                    const std::function<void(SSavedBar&, IUIElement*)>& place) {
    std::vector<SSavedBar> bars(namings.size());
    for (size_t i = 0; i < namings.size(); ++i) {
        if (namings[i] != nullptr)
            place(bars[i], namings[i]);
    }
    return bars;
}

void WriteRows(IStructureSaver* saver, const std::vector<SUIListRow*>& rows) {
    saver->StartChunk(CUIList::CHUNK_ROWS);
    for (SUIListRow* row : rows)
        StoreInChunk(saver, CHUNK_LIST_ITEM, row);
    saver->FinishChunk();
}

std::vector<CRefPtr<IUIElement>> NamedCells(const std::vector<IUIElement*>& cells) {
    return {cells.begin(), cells.end()};
}

// A holder that names one of its children in more places than one, where
// a real game names it once, takes it in the first place and leaves the
// others out (or empty, where places keep their order): the loaded holder
// saves as the one naming it once. Each place owns its window, and more
// owners than the count holds made letting go of one empty the window
// under the others' hands.
TEST_F(ChildSlotsSavedTest, AChildNamedManyTimesByOneHolderIsTakenOnceAndStaysWhole) {
    // Both holders keep their container part in the same chunk.
    static_assert(CUIList::CHUNK_CONTAINER == CUIShortcutBar::CHUNK_CONTAINER);
    std::vector<COwnerPtr<SUIListRow>> rows(MANY_NAMINGS);
    for (auto& row : rows)
        row = new SUIListRow;
    struct SCase {
        const char* name;
        int holderClass;
        // The holder's own chunks after its container part.
        std::function<void(IStructureSaver*, IUIElement* window, bool repeated)> write;
    };
    const SCase cases[] = {
        {"items of one bar", CLASS_ID_UI_SHORTCUT_BAR,
         [](IStructureSaver* saver, IUIElement* window, bool repeated) {
             WriteBars(saver, {{nullptr, repeated ? Namings(window, true) : std::vector{window}}});
         }},
        {"items of many bars", CLASS_ID_UI_SHORTCUT_BAR,
         [](IStructureSaver* saver, IUIElement* window, bool repeated) {
             WriteBars(saver, BarPerNaming(Namings(window, repeated),
                                           [](SSavedBar& bar, IUIElement* item) { bar.items = {item}; }));
         }},
        {"headers of many bars", CLASS_ID_UI_SHORTCUT_BAR,
         [](IStructureSaver* saver, IUIElement* window, bool repeated) {
             WriteBars(saver, BarPerNaming(Namings(window, repeated),
                                           [](SSavedBar& bar, IUIElement* header) { bar.header = header; }));
         }},
        {"rows of a list", CLASS_ID_UI_LIST,
         [&](IStructureSaver* saver, IUIElement* window, bool repeated) {
             rows.front()->oNamedCells = NamedCells({window});
             WriteRows(saver, std::vector<SUIListRow*>(repeated ? MANY_NAMINGS : 1, rows.front()));
         }},
        {"cells of a row", CLASS_ID_UI_LIST,
         [&](IStructureSaver* saver, IUIElement* window, bool repeated) {
             rows.front()->oNamedCells = NamedCells(Namings(window, repeated));
             WriteRows(saver, {rows.front()});
         }},
        {"cells of many rows", CLASS_ID_UI_LIST,
         [&](IStructureSaver* saver, IUIElement* window, bool repeated) {
             const std::vector<IUIElement*> namings = Namings(window, repeated);
             std::vector<SUIListRow*> written;
             for (size_t i = 0; i < rows.size(); ++i) {
                 rows[i]->oNamedCells = NamedCells({namings[i]});
                 written.push_back(rows[i].Get());
             }
             WriteRows(saver, written);
         }},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.name);
        const COwnerPtr<IUIContainer> holder = CreateCommonObject<IUIContainer>(each.holderClass);
        const COwnerPtr<IUIContainer> window = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
        const COwnerPtr<IUIElement> inner = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
        ASSERT_TRUE(holder && window && inner);
        window->SetElementID(2);
        inner->SetElementID(3);
        window->AddChild(inner);
        holder->AddChild(window);
        const auto saved = [&](bool repeated) {
            const Bytes bytes = SavedInChunkOne(
                [&](IStructureSaver* saver) {
                    saver->StartChunk(CUIList::CHUNK_CONTAINER);
                    dynamic_cast<CMultipleWindow&>(*holder).CMultipleWindow::Serialize(saver);
                    saver->FinishChunk();
                    each.write(saver, window, repeated);
                },
                pFactory);
            for (auto& row : rows)
                row->oNamedCells.reset();
            return bytes;
        };
        // What the holder read from `bytes` saves.
        const auto loaded = [&](const Bytes& bytes) {
            const COwnerPtr<IUIContainer> reader = CreateCommonObject<IUIContainer>(each.holderClass);
            EXPECT_TRUE(InChunkOne(
                bytes, [&](IStructureSaver* in) { reader->Serialize(in); }, pFactory));
            return SavedInChunkOne([&](IStructureSaver* out) { reader->Serialize(out); }, pFactory);
        };
        // Compared whole, but not printed: the repeated form runs to many
        // kilobytes.
        const Bytes repeated = loaded(saved(true));
        const Bytes once = loaded(saved(false));
        EXPECT_EQ(repeated.size(), once.size());
        EXPECT_TRUE(repeated == once);
    }
}

}  // namespace

namespace {

// A list's header naming one of its children in more entries than the
// count holds references of one kind keeps it in the first entry only, the
// others staying empty in their columns: the child goes with the list. The
// entries' references used to carry into the owners' count, and the child
// outlived every owner.
TEST_F(ChildSlotsSavedTest, AHeaderNamingAChildInManyEntriesHoldsItInTheFirstOnly) {
    const COwnerPtr<IUIContainer> writer = CreateCommonObject<IUIContainer>(CLASS_ID_UI_LIST);
    const COwnerPtr<IUIContainer> cell = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    const COwnerPtr<IUIElement> inner = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(writer && cell && inner);
    cell->AddChild(inner);
    writer->AddChild(cell);
    const Bytes bytes = SavedInChunkOne(
        [&](IStructureSaver* saver) {
            saver->StartChunk(CUIList::CHUNK_CONTAINER);
            dynamic_cast<CMultipleWindow&>(*writer).CMultipleWindow::Serialize(saver);
            saver->FinishChunk();
            SUIListHeader header;
            header.vEntries.assign(MANY_NAMINGS, SUIListHeaderEntry{cell.Get(), nullptr});
            saver->StartChunk(CUIList::CHUNK_HEADER);
            header.SerializeEntries(saver);
            saver->FinishChunk();
        },
        pFactory);
    COwnerPtr<IUIContainer> reader = CreateCommonObject<IUIContainer>(CLASS_ID_UI_LIST);
    ASSERT_TRUE(InChunkOne(
        bytes, [&](IStructureSaver* in) { reader->Serialize(in); }, pFactory));
    auto* list = dynamic_cast<IUIListControl*>(reader.Get());
    ASSERT_NE(list, nullptr);
    IUIListRow* header = list->GetRow(-1);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->GetCellCount(), static_cast<int>(MANY_NAMINGS));
    const CRefPtr<IUIElement> kept = header->GetCell(0);
    ASSERT_NE(kept, nullptr);
    std::vector<IUIElement*> others;
    for (int column = 1; column < header->GetCellCount(); ++column)
        others.push_back(header->GetCell(column));
    EXPECT_EQ(others, std::vector<IUIElement*>(MANY_NAMINGS - 1, nullptr));
    reader.Reset();
    EXPECT_EQ(kept->IsValid(), 0) << "outlived the list";
}

}  // namespace
