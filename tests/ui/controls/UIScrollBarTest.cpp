// The scroll bar: the layout of its three children, the steps of a pressed
// and a held button, its reports, what it does without its children, and its
// saved form.
#include "ui/controls/UIScrollBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/InterfaceSlots.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/IUIDialog.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUISlider.h"
#include "ui/IUIStatic.h"
#include "ui/bridges/ScrollBarBridge.h"
#include "ui/controls/UISlider.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/InputCodes.h"

namespace {

// Written into the bar's file as ElementID and expected back as the sender in its reports, so both
// sides must use this constant.
constexpr int SCROLL_BAR_ID = 30;
constexpr int BUTTON_STEP = 3;

static_assert(AreBareInterfaces<IUIScrollBar>());

// One child of a screen file, far from where the layout puts it and anchored
// to the far corner, with a look drawn over its whole rectangle.
std::string BarChild(int classID, int id, const CVec2& size, const std::string& keys = "") {
    // `keys` goes into the item's attribute list as it stands, so a caller passes ready-made
    // name="value" pairs. The casts to int matter because std::to_string of a float would print
    // six decimals.
    return "<item ClassTypeID=\"" + std::to_string(classID) + "\" ElementID=\"" + std::to_string(id) +
           "\" PositionFlag=\"51\" " + keys + "><WindowPos x=\"300\" y=\"300\"/><WindowSize x=\"" +
           std::to_string(static_cast<int>(size.x)) + "\" y=\"" + std::to_string(static_cast<int>(size.y)) +
           "\"/><States><item><AppearanceNormal/></item></States></item>";
}

// The range 0 to 100 and the start at 50 are what the expected positions below are counted from.
// The id is 3 unless a test wants a slider standing where another child belongs.
std::string Slider(bool vertical, const CVec2& size = {20, 20}, int id = 3) {
    return BarChild(CLASS_ID_UI_SLIDER, id, size,
                    std::string("Min=\"0\" Max=\"100\" Position=\"50\" Elevator_Width=\"10\" Vertical=\"") +
                        (vertical ? "1" : "0") + "\"");
}

// A scroll bar at (100, 50) of the size given, with its children.
std::string ScrollBarFile(const CVec2& size, const std::string& children) {
    return "<base ElementID=\"" + std::to_string(SCROLL_BAR_ID) + "\" ButtonStep=\"" +
           std::to_string(BUTTON_STEP) + "\"><WindowPos x=\"100\" y=\"50\"/><WindowSize x=\"" +
           std::to_string(static_cast<int>(size.x)) + "\" y=\"" + std::to_string(static_cast<int>(size.y)) +
           "\"/><Children>" + children + "</Children></base>";
}

// Standing: 20 x 200, a back button 15 high and a forward button 25 high,
// both narrower than the bar.
std::string VerticalBar() {
    // The two buttons differ in length so that mixing them up would show: of the bar's 200, 15 and
    // 25 go to the buttons and 160 are left to the slider.
    return ScrollBarFile({20, 200}, BarChild(CLASS_ID_UI_BUTTON, 1, {7, 15}) +
                                        BarChild(CLASS_ID_UI_BUTTON, 2, {9, 25}) + Slider(true));
}

// The standing bar with its axes swapped: the same lengths 15, 25 and 160, now counted along x,
// with the buttons lower than the bar.
std::string HorizontalBar() {
    return ScrollBarFile({200, 20}, BarChild(CLASS_ID_UI_BUTTON, 1, {15, 7}) +
                                        BarChild(CLASS_ID_UI_BUTTON, 2, {25, 9}) + Slider(false));
}

// The bar reports under its own id, not under the slider's id 3, with the position as the second
// parameter.
SUIMessage Report(int position) { return {UI_NOTIFY_POSITION_CHANGED, SCROLL_BAR_ID, position}; }

// Shared ground for the tests: bars come from NewBar, ReadBar or LoadBar, send their messages to
// one recording parent and play their sounds into the recording scene. Reports and StepSounds
// empty those records as they read them, so a test calls them before an action to drop what came
// earlier, and after it to see what the action caused.
class UIScrollBarTest : public CWindowFixture {
protected:
    // Runs before the body of each test, so the module's classes are added before NewBar asks the
    // factory for a bar.
    UIScrollBarTest() { AddUIModuleClasses(); }

