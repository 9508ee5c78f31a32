// The shortcut bar in screen files, saved games and description files: the
// selection's look that is read but never written, the saved form with its
// bars through the real saver, each setting in its chunk, saved bars that
// name the wrong windows, and description files that give no window.
#include "ui/controls/shortcut/UIShortcutBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/SavedStrings.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TestInChild.h"
#include "tests/ui/controls/shortcut/ShortcutBarFixture.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/WindowDepth.h"

namespace {

// The bars and the scroll bar of a bar made by the common factory, as a
// saved game holds them.
class CBarsOf : public CUIShortcutBar {
public:
    static std::vector<SBar>& Of(IUIShortcutBar* bar) {
        return dynamic_cast<CUIShortcutBar&>(*bar).*(&CBarsOf::vBars);
    }
    static COwnerPtr<IUIScrollBar>& ScrollBar(IUIShortcutBar* bar) {
        return dynamic_cast<CUIShortcutBar&>(*bar).*(&CBarsOf::pScrollBar);
    }
    static std::vector<COwnerPtr<IUIElement>>& Children(IUIShortcutBar* bar) {
        return dynamic_cast<CUIShortcutBar&>(*bar).*(&CBarsOf::vChildren);
    }
};

class UIShortcutBarFormsTest : public CShortcutBarFixture {
protected:
    // Placed as the standard bar, reporting to `pParent`.
    void Place(IUIShortcutBar* bar) {
        const CVec2 position = {100, 50};
        const CVec2 size = {300, 110};
        bar->SetPlacement(&position, &size);
        bar->SetParent(pParent);
        bar->Reposition(&SCREEN);
    }
    // Every header's and item's "WindowPos" and "WindowSize", and whether
    // it shows, bar by bar.
    static std::vector<std::vector<float>> Layout(IUIShortcutBar* bar) {
        std::vector<std::vector<float>> windows;
        for (int i = 0; i < bar->GetNumBars(); ++i) {
            for (int j = -1; j < bar->GetNumItems(i); ++j) {
                IUIElement* window = j < 0 ? bar->GetBar(i) : bar->GetItem(i, j);
                std::vector<float> placement = Placement(window);
                placement.push_back(window->IsVisible() ? 1 : 0);
                windows.push_back(placement);
            }
        }
        return windows;
    }
    // The first batch drawn with a texture: the highlight.
    static std::vector<float> HighlightBand(IUIShortcutBar* bar) {
        CRecordingVisitor visitor;
        bar->Visit(&visitor);
        for (const CRecordingVisitor::SRects& batch : visitor.vRects) {
            if (batch.texture != nullptr && !batch.rects.empty()) {
                const SDrawRect& rect = batch.rects[0];
                return {rect.left, rect.top, rect.right, rect.bottom, rect.v1, rect.v2};
            }
        }
        return {};
    }
};

// Spaces that differ from the defaults, so that each shows.
std::string OwnSpaces() {
    return Attribute("LeftSpace", 11) + Attribute("RightSpace", 21) + Attribute("TopSpace", 6) +
           Attribute("BottomSpace", 4) + Attribute("BarHeight", 28) + Attribute("VSubSpace", 3) +
           Attribute("ItemLeftSpace", 7) + Attribute("SBVisible", 0);
}

TEST_F(UIShortcutBarFormsTest, TheScreenFormWritesEverythingButTheSelectionsLook) {
    SBarFile file;
    file.keys = OwnSpaces();
    IUIShortcutBar* bar = ReadBar(file.Text());
    ASSERT_NE(bar, nullptr);
    const std::string written = WriteTree([&](IDataTree* tree) { bar->SerializeTree(tree); });
    EXPECT_EQ(written.find("Selection_Texture"), std::string::npos) << written;
    EXPECT_EQ(written.find("SelTileRects"), std::string::npos) << written;
    for (const char* key : {"LeftSpace", "RightSpace", "TopSpace", "BottomSpace", "BarHeight", "VSubSpace",
                            "ItemLeftSpace", "SBVisible", "BarFile", "ItemFile", "TextFile", "bars\\text"})
        EXPECT_NE(written.find(key), std::string::npos) << key;

    IUIShortcutBar* again = ReadBar(written);
    ASSERT_NE(again, nullptr);
    for (IUIShortcutBar* each : {bar, again}) {
        FillBars(each, {{{20, 16}, true}, {{20}, false}, {{}, false}});
        ASSERT_NE(each->AddTextItem(L"a text of two lines, as the width is thirty"), nullptr);
        each->SetSelection(0, 1);
        each->UpdateLayout();
    }
    EXPECT_EQ(Layout(again), Layout(bar));
    EXPECT_EQ(ScrollMax(again), ScrollMax(bar));
    EXPECT_EQ(ScrollBarOf(again)->IsVisible(), ScrollBarOf(bar)->IsVisible());
    EXPECT_FALSE(HighlightBand(bar).empty());
    EXPECT_TRUE(HighlightBand(again).empty()) << "no look was written";
}

TEST_F(UIShortcutBarFormsTest, ASavedGameKeepsTheBarsTheirItemsAndTheSelection) {
    SBarFile file;
    file.keys = OwnSpaces();
    IUIShortcutBar* bar = ReadBar(file.Text());
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20, 16}, true}, {{20}, false}, {{20, 20, 20}, true}});
    ASSERT_NE(bar->AddTextItem(L"text"), nullptr);
    bar->SetSelection(2, 1);
    ScrollBarOf(bar)->SetPosition(30);

    // Saved as an object of its own and read back.
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(bar); }, pFactory);
    COwnerPtr<IRefCount> object;
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* reader) { object = reader->LoadObject(); }, pFactory));
    auto* loaded = dynamic_cast<IUIShortcutBar*>(AsUIElement(object));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, bar);
    loaded->SetParent(pParent);
    EXPECT_EQ(loaded->GetElementID(), BAR_ID);
    ASSERT_EQ(loaded->GetNumBars(), 3);
    EXPECT_EQ(OpenFlags(loaded), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Selection(loaded), (std::vector<int>{2, 1}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(loaded->GetNumItems(i), bar->GetNumItems(i));
        for (int j = -1; j < loaded->GetNumItems(i); ++j) {
            IUIElement* window = j < 0 ? loaded->GetBar(i) : loaded->GetItem(i, j);
            ASSERT_NE(window, nullptr) << j;
            EXPECT_NE(window, j < 0 ? bar->GetBar(i) : bar->GetItem(i, j));
            EXPECT_EQ(window->GetParent(), static_cast<IUIContainer*>(loaded))
                << "the same window as the child";
        }
    }
    EXPECT_EQ(std::wstring(loaded->GetItem(2, 3)->GetStateText(0)), L"text");
    ASSERT_NE(ScrollBarOf(loaded), nullptr);
    EXPECT_EQ(ScrollBarOf(loaded)->GetPosition(), 30);

    // Laid out, scrolled and highlighted as the original.
    loaded->Reposition(&SCREEN);
    for (IUIShortcutBar* each : {bar, loaded})
        each->UpdateLayout();
    EXPECT_EQ(Layout(loaded), Layout(bar));
    EXPECT_EQ(HighlightBand(loaded), HighlightBand(bar));
    const int position = ScrollBarOf(loaded)->GetPosition();
    const CVec2 inside = {200, 100};
    EXPECT_TRUE(loaded->OnMouseWheel(&inside, 0, 1));
    EXPECT_EQ(ScrollBarOf(loaded)->GetPosition(), position + 22);
    // The description files' names came along.
    IUIElement* header = loaded->AddBar();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetElementID(), HEADER_ID);
    EXPECT_NE(loaded->AddTextItem(L"more"), nullptr);
}

