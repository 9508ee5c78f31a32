// The combo box: what adding, selecting and clearing items do to the
// selection and the face's text, the items stacked below the face, the
// clicks that open, choose and close, and the items in screen files and
// saved games.
#include "ui/controls/UIComboBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/IGFXTexture.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/InterfaceSlots.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IMaskManager.h"
#include "ui/IUIComboBox.h"
#include "ui/bridges/ComboBoxBridge.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/InputCodes.h"
#include "ui/window/WindowDepth.h"

namespace {

class CExposedComboBox : public CUIComboBox {
public:
    using CUIComboBox::bOpen;
    using CUIComboBox::nItemLeftSpace;
    using CUIComboBox::nVSubSpace;
    using CUIComboBox::oClosedRect;
};

using CTestBox = CTUIComboBoxBridge<CExposedComboBox>;

constexpr int BOX_ID = 40;

static_assert(AreBareInterfaces<IUIComboBox>());

CVec2 WindowPos(IUIElement* window) {
    CVec2 position = {};
    window->GetPlacement(&position, nullptr, nullptr);
    return position;
}

std::vector<int> ItemIDs(CUIComboBox& box) {
    std::vector<int> ids;
    for (int i = 0; IUIElement* item = box.GetItem(i); ++i)
        ids.push_back(item->GetElementID());
    return ids;
}

std::vector<int> ItemClasses(CUIComboBox& box) {
    std::vector<int> classes;
    for (int i = 0; IUIElement* item = box.GetItem(i); ++i)
        classes.push_back(GetCommonClassID(item));
    return classes;
}

// The window's ID, then its children in brackets when it is a container
// and its items in parentheses when it is a box, each told the same way.
std::string Shape(IUIElement* window) {
    std::string shape = std::to_string(window->GetElementID());
    const auto list = [&](const char* open, auto at, const char* close) {
        shape += open;
        for (int i = 0; IUIElement* inner = at(i); ++i)
            shape += (i > 0 ? "," : "") + Shape(inner);
        shape += close;
    };
    if (auto* container = dynamic_cast<CMultipleWindow*>(window))
        list(
            "[", [&](int i) { return container->GetChildByIndex(i); }, "]");
    if (auto* box = dynamic_cast<CUIComboBox*>(window))
        list(
            "(", [&](int i) { return box->GetItem(i); }, ")");
    return shape;
}

// {code, sender, parameter} of each message.
std::vector<std::vector<int>> Messages(const std::vector<SUIMessage>& messages) {
    std::vector<std::vector<int>> values;
    for (const SUIMessage& message : messages)
        values.push_back({message.code, message.param1, message.param2});
    return values;
}

class UIComboBoxTest : public CWindowFixture {
protected:
    UIComboBoxTest() {
        AddUIModuleClasses();
        pFactory = GetKavioBinding().pSLS->GetFactory();
    }

    // A box owned by the test, its face at (10, 20) on the screen, told
    // apart by BOX_ID and with a text object for its face.
    CTestBox* NewBox(float faceHeight = 30) {
        auto* box = new CTestBox;
        vHeld.emplace_back(box);
        const CVec2 position = {10, 20};
        const CVec2 size = {100, faceHeight};
        box->SetPlacement(&position, &size);
        box->SetElementID(BOX_ID);
        box->PrepareTextObjects();
        box->Reposition(&SCREEN);
        return box;
    }
    // A button of the given height with a text, held by the test.
    IUIElement* NewItem(int id, const wchar_t* text, float height = 20) {
        auto* item = new CUIButtonBridge;
        vItems.emplace_back(item);
        item->SetElementID(id);
        const CVec2 size = {100, height};
        item->SetPlacement(nullptr, &size);
        item->PrepareTextObjects();
        item->SetStateText(0, text);
        return item;
    }
    // The box's items, added in order, laid out below its placed face.
    void AddItems(CTestBox* box, const std::vector<float>& heights) {
        const wchar_t* texts[] = {L"Alpha", L"Beta", L"Gamma", L"Delta"};
        for (size_t i = 0; i < heights.size(); ++i)
            box->AddItem(NewItem(static_cast<int>(i + 1), texts[i % 4], heights[i]));
        box->Reposition(&SCREEN);
    }
    static bool Click(IUIElement* box, float x, float y) {
        const CVec2 point = {x, y};
        const bool taken = box->OnButtonDown(&point, LEFT_BUTTON);
        box->OnButtonUp(&point, LEFT_BUTTON);
        return taken;
    }
    static std::wstring FaceText(IUIElement* box) { return box->GetStateText(0); }