    // A new scroll bar made by the module's factory, held by the test.
    IUIScrollBar* NewBar() {
        // Callers get a plain pointer and must not free it: vHeld owns the bar until the fixture
        // goes, so bars from earlier cases of a loop stay alive beside the current one.
        IUIScrollBar* bar = CreateCommonObject<IUIScrollBar>(CLASS_ID_UI_SCROLL_BAR);
        if (bar != nullptr)
            vHeld.emplace_back(bar);
        return bar;
    }
    // Read from the screen file, reporting to `pParent`, placed on the screen.
    IUIScrollBar* ReadBar(const std::string& file) {
        IUIScrollBar* bar = NewBar();
        if (bar == nullptr)
            return nullptr;
        // Reading comes before Reposition, since the layout needs the children that the file
        // brings.
        ReadTree(file, [&](IDataTree* tree) { bar->SerializeTree(tree); });
        bar->SetParent(pParent);
        bar->Reposition(&SCREEN);
        return bar;
    }
    // Hands over the messages the parent has received since the last call and forgets them, so no
    // report is counted twice.
    std::vector<SUIMessage> Reports() {
        std::vector<SUIMessage> reports = pParent->vMessages;
        pParent->vMessages.clear();
        return reports;
    }
    // How many times the step's sound was played, each time as an
    // interface sound.
    int StepSounds() {
        int count = 0;
        for (const CRecordingScene::SSound& sound : oManagers.pScene->vSounds) {
            // Other sounds are not counted, yet the clear below drops them as well.
            if (sound.name != "int_scroller")
                continue;
            ++count;
            EXPECT_EQ((std::vector<float>{sound.position.x, sound.position.y, sound.position.z}),
                      (std::vector<float>{0, 0, 0}));
            EXPECT_EQ(std::vector<int>(std::begin(sound.settings), std::end(sound.settings)),
                      (std::vector<int>{3, 2, 0, 0, 0, 0}));
        }
        oManagers.pScene->vSounds.clear();
        return count;
    }
    // A left press in the middle of the child, through the bar.
    static bool Press(IUIContainer* bar, int id) {
        // Aims at the child's rectangle on the screen, so the bar must have been laid out first.
        // The back button of the standing bar covers (100, 50) to (120, 65), which puts the press
        // at (110, 57.5). A missing child gives false, as a press that nobody took.
        IUIElement* child = bar->GetChild(id);
        if (child == nullptr)
            return false;
        CTRect<float> rect = {};
        child->GetPlacement(nullptr, nullptr, &rect);
        const CVec2 centre = {(rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2};
        return bar->OnButtonDown(&centre, LEFT_BUTTON);
    }
    // Expects the child to exist; unlike Press it does not check, so call it only after a press
    // that succeeded.
    static void Release(IUIContainer* bar, int id) {
        CTRect<float> rect = {};
        bar->GetChild(id)->GetPlacement(nullptr, nullptr, &rect);
        const CVec2 centre = {(rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2};
        bar->OnButtonUp(&centre, LEFT_BUTTON);
    }
    // Asks the slider itself instead of the bar, to tell what the bar says from what is true. With
    // no child 3, or one that is no slider, the cast gives null and the result is -1, which lies
    // outside the sliders' range of 0 to 100.
    static int SliderPosition(IUIContainer* bar) {
        auto* slider = dynamic_cast<IUISlider*>(bar->GetChild(CUIScrollBar::SLIDER_ID));
        return slider != nullptr ? slider->GetPosition() : -1;
    }
    // A new bar that read chunk 1 of the bytes as its saved form.
    IUIScrollBar* LoadBar(const Bytes& bytes) {
        // The bar gets its parent but no layout, so a test that needs rectangles calls Reposition
        // itself. A null result means that no bar was made or that chunk 1 could not be opened.
        IUIScrollBar* bar = NewBar();
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        if (bar == nullptr || !reader->StartChunk(1))
            return nullptr;
        bar->Serialize(reader);
        reader->FinishChunk();
        bar->SetParent(pParent);
        return bar;
    }

    // Declared before vHeld on purpose of order: members are destroyed in reverse, so the bars go
    // first and their parent outlives them.
    CRefPtr<CRecordingUIContainer> pParent = new CRecordingUIContainer;
    std::vector<COwnerPtr<IUIElement>> vHeld;
};

TEST_F(UIScrollBarTest, TheInterfaceAddsSixSlotsAfterTheContainers) {
    // The slot numbers are fixed: the six methods take 58 to 63 and the next free slot is 64.
    // Adding, removing or reordering virtual methods here or in a base interface shifts them and
    // fails this test.
    ExpectSlotsInRows(
        {{"IUIScrollBar",
          {SLOT(IUIScrollBar, SetMin, 58), SLOT(IUIScrollBar, SetMax, 59), SLOT(IUIScrollBar, SetStep, 60),
           SLOT(IUIScrollBar, SetButtonStep, 61), SLOT(IUIScrollBar, SetPosition, 62),
           SLOT(IUIScrollBar, GetPosition, 63), NextRow<IUIScrollBar>(64)}}});
}

TEST_F(UIScrollBarTest, TheFactoryMakesTheScrollBarAsAWindow) {
    IUIScrollBar* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetCommonClassID(bar), CLASS_ID_UI_SCROLL_BAR);
    EXPECT_EQ(bar->GetPosition(), 0) << "no slider yet";
    // The second way to make a bar, through the call for elements; this one belongs to the local
    // pointer and not to vHeld.
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_SCROLL_BAR);
    EXPECT_NE(child.Get(), nullptr) << "a screen file may name it as a child";
}

// The bar covers (100, 50) to (120, 250) standing or (300, 70) lying; the
// children's own anchoring, position and cross size are not used.
TEST_F(UIScrollBarTest, TheChildrenAreLaidOutAlongTheSlidersAxis) {
    // `rect` is in screen coordinates, while `position` is counted from the bar's own corner at
    // (100, 50).
    struct SPlace {
        CTRect<float> rect;
        CVec2 position;
        CVec2 size;
    };
    struct SCase {
        const char* name;
        std::string file;
        SPlace back;
        SPlace forward;
        SPlace slider;
    };
    // Standing, the back button keeps its height of 15 and takes y 50 to 65. The forward button
    // ends at the bar's far edge, so it starts at 250 - 25 = 225, which is 175 from the bar's top.
    // The slider fills the gap from 65 to 225, 160 long. Across the axis all three get the bar's
    // full 20.
    const SCase cases[] = {
        {"vertical",
         VerticalBar(),
         {{100, 50, 120, 65}, {0, 0}, {20, 15}},
         {{100, 225, 120, 250}, {0, 175}, {20, 25}},
         {{100, 65, 120, 225}, {0, 15}, {20, 160}}},
        {"horizontal",
         HorizontalBar(),
         {{100, 50, 115, 70}, {0, 0}, {15, 20}},
         {{275, 50, 300, 70}, {175, 0}, {25, 20}},
         {{115, 50, 275, 70}, {15, 0}, {160, 20}}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIScrollBar* bar = ReadBar(tested.file);
        ASSERT_NE(bar, nullptr);
        const std::pair<int, const SPlace*> children[] = {
            {1, &tested.back}, {2, &tested.forward}, {3, &tested.slider}};
        for (const auto& [id, expected] : children) {
            SCOPED_TRACE(id);
            IUIElement* child = bar->GetChild(id);
            ASSERT_NE(child, nullptr);
            CVec2 position = {};
            CVec2 size = {};
            CTRect<float> rect = {};
            child->GetPlacement(&position, &size, &rect);
            EXPECT_EQ(Edges(rect), Edges(expected->rect));
            EXPECT_EQ((std::vector<float>{position.x, position.y, size.x, size.y}),
                      (std::vector<float>{expected->position.x, expected->position.y, expected->size.x,
                                          expected->size.y}));
            // The look fits the new rectangle.
            CRecordingVisitor visitor;
            // The child is visited directly rather than through the bar, so the first rectangles
            // recorded are its own look.
            child->Visit(&visitor);
            ASSERT_FALSE(visitor.vRects.empty());
            ASSERT_EQ(visitor.vRects[0].rects.size(), 1u);
            const SDrawRect& look = visitor.vRects[0].rects[0];
            EXPECT_EQ((std::vector<float>{look.left, look.top, look.right, look.bottom}),
                      Edges(expected->rect));
        }
    }
}

// The file's button step is 3 and the slider starts at 50 of 0 to 100.
TEST_F(UIScrollBarTest, APressStepsOnceReportsAndPlaysTheSound) {
    struct SCase {
        const char* name;
        int pressed;
        int start;
        int expected;
    };
    // The step of 3 is cut at the ends of the range: 2 - 3 would be -1 and gives 0, 99 + 3 would
    // be 102 and gives 100. At the minimum the press moves nothing but must still report and
    // sound.
    const SCase cases[] = {
        {"back", 1, 50, 47},
        {"forward", 2, 50, 53},
        {"back at the minimum", 1, 0, 0},
        {"back near the minimum", 1, 2, 0},
        {"forward near the maximum", 2, 99, 100},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIScrollBar* bar = ReadBar(VerticalBar());
        ASSERT_NE(bar, nullptr);
        bar->SetPosition(tested.start);
        // SetPosition makes the bar report too, so both records are emptied before the press that
        // is being tested.
        Reports();
        StepSounds();
        EXPECT_TRUE(Press(bar, tested.pressed));
        EXPECT_EQ(bar->GetPosition(), tested.expected);
        ExpectMessages(Reports(), {Report(tested.expected)});
        EXPECT_EQ(StepSounds(), 1);
    }
}

TEST_F(UIScrollBarTest, APressOfAnotherChildDoesNothing) {
    IUIScrollBar* bar = ReadBar(VerticalBar());
    ASSERT_NE(bar, nullptr);
    // The first parameter of a press message names the child pressed. Here it is the slider, then
    // 0, which no child of this bar has; the bar answers 1 to both and does nothing.
    SUIMessage pressed = {UI_NOTIFY_PUSHED, 3, 0};
    EXPECT_EQ(bar->ProcessMessage(&pressed), 1);
    pressed.param1 = 0;
    EXPECT_EQ(bar->ProcessMessage(&pressed), 1);
    EXPECT_EQ(bar->GetPosition(), 50);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(StepSounds(), 0);
}

// At 30 frames a second, after the press at real time `pressed`: a step
// each update that comes more than 50 ms after the last, which moves on
// by 50 ms, not to the update's time.
TEST_F(UIScrollBarTest, AHeldButtonStepsEveryFiftyMilliseconds) {
    struct SUpdate {
        unsigned time;
        int position;
    };
    struct SCase {
        const char* name;
        int button;
        unsigned pressed;
        std::vector<SUpdate> updates;
    };
    // First case: the press at 1000 steps to 47. At 1033 only 33 ms have passed. At 1067 it is 67,
    // so 44, and the last step counts as 1050. At 1100 exactly 50 have passed, which is not
    // enough. At 1133 it is 83, so 41, counted as 1100. Across the wrap, 0xFFFFFFE0 is 32 before
    // zero: time 20 is 52 later and steps, the last step becomes 18, 60 is 42 later and 69 is 51
    // later. The differences must therefore be taken in unsigned arithmetic.
    const SCase cases[] = {
        {"back",
         1,
         1000,
         {{1033, 47}, {1067, 44}, {1100, 44}, {1133, 41}, {1167, 38}, {1200, 38}, {1233, 35}, {1267, 32}}},
        {"forward", 2, 1000, {{1033, 53}, {1067, 56}, {1100, 56}, {1133, 59}}},
        {"across the clock's wrap", 1, 0xFFFFFFE0u, {{20, 44}, {60, 44}, {69, 41}}},
        {"a late frame steps once", 1, 1000, {{1500, 44}, {1501, 41}, {1502, 38}}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIScrollBar* bar = ReadBar(VerticalBar());
        ASSERT_NE(bar, nullptr);
        // A child of the bar's own that notes any update.
        auto* other = new CRecordingChild;
        // An id other than 1, 2 and 3, so that this child does not take the place of a button or
        // the slider.
        other->SetID(9);
        bar->AddChild(other);
        ChildCalls().clear();
        const unsigned before = tested.pressed - 5;
        EXPECT_FALSE(bar->Update(&before)) << "nothing held";

        // The bar takes the moment of the press from the timer, but later times from Update's
        // argument, so the timer must be set before the press.
        oManagers.pTimer->nRealTime = tested.pressed;
        ASSERT_TRUE(Press(bar, tested.button));
        Reports();
        for (const SUpdate& update : tested.updates) {
            SCOPED_TRACE(update.time);
            const int last = bar->GetPosition();
            // True for as long as the button is held, also for an update that makes no step.
            EXPECT_TRUE(bar->Update(&update.time));
            EXPECT_EQ(bar->GetPosition(), update.position);
            // No case here reaches 0 or 100, so a step always changes the position and one report
            // goes with each change.
            EXPECT_EQ(Reports().size(), update.position != last ? 1u : 0u);
        }
        Release(bar, tested.button);
        const int released = bar->GetPosition();
        // A second later, far more than the 50 ms of a step, so a bar that still thought the
        // button held would move.
        const unsigned later = tested.updates.back().time + 1000;
        EXPECT_FALSE(bar->Update(&later));
        EXPECT_EQ(bar->GetPosition(), released);
        EXPECT_TRUE(ChildCalls().empty()) << "the children get no update of their own";
    }
}

TEST_F(UIScrollBarTest, TheBarReportsEvenWhenThePositionStays) {
    struct SCase {
        const char* name;
        std::function<void(IUIScrollBar*)> act;
    };
    const SCase cases[] = {
        {"a press at the minimum", [](IUIScrollBar* bar) { Press(bar, 1); }},
        {"a held button at the minimum",
         [](IUIScrollBar* bar) {
             Press(bar, 1);
             // The timer stands at 0 when the button goes down, so 60 is past the 50 ms and a held
             // step is due, though it cannot go below 0.
             const unsigned time = 60;
             bar->Update(&time);
         }},
        {"the slider's report of another position",
         [](IUIScrollBar* bar) {
             // The message claims 70 while the slider stands at 0. The bar must report the
             // slider's real position, not the number in the message.
             SUIMessage moved = {UI_NOTIFY_POSITION_CHANGED, 3, 70};
             EXPECT_EQ(bar->ProcessMessage(&moved), 1);
         }},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIScrollBar* bar = ReadBar(VerticalBar());
        ASSERT_NE(bar, nullptr);
        bar->SetPosition(0);
        Reports();
        oManagers.pTimer->nRealTime = 0;
        tested.act(bar);
        const std::vector<SUIMessage> reports = Reports();
        ASSERT_FALSE(reports.empty());
        // How many reports arrive differs between the cases; what matters is that there is at
        // least one and that each gives position 0.
        for (const SUIMessage& report : reports)
            ExpectMessages({report}, {Report(0)});
    }
}

// Messages other than the slider's report and the buttons' presses are the
// container's: a command to a child is executed, a message for the parent
// goes up.
TEST_F(UIScrollBarTest, OtherMessagesAreTheContainers) {
    IUIScrollBar* bar = ReadBar(VerticalBar());
    ASSERT_NE(bar, nullptr);
    Reports();
    // The first parameter names the child the command is meant for; that the back button is no
    // longer visible shows that it arrived.
    SUIMessage hide = {0x10010, CUIScrollBar::BACK_BUTTON_ID, 0};
    EXPECT_EQ(bar->ProcessMessage(&hide), 1);
    EXPECT_FALSE(bar->GetChild(CUIScrollBar::BACK_BUTTON_ID)->IsVisible());

    // Must reach the parent with all its fields unchanged, not turned into a report of the bar's
    // own.
    SUIMessage upwards = {0x10000123, 7, 8};
    EXPECT_EQ(bar->ProcessMessage(&upwards), 1);
    ExpectMessages(Reports(), {upwards});
}

// The bar moves the slider behind its back: the slider still takes the
// position it last told as the one its parent knows.
TEST_F(UIScrollBarTest, ButtonStepsLeaveTheSlidersLastReport) {
    IUIScrollBar* bar = ReadBar(VerticalBar());
    ASSERT_NE(bar, nullptr);
    // The slider already stands at 50 from the file, yet this first call still reports, because
    // the slider has not told its parent any position before.
    bar->SetPosition(50);
    ExpectMessages(Reports(), {Report(50)});
    Press(bar, 1);
    ExpectMessages(Reports(), {Report(47)});

    // The press moved the slider to 47, but the slider last told 50 itself. Going back to 50
    // therefore moves it without a message, and the bar has nothing to pass on. The 47 below
    // differs from 50 and is told again.
    bar->SetPosition(50);
    EXPECT_EQ(bar->GetPosition(), 50);
    EXPECT_TRUE(Reports().empty()) << "the slider told 50 last";
    bar->SetPosition(47);
    ExpectMessages(Reports(), {Report(47)});
}

// The slider starts at 50 of 0 to 100, its track from y 65 to 225 with an
// elevator 10 long.
TEST_F(UIScrollBarTest, TheSlidersOperationsActOnTheSlider) {
    IUIScrollBar* bar = ReadBar(VerticalBar());
    ASSERT_NE(bar, nullptr);
    // Replaces the file's step of 3, so the press gives 50 + 7 = 57.
    bar->SetButtonStep(7);
    Press(bar, 2);
    Release(bar, 2);
    EXPECT_EQ(bar->GetPosition(), 57);
    // The new maximum pulls 57 down to 40. The minimum of 45 then lies above that maximum, and the
    // position follows the minimum. Each forced move is reported.
    bar->SetMax(40);
    EXPECT_EQ(SliderPosition(bar), 40);
    bar->SetMin(45);
    EXPECT_EQ(bar->GetPosition(), 45);
    ExpectMessages(Reports(), {Report(57), Report(40), Report(45)});

    // With the range back at 0 to 100 the position of 45 fits, so neither call adds a report to
    // those expected below.
    bar->SetMin(0);
    bar->SetMax(100);
    // Steps of 25 divide the range into four. The elevator of 10 leaves 150 of the track's 160 to
    // travel, which makes 37.5 a step.
    bar->SetStep(25);
    // 30 points into the track: the nearer step of 37.5 points is the first.
    const CVec2 point = {110, 100};
    // y 100 is 35 below the track's start at 65; less half the elevator that is 30. 30 / 37.5 =
    // 0.8 rounds to one step, so the position is 25.
    EXPECT_TRUE(bar->OnButtonDown(&point, LEFT_BUTTON));
    EXPECT_EQ(bar->GetPosition(), 25);
    ExpectMessages(Reports(), {Report(25)});
}

// Each case misses a child or names one of another class; the bar must
// neither lay out, step nor report, and nothing may break.
TEST_F(UIScrollBarTest, WithoutItsThreeChildrenTheBarDoesNothing) {
    const std::string back = BarChild(CLASS_ID_UI_BUTTON, 1, {20, 15});
    const std::string forward = BarChild(CLASS_ID_UI_BUTTON, 2, {20, 25});
    struct SCase {
        const char* name;
        std::string children;
    };
    const SCase cases[] = {
        {"no children", ""},
        {"no slider", back + forward},
        {"no back button", forward + Slider(true)},
        {"a button as the slider", back + forward + BarChild(CLASS_ID_UI_BUTTON, 3, {20, 20})},
        {"a static as the back button", BarChild(CLASS_ID_UI_STATIC, 1, {20, 15}) + forward + Slider(true)},
        {"a slider as the forward button", back + Slider(true, {20, 25}, 2) + Slider(true)},
        {"a dialog as the slider", back + forward + BarChild(CLASS_ID_UI_DIALOG, 3, {20, 20})},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIScrollBar* bar = ReadBar(ScrollBarFile({20, 200}, tested.children));
        ASSERT_NE(bar, nullptr);
        // 50 in the cases that have a real slider under id 3, otherwise -1.
        const int start = SliderPosition(bar);
        bar->Reposition(&SCREEN);
        for (int id : {1, 2, 3}) {
            if (IUIElement* child = bar->GetChild(id)) {
                CTRect<float> rect = {};
                child->GetPlacement(nullptr, nullptr, &rect);
                // An empty rectangle shows that the layout is all or nothing: even the children
                // that are of the right class are left where they were.
                EXPECT_EQ(Edges(rect), (std::vector<float>{0, 0, 0, 0})) << id << " is not placed";
            }
        }
        oManagers.pTimer->nRealTime = 0;
        for (int id : {1, 2}) {
            // Sent as messages and not through Press, because children without a rectangle cannot
            // be hit by a point.
            SUIMessage pressed = {UI_NOTIFY_PUSHED, id, 0};
            EXPECT_EQ(bar->ProcessMessage(&pressed), 1);
        }
        SUIMessage moved = {UI_NOTIFY_POSITION_CHANGED, 3, 70};
        EXPECT_EQ(bar->ProcessMessage(&moved), 1);
        // A full second after the presses at time 0: if the bar had taken one of the buttons as
        // held, this update would step.
        const unsigned time = 1000;
        EXPECT_FALSE(bar->Update(&time));
        EXPECT_EQ(SliderPosition(bar), start);
        bar->SetPosition(70);
        bar->SetMin(80);
        bar->SetMax(90);
        bar->SetStep(5);
        // Where a slider exists, the setters may or may not have moved it, so the bar is compared
        // with the slider's position now and not with `start`. Without a slider the bar answers 0.
        EXPECT_EQ(bar->GetPosition(), start == -1 ? 0 : SliderPosition(bar));
        EXPECT_TRUE(Reports().empty());
        EXPECT_EQ(StepSounds(), 0);
    }
}

TEST_F(UIScrollBarTest, ASavedGameHoldsTheContainerTheStepAndTheThreeChildren) {
    IUIScrollBar* bar = ReadBar(VerticalBar());
    ASSERT_NE(bar, nullptr);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { bar->Serialize(saver); }, pFactory);
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    EXPECT_GT(reader->GetChunkLength(CUIScrollBar::CHUNK_CONTAINER), 0);
    int32_t step = 0;
    // The length is checked first because the data is read into an integer of just four bytes.
    EXPECT_EQ(reader->GetChunkLength(CUIScrollBar::CHUNK_BUTTON_STEP), 4);
    reader->DataChunk(CUIScrollBar::CHUNK_BUTTON_STEP, &step, sizeof(step));
    EXPECT_EQ(step, BUTTON_STEP);
    const struct {
        uint8_t chunk;
        int classID;
        int id;
    } children[] = {{CUIScrollBar::CHUNK_BACK_BUTTON, CLASS_ID_UI_BUTTON, 1},
                    {CUIScrollBar::CHUNK_FORWARD_BUTTON, CLASS_ID_UI_BUTTON, 2},
                    {CUIScrollBar::CHUNK_SLIDER, CLASS_ID_UI_SLIDER, 3}};
    for (const auto& child : children) {
        // The cast makes the trace show a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(child.chunk));
        ASSERT_TRUE(reader->StartChunk(child.chunk));
        IRefCount* object = reader->LoadObject();
        reader->FinishChunk();
        EXPECT_EQ(GetCommonClassID(object), child.classID);
        IUIElement* element = AsUIElement(object);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetElementID(), child.id);
    }
}

TEST_F(UIScrollBarTest, ASavedBarComesBackWithItsChildren) {
    IUIScrollBar* bar = ReadBar(HorizontalBar());
    ASSERT_NE(bar, nullptr);
    // Moves the slider from 50 to 53, so the saved position differs from the one in the screen
    // file. The release keeps a held button out of the saved state.
    Press(bar, 2);
    Release(bar, 2);
    const auto saved = [&](IUIScrollBar* which) {
        return SavedInChunkOne([&](IStructureSaver* saver) { which->Serialize(saver); }, pFactory);
    };
    const Bytes bytes = saved(bar);
    IUIScrollBar* loaded = LoadBar(bytes);
    ASSERT_NE(loaded, nullptr);
    // Saving the loaded bar again must give the same bytes, which covers all that the form holds
    // without naming each value.
    EXPECT_EQ(saved(loaded), bytes);
    // Both bars share one parent, so the first bar's report of 53 has to go before the loaded bar
    // is watched.
    Reports();

    EXPECT_EQ(loaded->GetPosition(), 53);
    // The loaded bar has to own new children; sharing the first bar's slider would make the checks
    // below pass for the wrong reason.
    ASSERT_NE(loaded->GetChild(3), bar->GetChild(3));
    loaded->SetPosition(20);
    // The bar's slider and the container's child 3 must be the same object after loading, or the
    // move would not show here.
    EXPECT_EQ(SliderPosition(loaded), 20);
    const CTRect<float> moved = {0, 0, 400, 300};
    loaded->Reposition(&moved);
    CTRect<float> rect = {};
    loaded->GetChild(2)->GetPlacement(nullptr, nullptr, &rect);
    EXPECT_EQ(Edges(rect), (std::vector<float>{275, 50, 300, 70}));
    SUIMessage pressed = {UI_NOTIFY_PUSHED, 1, 0};
    loaded->ProcessMessage(&pressed);
    // 20 - 3 = 17 shows that the button step came back as well as the back button.
    EXPECT_EQ(loaded->GetPosition(), 17);
    ExpectMessages(Reports(), {Report(20), Report(17)});
}

// Chunks 3 to 5 may name objects of other classes: those are not taken, and
// the bar then does nothing.
TEST_F(UIScrollBarTest, ASavedGameNamingOtherClassesGivesNoChildren) {
    IUIScrollBar* bar = ReadBar(VerticalBar());
    ASSERT_NE(bar, nullptr);
    // The concrete class is needed to call the container's own Serialize below; the qualified call
    // skips the bar's override, so the test can write the children's chunks itself.
    auto* window = dynamic_cast<CUIScrollBar*>(bar);
    ASSERT_NE(window, nullptr);
    const auto reference = [](IStructureSaver* saver, uint8_t chunk, IRefCount* object) {
        saver->StartChunk(chunk);
        saver->StoreObject(object);
        saver->FinishChunk();
    };
    const Bytes bytes = SavedInChunkOne(
        [&](IStructureSaver* saver) {
            saver->StartChunk(CUIScrollBar::CHUNK_CONTAINER);
            window->CMultipleWindow::Serialize(saver);
            saver->FinishChunk();
            // The slider and the back button change places, and the forward button's chunk gets a
            // texture, so none of the three references has the class its chunk calls for.
            reference(saver, CUIScrollBar::CHUNK_BACK_BUTTON, bar->GetChild(3));
            reference(saver, CUIScrollBar::CHUNK_FORWARD_BUTTON, Texture("ui\\window"));
            reference(saver, CUIScrollBar::CHUNK_SLIDER, bar->GetChild(1));
        },
        pFactory);
    IUIScrollBar* loaded = LoadBar(bytes);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetChild(3), nullptr) << "the children themselves come back";
    EXPECT_EQ(loaded->GetPosition(), 0) << "but not as the slider";
    SUIMessage pressed = {UI_NOTIFY_PUSHED, 1, 0};
    EXPECT_EQ(loaded->ProcessMessage(&pressed), 1);
    loaded->Reposition(&SCREEN);
    const unsigned time = 1000;
    EXPECT_FALSE(loaded->Update(&time));
    // The slider is still among the children at its saved position, untouched by the press, the
    // layout and the update.
    EXPECT_EQ(SliderPosition(loaded), 50);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(StepSounds(), 0);
}

}  // namespace