TEST_F(UIShortcutBarFormsTest, TheSavedFormKeepsEachSettingInItsChunk) {
    SBarFile file;
    file.keys = OwnSpaces();
    IUIShortcutBar* bar = ReadBar(file.Text());
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20}, false}, {{20, 20}, true}});
    bar->SetSelection(1, 0);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { bar->Serialize(saver); }, pFactory);
    using C = CUIShortcutBar;
    const struct {
        ChunkID chunk;
        int32_t value;
    } numbers[] = {{C::CHUNK_BOTTOM_SPACE, 4}, {C::CHUNK_LEFT_SPACE, 11},  {C::CHUNK_TOP_SPACE, 6},
                   {C::CHUNK_BAR_HEIGHT, 28},  {C::CHUNK_V_SUB_SPACE, 3},  {C::CHUNK_ITEM_LEFT_SPACE, 7},
                   {C::CHUNK_SB_WIDTH, 16},    {C::CHUNK_SELECTED_BAR, 1}, {C::CHUNK_SELECTED_ITEM, 0},
                   {C::CHUNK_RIGHT_SPACE, 21}};
    const struct {
        ChunkID chunk;
        const char* value;
    } names[] = {
        {C::CHUNK_BAR_FILE, BAR_FILE}, {C::CHUNK_ITEM_FILE, ITEM_FILE}, {C::CHUNK_TEXT_FILE, TEXT_FILE}};
    ASSERT_TRUE(InChunkOne(
        saved,
        [&](IStructureSaver* reader) {
            for (const auto& tested : numbers) {
                int32_t value = -1;
                ASSERT_EQ(reader->GetChunkLength(tested.chunk), 4) << int{tested.chunk};
                reader->DataChunk(tested.chunk, &value, sizeof(value));
                EXPECT_EQ(value, tested.value) << int{tested.chunk};
            }
            uint8_t visible = 2;
            ASSERT_EQ(reader->GetChunkLength(C::CHUNK_SB_VISIBLE), 1);
            reader->DataChunk(C::CHUNK_SB_VISIBLE, &visible, sizeof(visible));
            EXPECT_EQ(visible, 0);
            for (const auto& tested : names) {
                std::string value;
                SerializeStringChunk(reader, tested.chunk, value);
                EXPECT_EQ(value, tested.value) << int{tested.chunk};
            }
            EXPECT_EQ(reader->CountChunks(6), 0);
            for (ChunkID chunk : {C::CHUNK_CONTAINER, C::CHUNK_SELECTION_TEXTURE, C::CHUNK_SCROLL_BAR})
                EXPECT_EQ(reader->CountChunks(chunk), 1) << int{chunk};
            ASSERT_TRUE(reader->StartChunk(C::CHUNK_SELECTION_TILES));
            int32_t count = 0;
            reader->DataChunk(1, &count, sizeof(count));
            EXPECT_EQ(count, 2);
            EXPECT_EQ(reader->GetChunkLength(2), 2 * 32);
            reader->FinishChunk();
            ASSERT_TRUE(reader->StartChunk(C::CHUNK_BARS));
            EXPECT_EQ(reader->CountChunks(1), 2);
            reader->SetChunkCounter(2);
            ASSERT_TRUE(reader->StartChunk(1));
            ASSERT_TRUE(reader->StartChunk(C::SBar::CHUNK_ITEMS));
            EXPECT_EQ(reader->CountChunks(C::SBar::CHUNK_ITEM), 2);
            reader->FinishChunk();
            uint8_t open = 0;
            reader->DataChunk(C::SBar::CHUNK_OPEN, &open, sizeof(open));
            EXPECT_EQ(open, 1);
            reader->FinishChunk();
            reader->FinishChunk();
            // Taken and let go, as the bar would: the scroll bar and its
            // children hold each other until their owner goes.
            ASSERT_TRUE(reader->StartChunk(C::CHUNK_SCROLL_BAR));
            const COwnerPtr<IRefCount> scrollBar = reader->LoadObject();
            EXPECT_EQ(GetCommonClassID(scrollBar), CLASS_ID_UI_SCROLL_BAR);
            reader->FinishChunk();
        },
        pFactory));
}

