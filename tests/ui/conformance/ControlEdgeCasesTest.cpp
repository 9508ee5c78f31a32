// The controls as another module drives them: made by class identifier,
// read from their screen files and called through their interfaces only,
// at the limits those modules reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIListControl.h"
#include "ui/IUIScreen.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUISlider.h"
#include "ui/bridges/MessageBoxBridge.h"
#include "ui/window/InputCodes.h"

namespace {

constexpr int BAR_SLIDER_ID = 3;

// A standing bar at (100, 50), 20 x 200: a step-back button 15 high, a
// step-forward button 25 high, and between them a slider of 0 to 100 at 50
// whose elevator is 10 long on a track from y 65 to 225.
constexpr char SCROLL_BAR_FILE[] = R"(<base ElementID="30" ButtonStep="3">
  <WindowPos x="100" y="50"/><WindowSize x="20" y="200"/>
  <Children>
    <item ClassTypeID="268439811" ElementID="1"><WindowSize x="20" y="15"/></item>
    <item ClassTypeID="268439811" ElementID="2"><WindowSize x="20" y="25"/></item>
    <item ClassTypeID="268439816" ElementID="3" Min="0" Max="100" Position="50" Elevator_Width="10"
          Vertical="1"><WindowSize x="20" y="20"/></item>
  </Children>
</base>)";

// The screen's OK box: its two buttons and its text.
constexpr char OK_BOX_FILE[] = R"(<base ElementID="40">
  <WindowPos x="100" y="100"/><WindowSize x="400" y="200"/>
  <Children>
    <item ClassTypeID="268439811" ElementID="1"><WindowPos x="10" y="10"/><WindowSize x="50" y="20"/></item>
    <item ClassTypeID="268439811" ElementID="2"><WindowPos x="70" y="10"/><WindowSize x="50" y="20"/></item>
    <item ClassTypeID="268439813" ElementID="3"><WindowPos x="130" y="10"/><WindowSize x="200" y="20"/></item>
  </Children>
</base>)";

// A button of the message box pushed while the box is of the type given.
struct SButtonPush {
    int type;
    int button;
};

class ControlEdgeCasesTest : public CWindowFixture {
protected:
    ControlEdgeCasesTest() { AddUIModuleClasses(); }

    // A new object of the class, made by the common factory and held by the
    // test; null when the class is not registered as I.
    template <class I>
    I* New(int classID) {
        I* made = CreateCommonObject<I>(classID);
        if (made != nullptr)
            vHeld.emplace_back(made);
        return made;
    }
    IUIScrollBar* ReadScrollBar() {
        IUIScrollBar* bar = New<IUIScrollBar>(CLASS_ID_UI_SCROLL_BAR);
        if (bar == nullptr)
            return nullptr;
        ReadTree(SCROLL_BAR_FILE, [&](IDataTree* tree) { bar->SerializeTree(tree); });
        bar->Reposition(&SCREEN);
        return bar;
    }
    static IUISlider* SliderOf(IUIContainer* bar) {
        return dynamic_cast<IUISlider*>(bar->GetChild(BAR_SLIDER_ID));
    }

    std::vector<COwnerPtr<IUIElement>> vHeld;
};

// The slider's limit operations and the scroll bar's, which act on its
// slider child, move a position outside the new range to its edge; each
// case starts at 50 of 0 to 100.
TEST_F(ControlEdgeCasesTest, ALimitPastThePositionMovesItToTheLimit) {
    struct SCase {
        const char* name;
        std::function<void(IUISlider*)> onSlider;
        std::function<void(IUIScrollBar*)> onBar;
        int expected;
    };
    const SCase cases[] = {
        {"minimum above", [](IUISlider* s) { s->SetMin(60); }, [](IUIScrollBar* b) { b->SetMin(60); }, 60},
        {"maximum below", [](IUISlider* s) { s->SetMax(30); }, [](IUIScrollBar* b) { b->SetMax(30); }, 30},
        {"minimum below", [](IUISlider* s) { s->SetMin(40); }, [](IUIScrollBar* b) { b->SetMin(40); }, 50},
        {"maximum above", [](IUISlider* s) { s->SetMax(70); }, [](IUIScrollBar* b) { b->SetMax(70); }, 50},
        {"position past the maximum", [](IUISlider* s) { s->SetPosition(101); },
         [](IUIScrollBar* b) { b->SetPosition(101); }, 100},
        {"position below the minimum", [](IUISlider* s) { s->SetPosition(-1); },
         [](IUIScrollBar* b) { b->SetPosition(-1); }, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUISlider* slider = New<IUISlider>(CLASS_ID_UI_SLIDER);
        ASSERT_NE(slider, nullptr);
        slider->SetMax(100);
        slider->SetPosition(50);
        ASSERT_EQ(slider->GetPosition(), 50);
        tested.onSlider(slider);
        EXPECT_EQ(slider->GetPosition(), tested.expected);

        IUIScrollBar* bar = ReadScrollBar();
        ASSERT_NE(bar, nullptr);
        IUISlider* child = SliderOf(bar);
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->GetPosition(), 50);
        tested.onBar(bar);
        EXPECT_EQ(child->GetPosition(), tested.expected);
        EXPECT_EQ(bar->GetPosition(), tested.expected);
    }
}