    CRefPtr<CRecordingUIContainer> pParent = new CRecordingUIContainer;
    std::vector<COwnerPtr<IUIElement>> vItems;
    std::vector<COwnerPtr<IUIElement>> vHeld;
};

TEST_F(UIComboBoxTest, TheBoxsOperationsFollowTheContainersInTheirSlots) {
    ExpectSlotsInRows(
        {{"IUIComboBox",
          {SLOT(IUIComboBox, AddItem, 58), SLOT(IUIComboBox, GetSelectedItem, 59),
           SLOT(IUIComboBox, SelectItem, 60), SLOT(IUIComboBox, GetItemCount, 61),
           SLOT(IUIComboBox, GetItem, 62), SLOT(IUIComboBox, ClearItems, 63), NextRow<IUIComboBox>(64)}}});
}

TEST_F(UIComboBoxTest, TheFactoryMakesAnEmptyBoxThatScreenFilesMayName) {
    COwnerPtr<IUIComboBox> made = CreateCommonObject<IUIComboBox>(CLASS_ID_UI_COMBO_BOX);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_COMBO_BOX);
    EXPECT_EQ(AsUIElement(made.Get()), static_cast<IUIElement*>(made.Get()));
    EXPECT_EQ(made->GetSelectedItem(), -1);
    EXPECT_EQ(made->GetItemCount(), 0);
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_COMBO_BOX);
    EXPECT_TRUE(child);
}

TEST_F(UIComboBoxTest, TheFirstItemIsSelectedAndLaterOnesChangeNothing) {
    CTestBox* box = NewBox();
    box->SetParent(pParent);
    box->SetStateText(0, L"Choose");
    const struct {
        const wchar_t* text;
        int count;
    } ADDED[] = {{L"Alpha", 1}, {L"Beta", 2}, {L"Gamma", 3}};
    for (const auto& tested : ADDED) {
        SCOPED_TRACE(testing::Message() << tested.count);
        IUIElement* item = NewItem(tested.count, tested.text);
        box->AddItem(item);
        EXPECT_EQ(box->GetItemCount(), tested.count);
        EXPECT_EQ(box->GetItem(tested.count - 1), item);
        EXPECT_EQ(box->GetChild(tested.count), item) << "every added item is a child";
        EXPECT_EQ(item->GetParent(), static_cast<IUIContainer*>(box));
        EXPECT_EQ(box->GetSelectedItem(), 0);
        EXPECT_EQ(FaceText(box), L"Alpha");
    }
    box->AddItem(nullptr);
    EXPECT_EQ(box->GetItemCount(), 3);
    EXPECT_EQ(box->GetItem(3), nullptr);
    EXPECT_EQ(box->GetItem(-1), nullptr);
    EXPECT_TRUE(pParent->vMessages.empty());
}

TEST_F(UIComboBoxTest, SelectingShowsTheItemsTextWhenThereIsOneAndTellsNobody) {
    CTestBox* box = NewBox();
    box->SetParent(pParent);
    AddItems(box, {20, 20, 20});
    const struct {
        int index;
        const wchar_t* face;
    } SELECTED[] = {{1, L"Beta"}, {7, L"Beta"}, {-1, L"Beta"}, {3, L"Beta"}, {2, L"Gamma"}, {0, L"Alpha"}};
    for (const auto& tested : SELECTED) {
        SCOPED_TRACE(tested.index);
        box->SelectItem(tested.index);
        EXPECT_EQ(box->GetSelectedItem(), tested.index);
        EXPECT_EQ(FaceText(box), tested.face);
    }
    EXPECT_TRUE(pParent->vMessages.empty());
}