// Written by hand: a bar whose header is a texture and whose items are a
// window that is not the bar's child and a texture, a bar whose header is
// that window, and a selection past every item.
TEST_F(UIShortcutBarFormsTest, ASavedGameGivesTheBarOnlyItsOwnWindows) {
    const COwnerPtr<IRefCount> texture = pFactory->CreateObject(CLASS_ID_TEXTURE);
    const COwnerPtr<IUIElement> stranger = CreateUIElement(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(texture && stranger);
    using C = CUIShortcutBar;
    const Bytes saved = SavedInChunkOne(
        [&](IStructureSaver* saver) {
            int32_t selection[] = {0, 5};
            saver->DataChunk(C::CHUNK_SELECTED_BAR, &selection[0], sizeof(int32_t));
            saver->DataChunk(C::CHUNK_SELECTED_ITEM, &selection[1], sizeof(int32_t));
            saver->StartChunk(C::CHUNK_BARS);
            saver->StartChunk(1);
            StoreInChunk(saver, C::SBar::CHUNK_HEADER, texture);
            saver->StartChunk(C::SBar::CHUNK_ITEMS);
            StoreInChunk(saver, C::SBar::CHUNK_ITEM, stranger);
            StoreInChunk(saver, C::SBar::CHUNK_ITEM, texture);
            saver->FinishChunk();
            uint8_t open = 1;
            saver->DataChunk(C::SBar::CHUNK_OPEN, &open, sizeof(open));
            saver->FinishChunk();
            saver->StartChunk(1);
            StoreInChunk(saver, C::SBar::CHUNK_HEADER, stranger);
            saver->FinishChunk();
            saver->FinishChunk();
        },
        pFactory);
    IUIShortcutBar* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* reader) { bar->Serialize(reader); }, pFactory));
    Place(bar);
    ASSERT_EQ(bar->GetNumBars(), 2);
    EXPECT_EQ(OpenFlags(bar), (std::vector<bool>{true, false}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bar->GetBar(i), nullptr) << i;
        EXPECT_EQ(bar->GetNumItems(i), 0) << i;
    }
    // Laid out, clicked, scrolled and drawn without them.
    bar->UpdateLayout();
    const CVec2 firstHeader = {150, 70};
    EXPECT_TRUE(bar->OnButtonDown(&firstHeader, LEFT_BUTTON));
    bar->SetBarOpen(1, true, true);
    const CVec2 inside = {200, 100};
    EXPECT_FALSE(bar->OnMouseWheel(&inside, 0, 1));
    CRecordingVisitor visitor;
    bar->Visit(&visitor);
    EXPECT_EQ(Selection(bar), (std::vector<int>{1, -1}));
}