// The bar keeps no position of its own: it reads its slider's, however the
// slider was moved.
TEST_F(ControlEdgeCasesTest, TheScrollBarsPositionIsItsSlidersOwn) {
    IUIScrollBar* bar = ReadScrollBar();
    ASSERT_NE(bar, nullptr);
    IUISlider* child = SliderOf(bar);
    ASSERT_NE(child, nullptr);
    for (int position : {70, 0, 100, 33}) {
        child->SetPosition(position);
        EXPECT_EQ(bar->GetPosition(), position);
    }
}

// A press at y 100 puts the elevator's middle 30 of its 150 points of travel
// in, which is 20 of 100: the slider takes the nearer step of the grid the
// bar was given.
TEST_F(ControlEdgeCasesTest, TheScrollBarsStepIsItsSlidersGrid) {
    const CVec2 pressed = {110, 100};
    struct SCase {
        const char* name;
        int step;
        int expected;
    };
    for (const SCase& tested :
         {SCase{"step 10", 10, 20}, SCase{"step 25", 25, 25}, SCase{"step 30", 30, 30}}) {
        SCOPED_TRACE(tested.name);
        IUIScrollBar* bar = ReadScrollBar();
        ASSERT_NE(bar, nullptr);
        IUISlider* child = SliderOf(bar);
        ASSERT_NE(child, nullptr);
        bar->SetStep(tested.step);
        EXPECT_TRUE(child->OnButtonDown(&pressed, LEFT_BUTTON));
        child->OnButtonUp(&pressed, LEFT_BUTTON);
        EXPECT_EQ(child->GetPosition(), tested.expected);
        EXPECT_EQ(bar->GetPosition(), tested.expected);
    }
}

// Only kind 0 opens the box, as a child of the screen that makes the screen
// modal.
TEST_F(ControlEdgeCasesTest, OnlyAnOkMessageBoxIsShown) {
    CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    ASSERT_TRUE(storage);
    CRegistrySlot storageSlot{SINGLETON_MAIN_STORAGE, storage.Get()};
    {
        CRefPtr<IDataStream> stream =
            storage->CreateStream("UI\\OkMessageBox.xml", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        ASSERT_TRUE(stream);
        const std::string file = OK_BOX_FILE;
        stream->Write(file.data(), static_cast<int>(file.size()));
    }
    struct SCase {
        int kind;
        int expected;
    };
    for (const SCase& tested : {SCase{1, -1}, SCase{2, -1}, SCase{-1, -1}, SCase{0, 0}}) {
        SCOPED_TRACE(tested.kind);
        IUIScreen* screen = New<IUIScreen>(CLASS_ID_UI_SCREEN);
        ASSERT_NE(screen, nullptr);
        screen->Reposition(&SCREEN);
        EXPECT_EQ(screen->MessageBoxOk(L"Saved.", tested.kind), tested.expected);
        const bool shown = tested.expected == 0;
        EXPECT_EQ(screen->IsEmpty(), !shown);
        EXPECT_EQ(screen->IsModal(), shown);
        IUIElement* box = screen->GetChild(40);
        ASSERT_EQ(box != nullptr, shown);
        if (shown) {
            EXPECT_EQ(GetCommonClassID(box), CLASS_ID_UI_MESSAGE_BOX);
            EXPECT_TRUE(box->IsVisible());
        }
    }
}

// The box keeps the result of the last button pushed, in the labels of the
// kind it has at that push.
TEST_F(ControlEdgeCasesTest, TheMessageBoxAnswersWithItsLastPush) {
    struct SCase {
        const char* name;
        std::vector<SButtonPush> pushes;
        int expected;
    };
    const SCase cases[] = {
        {"OK", {{0, 1}}, 0},
        {"the second button of an OK box", {{0, 2}}, 0},
        {"OK, then Cancel", {{1, 1}, {1, 2}}, 1},
        {"Cancel, then OK", {{1, 2}, {1, 1}}, 0},
        {"No, then Yes", {{2, 2}, {2, 1}}, 2},
        {"Yes, then No", {{2, 1}, {2, 2}}, 3},
        {"No, then OK", {{2, 2}, {0, 1}}, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        auto* box = dynamic_cast<CUIMessageBoxBridge*>(New<IUIContainer>(CLASS_ID_UI_MESSAGE_BOX));
        ASSERT_NE(box, nullptr);
        for (const SButtonPush& push : tested.pushes) {
            box->SetType(push.type);
            SUIMessage pushed = {UI_NOTIFY_PUSHED, push.button, 0};
            box->ProcessMessage(&pushed);
        }
        EXPECT_EQ(box->GetResult(), tested.expected);
    }
}

// Row -1 is the header, a row of its own class, whatever rows follow it.
TEST_F(ControlEdgeCasesTest, RowMinusOneIsTheListsHeader) {
    IUIListControl* list = New<IUIListControl>(CLASS_ID_UI_LIST);
    ASSERT_NE(list, nullptr);
    IUIListRow* header = list->GetRow(-1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(GetCommonClassID(header), CLASS_ID_UI_LIST_HEADER);

    list->AddRow(7);
    list->AddRow(8);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetRow(-1), header);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        IUIListRow* row = list->GetRow(index);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row, header);
        EXPECT_EQ(GetCommonClassID(row), CLASS_ID_UI_LIST_ROW);
        EXPECT_EQ(row->GetUserData(), 7 + index);
    }
}

}  // namespace