// Whether its items are children or only listed, a cleared box holds
// nothing: none counted, returned or laid out, and the next item added is
// the first again.
TEST_F(UIComboBoxTest, ClearingEmptiesTheListAndTheNextItemIsTheFirstAgain) {
    const struct {
        const char* items;
        bool children;
    } CASES[] = {{"children", true}, {"listed only", false}};
    for (const auto& each : CASES) {
        SCOPED_TRACE(each.items);
        CTestBox* box = NewBox();
        AddItems(box, {20, 20});
        IUIElement* first = box->GetItem(0);
        if (!each.children) {
            box->RemoveChild(first);
            box->RemoveChild(box->GetItem(1));
        }
        box->ClearItems();
        EXPECT_EQ(box->GetItemCount(), 0);
        for (int index : {-1, 0, 1, 2})
            EXPECT_EQ(box->GetItem(index), nullptr) << index;
        EXPECT_EQ(box->GetChildByIndex(0), nullptr);
        EXPECT_EQ(box->GetSelectedItem(), -1);
        EXPECT_EQ(FaceText(box), L"");

        const float firstX = WindowPos(first).x;
        box->nItemLeftSpace = 7;
        box->Reposition(&SCREEN);
        EXPECT_FLOAT_EQ(WindowPos(first).x, firstX) << "a cleared item is no longer laid out";

        IUIElement* added = NewItem(9, L"Omega");
        box->AddItem(added);
        EXPECT_EQ(box->GetItemCount(), 1);
        EXPECT_EQ(box->GetItem(0), added);
        EXPECT_EQ(box->GetChildByIndex(0), added);
        EXPECT_EQ(box->GetSelectedItem(), 0);
        EXPECT_EQ(FaceText(box), L"Omega");
    }
}

// Each item sits at the left space, a gap below the one before (the first a
// gap below the face), whole points only, and is hidden until the box opens.
TEST_F(UIComboBoxTest, ItemsStackBelowTheFaceHidden) {
    CTestBox* box = NewBox();
    box->nVSubSpace = 3;
    box->nItemLeftSpace = 5;
    AddItems(box, {20, 10.75f, 15});
    for (int i = 0; i < 3; ++i)
        box->GetItem(i)->ShowWindow(1);
    box->Reposition(&SCREEN);
    const struct { float y; } PLACED[] = {{30 + 3}, {30 + 6 + 20 + 3}, {30 + 6 + 20 + 6 + 10 + 3}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        IUIElement* item = box->GetItem(i);
        EXPECT_FLOAT_EQ(WindowPos(item).x, 5);
        EXPECT_FLOAT_EQ(WindowPos(item).y, PLACED[i].y);
        EXPECT_EQ(item->GetVisibleFlag(), 0);
        EXPECT_FLOAT_EQ(ScreenRect(item).y1, 20 + PLACED[i].y) << "placed as a child of the face";
    }
    EXPECT_EQ(Edges(ScreenRect(box)), (std::vector<float>{10, 20, 110, 50}));
}