// The item and text files of each case; the header file is sound.
TEST_F(UIShortcutBarFormsTest, ADescriptionMakesAnItemOnlyOfAWindowClass) {
    struct SCase {
        const char* name;
        const char* text;  // null: no file
        bool made;
    };
    const std::string older =
        "<base><Element type=\"" + std::to_string(CLASS_ID_UI_STATIC) + "\" ElementID=\"9\"/></base>";
    const std::string listRow = TemplateFile(WindowElement("Element", CLASS_ID_UI_LIST_ROW, 9, 10, 10));
    const std::string unknown = TemplateFile(WindowElement("Element", 0x10001110, 9, 10, 10));
    const SCase cases[] = {
        {"no file", nullptr, false},
        {"not XML", "<base><Element", false},
        {"no element", "<base><Other/></base>", false},
        {"a class that makes no window", listRow.c_str(), false},
        {"a class nobody makes", unknown.c_str(), false},
        {"the older \"type\"", older.c_str(), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& tested = cases[i];
        SCOPED_TRACE(tested.name);
        const std::string name = "described\\case" + std::to_string(i);
        if (tested.text != nullptr)
            AddFile(name, tested.text);
        SBarFile file;
        file.files = std::string("<BarFile>") + BAR_FILE + "</BarFile><ItemFile>" + name +
                     "</ItemFile><TextFile>" + name + "</TextFile>";
        IUIShortcutBar* bar = ReadBar(file.Text());
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->AddBar(), nullptr);
        EXPECT_EQ(bar->AddItem() != nullptr, tested.made);
        EXPECT_EQ(bar->AddTextItem(L"text") != nullptr, tested.made);
        bar->AddItems(2);
        EXPECT_EQ(bar->GetNumItems(0), tested.made ? 4 : 0);
    }
}