// One box clicked in turn. Its face is 30 high at y 20, its three items 20
// high with gaps of 2: laid out at y 52, 76 and 100 on the screen, and hit
// from y 50, 74 and 98. Opened, its rectangle is only the items' 60 high,
// so the second item is inside it only down to y 80 and the third not at all.
TEST_F(UIComboBoxTest, ClicksOpenChooseAndClose) {
    CTestBox* box = NewBox();
    box->SetParent(pParent);
    AddItems(box, {20, 20, 20});
    const std::vector<int> ALPHA = {UI_NOTIFY_COMBO_BOX_CHOSEN, BOX_ID, 0};
    const std::vector<int> BETA = {UI_NOTIFY_COMBO_BOX_CHOSEN, BOX_ID, 1};
    const struct {
        const char* name;
        CVec2 point;
        bool taken;
        bool open;
        float bottom;
        int selected;
        const wchar_t* face;
        std::vector<std::vector<int>> messages;
    } CLICKS[] = {
        {"outside, closed", {200, 30}, false, false, 50, 0, L"Alpha", {}},
        {"the face opens", {50, 30}, true, true, 80, 0, L"Alpha", {}},
        {"the first item", {50, 60}, true, true, 80, 0, L"Alpha", {ALPHA}},
        {"the second item", {50, 78}, true, true, 80, 1, L"Beta", {ALPHA, BETA}},
        {"the second item below the rectangle", {50, 90}, false, false, 50, 1, L"Beta", {ALPHA, BETA}},
        {"the face again", {50, 30}, true, true, 80, 1, L"Beta", {ALPHA, BETA}},
        {"the face closes", {50, 50}, true, false, 50, 1, L"Beta", {ALPHA, BETA}},
        {"opened once more", {10, 20}, true, true, 80, 1, L"Beta", {ALPHA, BETA}},
        {"beside the list", {200, 60}, false, false, 50, 1, L"Beta", {ALPHA, BETA}},
    };
    for (const auto& tested : CLICKS) {
        SCOPED_TRACE(tested.name);
        EXPECT_EQ(Click(box, tested.point.x, tested.point.y), tested.taken);
        EXPECT_EQ(box->bOpen, tested.open);
        EXPECT_EQ(Edges(ScreenRect(box)), (std::vector<float>{10, 20, 110, tested.bottom}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(box->GetItem(i)->IsVisible(), tested.open) << i;
        EXPECT_EQ(box->GetSelectedItem(), tested.selected);
        EXPECT_EQ(FaceText(box), tested.face);
        EXPECT_EQ(Messages(pParent->vMessages), tested.messages);
    }
}

// With a face of no height and no gaps the opened rectangle ends where the
// last item does: its bottom border is inside the box but below every item.
TEST_F(UIComboBoxTest, AClickBelowTheLastItemChoosesNothing) {
    CTestBox* box = NewBox(0);
    box->SetParent(pParent);
    box->nVSubSpace = 0;
    AddItems(box, {20, 20});
    ASSERT_TRUE(Click(box, 50, 20));
    ASSERT_TRUE(box->bOpen);
    ASSERT_FLOAT_EQ(ScreenRect(box).y2, 60);

    EXPECT_TRUE(Click(box, 50, 60));
    EXPECT_TRUE(box->bOpen);
    EXPECT_EQ(box->GetSelectedItem(), 0);
    EXPECT_TRUE(pParent->vMessages.empty());

    EXPECT_TRUE(Click(box, 50, 59.5f));
    EXPECT_EQ(box->GetSelectedItem(), 1);
    EXPECT_EQ(Messages(pParent->vMessages),
              (std::vector<std::vector<int>>{{UI_NOTIFY_COMBO_BOX_CHOSEN, BOX_ID, 1}}));
}

// Entries name their class by "ClassTypeID" or else "type"; one that is no
// window, or names no class that exists, is left out.
TEST_F(UIComboBoxTest, ScreenFilesListItemsThatAreNotChildren) {
    const auto entry = [](const std::string& classKey, int classID, int id, int height) {
        return "<item " + classKey + "=\"" + std::to_string(classID) + "\" ElementID=\"" +
               std::to_string(id) + "\"><WindowSize x=\"80\" y=\"" + std::to_string(height) + "\"/></item>";
    };
    const std::string file =
        R"(<base ElementID="40" VSubSpace="4" ItemLeftSpace="6">)"
        R"(<WindowPos x="10" y="20"/><WindowSize x="100" y="30"/><Items>)" +
        entry("ClassTypeID", CLASS_ID_UI_BUTTON, 1, 20) + entry("ClassTypeID", CLASS_ID_MASK_MANAGER, 3, 20) +
        entry("ClassTypeID", CLASS_ID_COLOR_TEXT_ENTRY, 4, 20) + entry("ClassTypeID", 0x10001110, 5, 20) +
        entry("type", CLASS_ID_UI_STATIC, 2, 12) + R"(<item ElementID="6"/></Items></base>)";
    CTestBox* box = NewBox();
    box->AddItem(NewItem(9, L"Replaced"));
    ReadTree(file, [&](IDataTree* tree) { box->SerializeTree(tree); });
    EXPECT_EQ(ItemIDs(*box), (std::vector<int>{1, 2})) << "the list is replaced";
    EXPECT_EQ(ItemClasses(*box), (std::vector<int>{CLASS_ID_UI_BUTTON, CLASS_ID_UI_STATIC}));
    EXPECT_EQ((std::vector<int>{box->nVSubSpace, box->nItemLeftSpace}), (std::vector<int>{4, 6}));
    EXPECT_EQ(box->GetChild(2), nullptr);
    EXPECT_EQ(box->GetItem(1)->GetParent(), nullptr);

    box->Reposition(&SCREEN);
    box->Reposition(&SCREEN);
    EXPECT_FLOAT_EQ(WindowPos(box->GetItem(0)).x, 6);
    EXPECT_FLOAT_EQ(WindowPos(box->GetItem(1)).y, 30 + 8 + 20 + 4);
    EXPECT_EQ(box->GetItem(1)->GetVisibleFlag(), 0);

    const std::string written = WriteTree([&](IDataTree* tree) { box->SerializeTree(tree); });
    const size_t items = written.find("<Items>");
    ASSERT_NE(items, std::string::npos) << written;
    for (int classID : {CLASS_ID_UI_BUTTON, CLASS_ID_UI_STATIC})
        EXPECT_NE(written.find("ClassTypeID=\"" + std::to_string(classID) + "\"", items), std::string::npos)
            << written;
    CTestBox* again = NewBox();
    ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
    EXPECT_EQ(ItemIDs(*again), (std::vector<int>{1, 2}));
    EXPECT_EQ(ItemClasses(*again), ItemClasses(*box));
    EXPECT_EQ((std::vector<int>{again->nVSubSpace, again->nItemLeftSpace}), (std::vector<int>{4, 6}));
}

TEST_F(UIComboBoxTest, SavedGamesHoldTheSpacingsItemsAndSelectionButNotWhetherOpen) {
    CTestBox* box = NewBox();
    box->SetParent(pParent);
    box->nVSubSpace = 7;
    box->nItemLeftSpace = 9;
    AddItems(box, {20, 20});
    box->SelectItem(1);
    ASSERT_TRUE(Click(box, 50, 30));
    ASSERT_TRUE(box->bOpen);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { box->Serialize(saver); }, pFactory);

    ASSERT_TRUE(InChunkOne(
        saved,
        [&](IStructureSaver* reader) {
            EXPECT_TRUE(reader->StartChunk(CUIComboBox::CHUNK_CONTAINER));
            reader->FinishChunk();
            const struct {
                uint8_t chunk;
                int32_t value;
            } NUMBERS[] = {{CUIComboBox::CHUNK_V_SUB_SPACE, 7},
                           {CUIComboBox::CHUNK_ITEM_LEFT_SPACE, 9},
                           {CUIComboBox::CHUNK_SELECTED_ITEM, 1}};
            for (const auto& tested : NUMBERS) {
                int32_t value = 0;
                ASSERT_EQ(reader->GetChunkLength(tested.chunk), 4) << int{tested.chunk};
                reader->DataChunk(tested.chunk, &value, sizeof(value));
                EXPECT_EQ(value, tested.value) << int{tested.chunk};
            }
            ASSERT_TRUE(reader->StartChunk(CUIComboBox::CHUNK_ITEMS));
            EXPECT_EQ(reader->CountChunks(CUIComboBox::CHUNK_ITEM), 2);
            reader->FinishChunk();
            for (uint8_t other = 6; other < 64; ++other)
                EXPECT_EQ(reader->CountChunks(other), 0) << int{other};
        },
        pFactory));

    CTestBox* loaded = NewBox();
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* reader) { loaded->Serialize(reader); }, pFactory));
    EXPECT_EQ(loaded->GetElementID(), BOX_ID);
    EXPECT_EQ((std::vector<int>{loaded->nVSubSpace, loaded->nItemLeftSpace, loaded->GetSelectedItem()}),
              (std::vector<int>{7, 9, 1}));
    EXPECT_EQ(ItemIDs(*loaded), (std::vector<int>{1, 2}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded->GetChild(i + 1), loaded->GetItem(i)) << "an item that was a child still is one";
        EXPECT_NE(loaded->GetItem(i), box->GetItem(i));
    }
    EXPECT_FALSE(loaded->bOpen);
    EXPECT_EQ(Edges(loaded->oClosedRect), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(UIComboBoxTest, ASavedItemThatIsNoWindowIsLeftOut) {
    CRefPtr<IRefCount> texture = pFactory->CreateObject(CLASS_ID_TEXTURE);
    ASSERT_TRUE(texture);
    IUIElement* label = NewItem(2, L"Label");
    const Bytes saved = SavedInChunkOne(
        [&](IStructureSaver* saver) {
            saver->StartChunk(CUIComboBox::CHUNK_ITEMS);
            for (IRefCount* item :
                 {texture.Get(), static_cast<IRefCount*>(label), static_cast<IRefCount*>(nullptr)}) {
                saver->StartChunk(CUIComboBox::CHUNK_ITEM);
                saver->StoreObject(item);
                saver->FinishChunk();
            }
            saver->FinishChunk();
        },
        pFactory);
    CTestBox* loaded = NewBox();
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* reader) { loaded->Serialize(reader); }, pFactory));
    EXPECT_EQ(ItemIDs(*loaded), (std::vector<int>{2}));
}

// An item need not be a child of its box (a screen file lists items that are
// none, and a child may be removed), so a window holding the box can be one
// of them; writing it would write the box inside itself without
// end, and a saved game never hands it back.
TEST_F(UIComboBoxTest, AnItemThatHoldsTheBoxIsLeftOutOfBothForms) {
    COwnerPtr<IUIContainer> dialog = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    COwnerPtr<IUIComboBox> box = CreateCommonObject<IUIComboBox>(CLASS_ID_UI_COMBO_BOX);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(box);
    dialog->SetElementID(1);
    box->SetElementID(BOX_ID);
    dialog->AddChild(box);
    box->AddItem(NewItem(2, L"Kept"));
    box->AddItem(dialog);
    box->RemoveAllChildren();
    ASSERT_EQ(box->GetItemCount(), 2);

    const std::string written = WriteTree([&](IDataTree* tree) { dialog->SerializeTree(tree); });
    const size_t items = written.find("<Items>");
    ASSERT_NE(items, std::string::npos) << written;
    EXPECT_NE(written.find("ElementID=\"2\"", items), std::string::npos) << written;
    EXPECT_EQ(written.find("ElementID=\"1\"", items), std::string::npos) << written;

    const Bytes saved =
        SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(dialog); }, pFactory);
    // The box first: it is read before the dialog has its children.
    const Bytes boxFirst =
        SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(box); }, pFactory);
    // The loop is undone by hand so that the windows can go.
    dialog->RemoveAllChildren();
    CRefPtr<IRefCount> object;
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* reader) { object = reader->LoadObject(); }, pFactory));
    auto* loadedDialog = dynamic_cast<IUIContainer*>(AsUIElement(object));
    ASSERT_NE(loadedDialog, nullptr);
    vHeld.emplace_back(loadedDialog);
    auto* loadedBox = dynamic_cast<CUIComboBox*>(loadedDialog->GetChild(BOX_ID));
    ASSERT_NE(loadedBox, nullptr);
    EXPECT_EQ(ItemIDs(*loadedBox), (std::vector<int>{2}));

    // Whichever is read last leaves the loop's link out (a leak otherwise,
    // which the sanitized build reports).
    CRefPtr<IRefCount> root;
    ASSERT_TRUE(InChunkOne(
        boxFirst, [&](IStructureSaver* reader) { root = reader->LoadObject(); }, pFactory));
    auto* rootBox = dynamic_cast<CUIComboBox*>(AsUIElement(root));
    ASSERT_NE(rootBox, nullptr);
    auto* heldDialog = dynamic_cast<IUIContainer*>(rootBox->GetItem(1));
    EXPECT_FALSE(heldDialog != nullptr && heldDialog->GetChild(BOX_ID) == AsUIElement(root));
}