// A bar's headers and items are its children, so a saved game nesting bars
// through them is read as any nest of children: cut at the limit, with the
// message, and whole at exactly the limit. Headers and items that are no
// children are left out, so they nest nothing. Every window read goes with
// the test (LeakSanitizer tells).
TEST_F(UIShortcutBarFormsTest, ASavedGameNestingBarsThroughTheirHeadersAndItemsComesBackCutAtTheLimit) {
    constexpr const char* CUT_MESSAGE =
        "Saved windows nest deeper than 256 levels - the deeper ones are left out\n";
    using SBar = CUIShortcutBar::SBar;
    struct SCase {
        const char* link;
        int savedLevels;
        std::function<void(IUIShortcutBar* above, IUIShortcutBar* below)> nest;
        int loadedLevels;
        bool cut;
    };
    const auto item = [](bool child) {
        return [child](IUIShortcutBar* above, IUIShortcutBar* below) {
            SBar bar;
            bar.vItems.emplace_back(below);
            CBarsOf::Of(above).push_back(bar);
            if (child)
                above->AddChild(below);
        };
    };
    const auto header = [](bool child) {
        return [child](IUIShortcutBar* above, IUIShortcutBar* below) {
            SBar bar;
            bar.pHeader = below;
            CBarsOf::Of(above).push_back(bar);
            if (child)
                above->AddChild(below);
        };
    };
    const SCase cases[] = {
        {"items that are children", MAX_WINDOW_DEPTH + 10, item(true), MAX_WINDOW_DEPTH, true},
        {"items that are children", MAX_WINDOW_DEPTH, item(true), MAX_WINDOW_DEPTH, false},
        {"headers that are children", MAX_WINDOW_DEPTH + 10, header(true), MAX_WINDOW_DEPTH, true},
        {"items only", MAX_WINDOW_DEPTH + 10, item(false), 0, false},
        {"headers only", MAX_WINDOW_DEPTH + 10, header(false), 0, false},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(std::string(each.link) + " " + std::to_string(each.savedLevels));
        std::vector<COwnerPtr<IUIShortcutBar>> chain;
        for (int level = 0; level <= each.savedLevels; ++level) {
            chain.emplace_back(CreateCommonObject<IUIShortcutBar>(CLASS_ID_UI_SHORTCUT_BAR));
            ASSERT_TRUE(chain.back());
            chain.back()->SetElementID(level);
            if (level > 0)
                each.nest(chain[static_cast<size_t>(level) - 1], chain.back());
        }
        const Bytes saved = SavedObject(chain.front());
        chain.clear();
        const CDebugOutputCapture output;
        std::vector<COwnerPtr<IUIElement>> held;
        IUIElement* loaded = LoadedWindow(saved, held);
        ASSERT_NE(loaded, nullptr);
        int deepest = 0;
        for (auto* at = dynamic_cast<IUIShortcutBar*>(loaded); at != nullptr && at->GetNumBars() > 0;
             ++deepest) {
            IUIElement* below = at->GetNumItems(0) > 0 ? at->GetItem(0, 0) : at->GetBar(0);
            if (below == nullptr)
                break;
            ASSERT_EQ(below->GetParent(), static_cast<IUIContainer*>(at));
            EXPECT_EQ(below->GetElementID(), deepest + 1);
            at = dynamic_cast<IUIShortcutBar*>(below);
        }
        EXPECT_EQ(deepest, each.loadedLevels);
        EXPECT_EQ(output.Text().find(CUT_MESSAGE) != std::string::npos, each.cut) << output.Text();
    }
}

// A bar that lists its own ancestor as its header and item (and child)
// makes a loop; whichever bar of it is read last leaves the loop's links
// out, so every window goes with the test (LeakSanitizer tells).
TEST_F(UIShortcutBarFormsTest, ASavedBarListingItsAncestorLeavesTheLoopOut) {
    COwnerPtr<IUIShortcutBar> outer = CreateCommonObject<IUIShortcutBar>(CLASS_ID_UI_SHORTCUT_BAR);
    COwnerPtr<IUIShortcutBar> inner = CreateCommonObject<IUIShortcutBar>(CLASS_ID_UI_SHORTCUT_BAR);
    ASSERT_TRUE(outer && inner);
    outer->SetElementID(1);
    inner->SetElementID(2);
    CUIShortcutBar::SBar bar;
    bar.pHeader = inner;
    bar.vItems.emplace_back(inner);
    CBarsOf::Of(outer).push_back(bar);
    outer->AddChild(inner);
    bar.pHeader = outer;
    bar.vItems = {COwnerPtr<IUIElement>(outer.Get())};
    CBarsOf::Of(inner).push_back(bar);
    inner->AddChild(outer);
    const Bytes outerFirst = SavedObject(outer);
    const Bytes innerFirst = SavedObject(inner);
    // The loop is undone by hand so that the windows can go.
    bar = {};
    CBarsOf::Of(inner).clear();
    inner->RemoveAllChildren();

    for (const Bytes& saved : {outerFirst, innerFirst}) {
        std::vector<COwnerPtr<IUIElement>> held;
        auto* root = dynamic_cast<IUIShortcutBar*>(LoadedWindow(saved, held));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->GetNumBars(), 1);
        auto* below = dynamic_cast<IUIShortcutBar*>(root->GetBar(0));
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(root->GetItem(0, 0), below);
        EXPECT_EQ(below->GetParent(), static_cast<IUIContainer*>(root));
        ASSERT_EQ(below->GetNumBars(), 1);
        EXPECT_EQ(below->GetBar(0), nullptr);
        EXPECT_EQ(below->GetNumItems(0), 0);
        EXPECT_EQ(below->GetChild(root->GetElementID()), nullptr);
    }
}