// Items a box only lists are no children, so a saved game nesting boxes
// through their items alone has no parent links; it comes back cut at the
// limit all the same, and says so, while a chain exactly at the limit comes
// back whole. Every window read goes with the test (LeakSanitizer tells).
TEST_F(UIComboBoxTest, ASavedTreeNestedThroughItemsDeeperThanTheLimitComesBackCutThere) {
    constexpr const char* CUT_MESSAGE =
        "Saved windows nest deeper than 256 levels - the deeper ones are left out\n";
    struct SCase {
        int savedLevels;
        int loadedLevels;
        bool cut;
    };
    for (const SCase& each : {SCase{MAX_WINDOW_DEPTH + 10, MAX_WINDOW_DEPTH, true},
                              SCase{MAX_WINDOW_DEPTH, MAX_WINDOW_DEPTH, false}}) {
        SCOPED_TRACE(each.savedLevels);
        std::vector<COwnerPtr<IUIComboBox>> chain;
        for (int level = 0; level <= each.savedLevels; ++level) {
            chain.emplace_back(CreateCommonObject<IUIComboBox>(CLASS_ID_UI_COMBO_BOX));
            ASSERT_TRUE(chain.back());
            chain.back()->SetElementID(level);
            if (level > 0) {
                IUIComboBox* above = chain[static_cast<size_t>(level) - 1];
                above->AddItem(chain.back());
                above->RemoveChild(chain.back());
            }
        }
        const Bytes saved =
            SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(chain.front()); }, pFactory);
        const CDebugOutputCapture output;
        CRefPtr<IRefCount> object;
        ASSERT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* reader) { object = reader->LoadObject(); }, pFactory));
        auto* loaded = dynamic_cast<IUIComboBox*>(AsUIElement(object));
        ASSERT_NE(loaded, nullptr);
        vHeld.emplace_back(AsUIElement(object));
        int deepest = 0;
        for (IUIComboBox* at = loaded; at != nullptr && at->GetItem(0) != nullptr; ++deepest) {
            ASSERT_EQ(at->GetItem(0)->GetParent(), nullptr);
            EXPECT_EQ(at->GetItem(0)->GetElementID(), deepest + 1);
            at = dynamic_cast<IUIComboBox*>(at->GetItem(0));
        }
        EXPECT_EQ(deepest, each.loadedLevels);
        EXPECT_EQ(output.Text().find(CUT_MESSAGE) != std::string::npos, each.cut) << output.Text();
    }
}