// The same for a bar that names the scroll bar holding it as its own: the
// scroll bar read first keeps the bar, which is left without one.
TEST_F(UIShortcutBarFormsTest, ASavedBarNamingItsAncestorAsItsScrollBarLeavesTheLoopOut) {
    COwnerPtr<IUIScrollBar> scrollBar = CreateCommonObject<IUIScrollBar>(CLASS_ID_UI_SCROLL_BAR);
    COwnerPtr<IUIShortcutBar> bar = CreateCommonObject<IUIShortcutBar>(CLASS_ID_UI_SHORTCUT_BAR);
    ASSERT_TRUE(scrollBar && bar);
    bar->SetElementID(2);
    scrollBar->AddChild(bar);
    bar->AddChild(scrollBar);
    CBarsOf::ScrollBar(bar) = scrollBar;
    const Bytes saved = SavedObject(scrollBar);
    // The loop is undone by hand so that the windows can go.
    CBarsOf::ScrollBar(bar) = nullptr;
    bar->RemoveAllChildren();

    std::vector<COwnerPtr<IUIElement>> held;
    auto* root = dynamic_cast<IUIScrollBar*>(LoadedWindow(saved, held));
    ASSERT_NE(root, nullptr);
    auto* loadedBar = dynamic_cast<IUIShortcutBar*>(root->GetChild(2));
    ASSERT_NE(loadedBar, nullptr);
    EXPECT_EQ(CBarsOf::ScrollBar(loadedBar), nullptr);
}

// A saved bar naming a window that is not its child many times over, among
// thousands of children, keeps only its own windows. Each header and item
// is checked against the children in one step: checked one by one against
// the whole list, reading this would take minutes, and the child process
// running it is stopped at its limit.
TEST_F(UIShortcutBarFormsTest, ASavedBarNamingAStrangerManyTimesAmongManyChildrenKeepsItsOwn) {
    // Below the most references a window can count, which each child's
    // link to its parent takes.
    constexpr int CHILDREN = 3500;
    constexpr int NAMINGS = 2000000;
    const COwnerPtr<IUIShortcutBar> original = CreateCommonObject<IUIShortcutBar>(CLASS_ID_UI_SHORTCUT_BAR);
    const COwnerPtr<IUIElement> stranger = CreateUIElement(CLASS_ID_UI_STATIC);
    ASSERT_TRUE(original && stranger);
    // The last added is the front child, so the first one is found last.
    for (int id = 1; id <= CHILDREN; ++id) {
        IUIElement* child = CreateUIElement(CLASS_ID_UI_STATIC);
        ASSERT_NE(child, nullptr);
        child->SetElementID(id);
        original->AddChild(child);
    }
    IUIElement* own = original->GetChild(1);
    using C = CUIShortcutBar;
    const Bytes saved = SavedInChunkOne(
        [&](IStructureSaver* saver) {
            saver->StartChunk(C::CHUNK_CONTAINER);
            dynamic_cast<CMultipleWindow&>(*original).CMultipleWindow::Serialize(saver);
            saver->FinishChunk();
            saver->StartChunk(C::CHUNK_BARS);
            saver->StartChunk(1);
            StoreInChunk(saver, C::SBar::CHUNK_HEADER, own);
            saver->StartChunk(C::SBar::CHUNK_ITEMS);
            for (int i = 0; i < NAMINGS; ++i)
                StoreInChunk(saver, C::SBar::CHUNK_ITEM, stranger);
            StoreInChunk(saver, C::SBar::CHUNK_ITEM, own);
            saver->FinishChunk();
            saver->FinishChunk();
            saver->FinishChunk();
        },
        pFactory);
    original->RemoveAllChildren();

    RunTestPartInChild(
        [&] {
            IUIShortcutBar* bar = NewBar();
            ASSERT_NE(bar, nullptr);
            ASSERT_TRUE(InChunkOne(
                saved, [&](IStructureSaver* reader) { bar->Serialize(reader); }, pFactory));
            ASSERT_EQ(bar->GetNumBars(), 1);
            ASSERT_EQ(bar->GetNumItems(0), 1);
            IUIElement* header = bar->GetBar(0);
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->GetElementID(), 1);
            EXPECT_EQ(header->GetParent(), static_cast<IUIContainer*>(bar));
            EXPECT_EQ(bar->GetItem(0, 0), header);
            EXPECT_EQ(CBarsOf::Children(bar).size(), size_t{CHILDREN});
        },
        std::chrono::seconds(120));
}

}  // namespace