// A saved game's item leads back up to its box through a mark that owns
// nothing; whichever way the box lets the item go, the mark goes with it, so
// none is left naming a box that no longer holds the item (or is gone).
TEST_F(UIComboBoxTest, AnItemTheBoxLetsGoKeepsNoWayUpToIt) {
    struct SCase {
        const char* way;
        std::function<void(COwnerPtr<IUIElement>& owner, CRefPtr<IRefCount>& other)> letGo;
    };
    const Bytes noItems =
        SavedInChunkOne([&](IStructureSaver* saver) { NewBox()->Serialize(saver); }, pFactory);
    const SCase cases[] = {
        {"items read anew",
         [&](COwnerPtr<IUIElement>& owner, CRefPtr<IRefCount>&) {
             ASSERT_TRUE(InChunkOne(
                 noItems, [&](IStructureSaver* reader) { owner->Serialize(reader); }, pFactory));
         }},
        {"emptied by its last owner",
         [](COwnerPtr<IUIElement>& owner, CRefPtr<IRefCount>&) { owner.Reset(); }},
        {"destroyed",
         [](COwnerPtr<IUIElement>& owner, CRefPtr<IRefCount>& other) {
             other.Reset();
             owner.Reset();
         }},
    };
    COwnerPtr<IUIComboBox> box = CreateCommonObject<IUIComboBox>(CLASS_ID_UI_COMBO_BOX);
    ASSERT_TRUE(box);
    COwnerPtr<IUIContainer> listed = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    box->AddItem(listed);
    box->RemoveChild(listed);
    listed.Reset();
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(box); }, pFactory);
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.way);
        CRefPtr<IRefCount> object;
        ASSERT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* reader) { object = reader->LoadObject(); }, pFactory));
        COwnerPtr<IUIElement> owner = AsUIElement(object);
        auto* loaded = dynamic_cast<IUIComboBox*>(owner.Get());
        ASSERT_NE(loaded, nullptr);
        const COwnerPtr<IUIElement> item = loaded->GetItem(0);
        auto* window = dynamic_cast<CSimpleWindow*>(item.Get());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetItemHolder(), AsUIElement(object));
        each.letGo(owner, object);
        EXPECT_EQ(window->GetItemHolder(), nullptr);
    }
}

// A saved game's window hangs below one window only, as a child or as an
// item, so that the depth check climbing from it sees every level above:
// whichever link is read second is left out (a container lists its newest
// child first, and the saved game reads the windows in that order). A box
// lists an item once, however often the save names it.
TEST_F(UIComboBoxTest, ASavedWindowHangsBelowOneWindowOnly) {
    struct SCase {
        const char* shape;
        std::function<IUIElement*(IUIContainer* dialog, IUIComboBox* box, IUIComboBox* other,
                                  IUIElement* item)>
            saved;
        const char* loaded;
    };
    const SCase cases[] = {
        {"two boxes list one item",
         [](IUIContainer* dialog, IUIComboBox* box, IUIComboBox* other, IUIElement* item) {
             dialog->AddChild(box);
             dialog->AddChild(other);
             box->AddItem(item);
             box->RemoveChild(item);
             other->AddItem(item);
             other->RemoveChild(item);
             return dialog;
         },
         "1[3[](4),2[]()]"},
        {"a box lists one item three times",
         [](IUIContainer*, IUIComboBox* box, IUIComboBox*, IUIElement* item) {
             for (int i = 0; i < 3; ++i)
                 box->AddItem(item);
             box->RemoveChild(item);
             return box;
         },
         "2[](4)"},
        {"a box lists its child twice",
         [](IUIContainer*, IUIComboBox* box, IUIComboBox*, IUIElement* item) {
             box->AddItem(item);
             box->AddItem(item);
             return box;
         },
         "2[4](4)"},
        {"a box lists another window's child",
         [](IUIContainer* dialog, IUIComboBox* box, IUIComboBox*, IUIElement* item) {
             box->AddItem(item);
             box->RemoveChild(item);
             dialog->AddChild(box);
             dialog->AddChild(item);
             return dialog;
         },
         "1[4,2[]()]"},
        {"a window takes a box's item as its child",
         [](IUIContainer* dialog, IUIComboBox* box, IUIComboBox*, IUIElement* item) {
             box->AddItem(item);
             box->RemoveChild(item);
             box->AddChild(dialog);
             dialog->AddChild(item);
             return box;
         },
         "2[1[]](4)"},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.shape);
        COwnerPtr<IUIContainer> dialog = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
        COwnerPtr<IUIComboBox> box = CreateCommonObject<IUIComboBox>(CLASS_ID_UI_COMBO_BOX);
        COwnerPtr<IUIComboBox> other = CreateCommonObject<IUIComboBox>(CLASS_ID_UI_COMBO_BOX);
        ASSERT_TRUE(dialog && box && other);
        dialog->SetElementID(1);
        box->SetElementID(2);
        other->SetElementID(3);
        IUIElement* root = each.saved(dialog, box, other, NewItem(4, L"Item"));
        const Bytes saved =
            SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(root); }, pFactory);
        CRefPtr<IRefCount> object;
        ASSERT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* reader) { object = reader->LoadObject(); }, pFactory));
        ASSERT_NE(AsUIElement(object), nullptr);
        vHeld.emplace_back(AsUIElement(object));
        EXPECT_EQ(Shape(AsUIElement(object)), each.loaded);
    }
}

}  // namespace
