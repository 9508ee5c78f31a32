// The slider: where its elevator is drawn, the position a drag, a key or a
// step message gives, the reports to its parent, and its screen-file and
// saved forms.
#include "ui/controls/UISlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/InterfaceSlots.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUISlider.h"
#include "ui/bridges/SliderBridge.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/InputCodes.h"
#include "ui/window/TexelMaps.h"

namespace {

// Given to each slider that NewSlider makes and expected back in its reports. The screen-file
// tests overwrite it from ElementID, so only the first NewSlider values and the 7 in the
// round-trip text agree with it.
constexpr int SLIDER_ELEMENT_ID = 7;

static_assert(AreBareInterfaces<IUISlider>());

// The using-declarations make the slider's inherited fields public, so a test can set up a state
// directly. Writing a field this way runs no setter, so nothing is clamped and nothing is reported
// to the parent.
class CTestSlider : public CUISliderBridge {
public:
    using CUISlider::bVertical;
    using CUISlider::nElevatorWidth;
    using CUISlider::nKeyStep;
    using CUISlider::nLastReported;
    using CUISlider::nMax;
    using CUISlider::nMin;
    using CUISlider::nStep;
    using CUISlider::nVisibleFlag;
    using CUISlider::nWidth;
    using CUISlider::oElevatorMaps;
    using CUISlider::pElevatorTexture;
    using CUISlider::vStates;

    // The track: one quad of the texture over the whole window.
    void AddTrack(IGFXTexture* texture) {
        // The quad has to exist before FitSubRectsToWindow has something to fit, so the resize
        // comes first. A slider without this call hands over no track, and its elevator is then
        // the sole entry drawn.
        vStates[0].subStates[UI_APPEARANCE_NORMAL].subRects.resize(1);
        FitSubRectsToWindow();
        SetTexture(texture);
    }
};

// The values go into the slider's fields unchecked, so a case may hold an empty range such as 5 to
// 5 or a reversed one such as 6 to 5.
struct SRange {
    int min;
    int max;
    int step;
};

// Puts the texture coordinates in a vector so that one EXPECT_EQ compares all four and prints them
// on failure.
std::vector<float> Coords(const SDrawRect& rect) { return {rect.u1, rect.v1, rect.u2, rect.v2}; }

// Each test gets a fresh fixture: a recording parent that keeps the messages sent to it, and a
// list that owns the sliders. Tests build a slider, drop the reports made during setup with
// Reports(), act, and then compare the position and the new reports.
class UISliderTest : public CWindowFixture {
protected:
    // The classes are added before the test body runs, because some tests create the slider by its
    // class ID instead of with new.
    UISliderTest() { AddUIModuleClasses(); }

    // A slider held by the test, reporting to `oParent`, covering `rect`
    // of the screen.
    CTestSlider* NewSlider(const CTRect<float>& rect = {0, 0, 105, 20}) {
        auto* slider = new CTestSlider;
        // vHeld owns the slider from here on. The raw pointer returned stays usable until the
        // fixture is destroyed, so tests must not delete it.
        vHeld.emplace_back(slider);
        slider->SetElementID(SLIDER_ELEMENT_ID);
        slider->SetParent(pParent);
        const CVec2 position = {rect.x1, rect.y1};
        // Placement takes a position and a size, while the cases give corners: {100, 50, 205, 70}
        // becomes position (100, 50) and size (105, 20).
        const CVec2 size = {rect.x2 - rect.x1, rect.y2 - rect.y1};
        slider->SetPlacement(&position, &size);
        // Must follow SetPlacement, since it works out the screen rectangle from the placement
        // just given.
        slider->Reposition(&SCREEN);
        return slider;
    }
    // The default rectangle is 105 long, so an elevator of 5 leaves 100 points of travel. With a
    // range of 0 to 100, one point of travel is then one position, which keeps the expected
    // numbers easy to check.
    CTestSlider* NewSlider(const SRange& range, int elevatorWidth,
                           const CTRect<float>& rect = {0, 0, 105, 20}) {
        CTestSlider* slider = NewSlider(rect);
        // Set through the fields, not SetMin and SetMax, so no report is made. The position stays
        // 0 even where the range excludes it, as in 10 to 90, until the slider is next moved.
        slider->nMin = range.min;
        slider->nMax = range.max;
        slider->nStep = range.step;
        slider->nElevatorWidth = elevatorWidth;
        return slider;
    }
    // The position reported, or none.
    std::vector<SUIMessage> Reports() {
        // Returns the messages in the order they arrived and empties the parent's list. Called
        // with the result ignored, it discards what the setup sent, so that later counts cover the
        // tested action alone.
        std::vector<SUIMessage> reports = pParent->vMessages;
        pParent->vMessages.clear();
        return reports;
    }
    // The message expected for a move: the notification code, the slider's element ID, then the
    // new position.
    static SUIMessage Report(int position) {
        return {UI_NOTIFY_POSITION_CHANGED, SLIDER_ELEMENT_ID, position};
    }

    // The rectangles the slider hands over, in order.
    static std::vector<CRecordingVisitor::SRects> Drawn(IUIElement* slider) {
        // Entries keep the drawing order, so with a track present the elevator is the second one,
        // and the last entry is the elevator whenever one is drawn.
        CRecordingVisitor visitor;
        slider->Visit(&visitor);
        return visitor.vRects;
    }

    // Declared before vHeld and therefore destroyed after it: the sliders go first, while the
    // fixture still holds the parent they point to.
    CRefPtr<CRecordingUIContainer> pParent = new CRecordingUIContainer;
    std::vector<COwnerPtr<IUIElement>> vHeld;
};

TEST_F(UISliderTest, TheInterfaceAddsFiveSlotsAfterTheElements) {
    // Pins the place of each method in the interface's table. Adding, removing or reordering
    // virtual methods in IUISlider or in its bases shifts these numbers and fails here.
    ExpectSlotsInRows(
        {{"IUISlider",
          {SLOT(IUISlider, SetMin, 50), SLOT(IUISlider, SetMax, 51), SLOT(IUISlider, SetStep, 52),
           SLOT(IUISlider, SetPosition, 53), SLOT(IUISlider, GetPosition, 54), NextRow<IUISlider>(55)}}});
}

TEST_F(UISliderTest, TheFactoryMakesTheSliderAsAWindow) {
    // Asked for as IUISlider here and as a plain IUIElement below, so both ways of creating the
    // class by its ID are covered.
    const COwnerPtr<IUISlider> made = CreateCommonObject<IUISlider>(CLASS_ID_UI_SLIDER);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_SLIDER);
    EXPECT_EQ(made->GetPosition(), 0);
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_SLIDER);
    EXPECT_NE(child.Get(), nullptr) << "a screen file may name it as a child";
}

// The elevator's leading edge lies at start + (track - elevator) * position
// / (max - min): the position counts from 0, not from the minimum.
TEST_F(UISliderTest, TheElevatorIsDrawnAfterTheTrackWhereThePositionPutsIt) {
    struct SCase {
        const char* name;
        SRange range;
        int position;
        bool vertical;
        CTRect<float> rect;
        std::vector<float> elevator;
    };
    // With a track of 105 and an elevator of 5, position 50 of 0 to 100 gives 100 + 100 * 50 / 100
    // = 150, so the elevator covers 150 to 155. In the range 10 to 20 the minimum itself gives 100
    // * 10 / 10 = 100, the far end. Position 1 of 0 to 3 gives 33.3, cut to 33. The vertical case
    // does the same along y: 100 + 25 = 125.
    const SCase cases[] = {
        {"middle", {0, 100, 0}, 50, false, {100, 50, 205, 70}, {150, 50, 155, 70}},
        {"start", {0, 100, 0}, 0, false, {100, 50, 205, 70}, {100, 50, 105, 70}},
        {"minimum 10 at the far end", {10, 20, 0}, 10, false, {100, 50, 205, 70}, {200, 50, 205, 70}},
        {"vertical", {0, 100, 0}, 25, true, {10, 100, 30, 205}, {10, 125, 30, 130}},
        {"truncated", {0, 3, 0}, 1, false, {0, 0, 105, 20}, {33, 0, 38, 20}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider(tested.range, 5, tested.rect);
        slider->bVertical = tested.vertical;
        slider->pElevatorTexture = Texture("ui\\window");
        slider->oElevatorMaps = {0.25f, 0.5f, 0.75f, 1};
        // Comes after the range is set, because SetPosition clamps to the limits in force at the
        // time of the call.
        slider->SetPosition(tested.position);
        slider->AddTrack(Texture("ui\\tiles"));

        const auto drawn = Drawn(slider);
        // The track comes first and the elevator second, so the elevator is painted over it. The
        // later checks index drawn[1], hence the ASSERT.
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].texture, Texture("ui\\tiles"));
        ASSERT_EQ(drawn[1].rects.size(), 1u);
        const SDrawRect& elevator = drawn[1].rects[0];
        EXPECT_EQ(drawn[1].texture, Texture("ui\\window"));
        EXPECT_EQ(drawn[1].mode, 3);
        EXPECT_EQ(Corners(elevator), tested.elevator);
        EXPECT_EQ(Coords(elevator), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
        EXPECT_EQ(elevator.diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(elevator.specular, 0xFF000000u);
        EXPECT_EQ(elevator.z, 0.0f);
    }
}

TEST_F(UISliderTest, NoElevatorWithoutARangeOrWhileHidden) {
    struct SCase {
        const char* name;
        SRange range;
        int visibleFlag;
        size_t drawn;
    };
    // A count of 1 is the track alone, 2 is track and elevator, 0 is nothing at all. The range is
    // the divisor in the elevator's place, so an empty or reversed one must leave the elevator
    // out. Flag 16 still draws both, although the key test shows that it refuses keys.
    for (const SCase& tested : {SCase{"min = max", {5, 5, 0}, 1, 1}, SCase{"min > max", {6, 5, 0}, 1, 1},
                                SCase{"hidden", {0, 10, 0}, 0, 0}, SCase{"parked", {0, 10, 0}, 16, 2}}) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider(tested.range, 5);
        slider->AddTrack(Texture("ui\\tiles"));
        slider->nVisibleFlag = tested.visibleFlag;
        EXPECT_EQ(Drawn(slider).size(), tested.drawn);
    }
}

// A 105-point track starting at 0 with an elevator of 5 unless told. The
// first move of a new slider is always reported.
TEST_F(UISliderTest, ADragPutsThePositionOnTheStepGrid) {
    // The field at is the coordinate along the track, x or y by the vertical flag. The last three
    // members have defaults, so most cases give just a range, a point and the result.
    struct SCase {
        const char* name;
        SRange range;
        float at;
        int expected;
        int elevatorWidth = 5;
        CTRect<float> rect = {0, 0, 105, 20};
        bool vertical = false;
    };
    // Distance is scaled by max - min without adding the minimum, as in drawing: near the middle
    // of -50 to 50 the result is 50, not 0. The limits are reachable off the grid: with step 30,
    // point 102 gives 90, but 103 is within 2 of the end at 105 and gives 100. Step 0 gives 0,
    // then clamped into the range. An elevator of 300 puts point 52 within half its length of both
    // ends, and the far end wins.
    const SCase cases[] = {
        {"grid of 5", {0, 100, 5}, 52, 50},
        {"the point truncated", {0, 100, 5}, 59.9f, 55},
        {"next step", {0, 100, 5}, 60, 60},
        {"vertical", {0, 100, 5}, 52, 50, 5, {0, 0, 20, 105}, true},
        {"grid counted from 0", {-50, 50, 5}, 52, 50},
        {"grid of 30", {0, 100, 30}, 102, 90},
        {"within half an elevator of the far end", {0, 100, 30}, 103, 100},
        {"beyond the far end", {0, 100, 30}, 400, 100},
        {"grid of 30 from -20", {-20, 100, 30}, 3, 0},
        {"within half an elevator of the start", {-20, 100, 30}, 2, -20},
        {"before the start", {-20, 100, 30}, -40, -20},
        {"below the minimum is clamped", {10, 90, 5}, 3, 10},
        {"step 0", {-100, 100, 0}, 52, 0},
        {"step 0, minimum above 0", {10, 100, 0}, 52, 10},
        {"step 0, maximum below 0", {-100, -10, 0}, 52, -10},
        {"range 0 at 0", {0, 0, 5}, 52, 0},
        {"min = max", {7, 7, 5}, 52, 7},
        {"min = max at the far end", {7, 7, 5}, 104, 7},
        {"min = max, step 0", {-7, -7, 0}, 52, -7},
        {"no track beside the elevator", {0, 100, 5}, 3, 0, 5, {0.5f, 0, 5.5f, 20}},
        {"elevator longer than the track", {0, 100, 5}, 52, 100, 300},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider(tested.range, tested.elevatorWidth, tested.rect);
        slider->bVertical = tested.vertical;
        // The other coordinate is 10, the middle of the 20-point width of the default track, so
        // the point lies inside the window across the track.
        const CVec2 point = tested.vertical ? CVec2{10, tested.at} : CVec2{tested.at, 10};
        EXPECT_TRUE(slider->OnMouseMove(&point, LEFT_BUTTON));
        EXPECT_EQ(slider->GetPosition(), tested.expected);
        ExpectMessages(Reports(), {Report(tested.expected)});
    }
}

TEST_F(UISliderTest, OnlyTheLeftButtonMovesThePosition) {
    // The press flag chooses the handler: OnButtonDown when true, OnMouseMove when false.
    struct SCase {
        const char* name;
        bool press;
        CVec2 point;
        int buttons;
        bool result;
        int expected;
    };
    // Point 52 gives 50 on the grid of 5, so an expected 50 means the slider moved and 20 means it
    // kept its start. A drag goes on at y 300, far below the 20-point window, as long as the left
    // button is held. Other events inside are still taken without moving anything, and a hover
    // outside is the one case refused.
    const SCase cases[] = {
        {"press inside", true, {52, 10}, LEFT_BUTTON, true, 50},
        {"press with both buttons", true, {52, 10}, LEFT_BUTTON | RIGHT_BUTTON, true, 50},
        {"press with the right button", true, {52, 10}, RIGHT_BUTTON, true, 20},
        {"press without buttons", true, {52, 10}, 0, true, 20},
        {"drag outside", false, {52, 300}, LEFT_BUTTON, true, 50},
        {"drag with the right button", false, {52, 10}, RIGHT_BUTTON, true, 20},
        {"hover inside", false, {52, 10}, 0, true, 20},
        {"hover outside", false, {52, 30}, 0, false, 20},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider({0, 100, 5}, 5);
        // Starts away from both 0 and 50, so an unwanted move shows. Reports() then drops the
        // report this call makes.
        slider->SetPosition(20);
        Reports();
        const bool result = tested.press ? slider->OnButtonDown(&tested.point, tested.buttons)
                                         : slider->OnMouseMove(&tested.point, tested.buttons);
        EXPECT_EQ(result, tested.result);
        EXPECT_EQ(slider->GetPosition(), tested.expected);
        EXPECT_EQ(Reports().size(), tested.expected != 20 ? 1u : 0u);
        // The release is taken in every case, even at a point outside the window, and leaves the
        // position alone.
        EXPECT_TRUE(slider->OnButtonUp(&tested.point, tested.buttons));
        EXPECT_EQ(slider->GetPosition(), tested.expected);
    }
}

TEST_F(UISliderTest, EachNewPositionIsReportedOnceTheFirstOneToo) {
    CTestSlider* slider = NewSlider({0, 100, 0}, 5);
    // The position is already 0 on a new slider. The report still comes because it depends on what
    // was last told to the parent, and nothing has been told yet.
    slider->SetPosition(0);
    ExpectMessages(Reports(), {Report(0)});
    slider->SetPosition(0);
    slider->SetPosition(-5);
    EXPECT_TRUE(Reports().empty()) << "clamped to the position already told";
    slider->SetPosition(150);
    EXPECT_EQ(slider->GetPosition(), 100);
    // Both moves are made before the reports are read, so the comparison also checks their order
    // and that 150 was reported as the clamped 100.
    slider->SetPosition(40);
    ExpectMessages(Reports(), {Report(100), Report(40)});
}

// Every case starts at 50 in 0 to 100, already reported.
TEST_F(UISliderTest, MovingALimitPastThePositionPullsItInside) {
    struct SCase {
        const char* name;
        std::function<void(IUISlider*)> change;
        int expected;
        bool reported;
    };
    // A limit that still admits 50, or equals it, changes nothing and stays silent. When the
    // maximum falls to -10, below the minimum 0, the position ends at the minimum. A new step of 7
    // does not pull 50 onto the grid at 49; the grid applies to later drags.
    const SCase cases[] = {
        {"minimum above", [](IUISlider* slider) { slider->SetMin(60); }, 60, true},
        {"minimum below", [](IUISlider* slider) { slider->SetMin(40); }, 50, false},
        {"minimum at", [](IUISlider* slider) { slider->SetMin(50); }, 50, false},
        {"maximum below", [](IUISlider* slider) { slider->SetMax(30); }, 30, true},
        {"maximum above", [](IUISlider* slider) { slider->SetMax(70); }, 50, false},
        {"maximum below the minimum", [](IUISlider* slider) { slider->SetMax(-10); }, 0, true},
        {"step", [](IUISlider* slider) { slider->SetStep(7); }, 50, false},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider({0, 100, 0}, 5);
        slider->SetPosition(50);
        Reports();
        tested.change(slider);
        EXPECT_EQ(slider->GetPosition(), tested.expected);
        // A pulled position must be told to the parent exactly once, and an unchanged one not at
        // all.
        if (tested.reported)
            ExpectMessages(Reports(), {Report(tested.expected)});
        else
            EXPECT_TRUE(Reports().empty());
    }
}

TEST_F(UISliderTest, ArrowKeysStepByTheKeyStepWhileVisible) {
    struct SCase {
        const char* name;
        int key;
        bool down;
        int visibleFlag;
        int start;
        bool taken;
        int expected;
    };
    // The key step is left at its default, which these cases show to be 20: from 50 the keys lead
    // to 30 or 70. Codes 36 and 41 lie just outside the arrow keys 37 to 40. At the minimum the
    // key is still taken though nothing moves. Flags 1 and 2 accept keys, while 0 and 16 let them
    // go by.
    const SCase cases[] = {
        {"left", 37, true, 1, 50, true, 30},
        {"up", 38, true, 1, 50, true, 30},
        {"right", 39, true, 1, 50, true, 70},
        {"down", 40, true, 1, 50, true, 70},
        {"right near the maximum", 39, true, 1, 90, true, 100},
        {"left near the minimum", 37, true, 1, 10, true, 0},
        {"left at the minimum", 37, true, 1, 0, true, 0},
        {"key up", 39, false, 1, 50, false, 50},
        {"another key", 41, true, 1, 50, false, 50},
        {"another key below", 36, true, 1, 50, false, 50},
        {"hidden", 39, true, 0, 50, false, 50},
        {"parked", 39, true, 16, 50, false, 50},
        {"shown behind", 39, true, 2, 50, true, 70},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider({0, 100, 0}, 5);
        slider->SetPosition(tested.start);
        Reports();
        // Set after the start position has been given and its report dropped, so the flag affects
        // nothing but the key.
        slider->nVisibleFlag = tested.visibleFlag;
        EXPECT_EQ(slider->OnKey(0, tested.key, tested.down, 0), tested.taken);
        EXPECT_EQ(slider->GetPosition(), tested.expected);
        // A key that is taken but cannot move the slider, such as left at 0, sends no report.
        EXPECT_EQ(Reports().size(), tested.expected != tested.start ? 1u : 0u);
    }
}

// The slider answers 1 to the two step messages, hands messages carrying the pass-up bit to its
// parent, and answers 0 to the rest without forwarding them.
TEST_F(UISliderTest, StepMessagesMoveByTheKeyStepAndOthersGoUp) {
    struct SCase {
        const char* name;
        SUIMessage message;
        int start;
        int answer;
        int expected;
        size_t toParent;
    };
    // A step from 95 is cut at 100 instead of being refused, and a step back at 0 is answered with
    // 1 but not reported. In the last column, the 1 of the passed-up case is the forwarded message
    // itself, not a position report.
    const SCase cases[] = {
        {"step back", {UI_SLIDER_STEP_BACK, 0, 0}, 50, 1, 30, 1},
        {"step forward", {UI_SLIDER_STEP_FORWARD, 0, 0}, 50, 1, 70, 1},
        {"step back at the minimum", {UI_SLIDER_STEP_BACK, 0, 0}, 0, 1, 0, 0},
        {"step forward past the maximum", {UI_SLIDER_STEP_FORWARD, 0, 0}, 95, 1, 100, 1},
        {"passed up", {UI_MESSAGE_PASS_UP | 5, 1, 2}, 50, 9, 50, 1},
        {"other", {UI_NOTIFY_POSITION_CHANGED, 1, 2}, 50, 0, 50, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider({0, 100, 0}, 5);
        slider->SetPosition(tested.start);
        Reports();
        // Differs from the slider's own answers 0 and 1, so a 9 can only have come from the
        // parent.
        pParent->nAnswer = 9;
        // ProcessMessage takes a pointer to a message it may change, so it gets a copy instead of
        // the constant case.
        SUIMessage message = tested.message;
        EXPECT_EQ(slider->ProcessMessage(&message), tested.answer);
        EXPECT_EQ(slider->GetPosition(), tested.expected);
        EXPECT_EQ(Reports().size(), tested.toParent);
    }
    // A null message is answered with 0 and not dereferenced.
    EXPECT_EQ(NewSlider()->ProcessMessage(nullptr), 0);
}

TEST_F(UISliderTest, AScreenFileBringsEveryKeyBackAndWritesThemAgain) {
    CTestSlider* slider = NewSlider();
    // The numbers all differ, so two keys read into each other's fields would show. Position 12
    // lies inside -3 to 40 and is therefore not clamped. SerializeTree serves both directions; the
    // tree it is given decides whether it reads or writes.
    ReadTree(R"(<base ElementID="4" Min="-3" Max="40" Position="12" Step="4" Elevator_Width="9" Width="33")"
             R"( Vertical="1" KeyStep="6"><WindowSize x="20" y="100"/></base>)",
             [&](IDataTree* tree) { slider->SerializeTree(tree); });
    // Gathers the fields in the order of the expected list below. A field added to the screen file
    // needs a place here too, or its loss goes unnoticed.
    const auto fields = [](CTestSlider* read) {
        return std::vector<int>{read->GetElementID(), read->nMin,      read->nMax,
                                read->GetPosition(),  read->nStep,     read->nElevatorWidth,
                                read->nWidth,         read->bVertical, read->nKeyStep};
    };
    EXPECT_EQ(fields(slider), (std::vector<int>{4, -3, 40, 12, 4, 9, 33, 1, 6}));

    const std::string written = WriteTree([&](IDataTree* tree) { slider->SerializeTree(tree); });
    // A fresh slider with default fields, so matching values can only have come from the written
    // text.
    CTestSlider* again = NewSlider();
    ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
    EXPECT_EQ(fields(again), fields(slider)) << written;
}

// The map is in texels of the texture's level 0; x2 and y2 are the width
// and height.
TEST_F(UISliderTest, TheElevatorMapComesFromTexelsAndGoesBackToThem) {
    struct SCase {
        const char* name;
        std::string keys;
        IGFXTexture* texture;
        std::vector<float> coords;
        std::string writtenName;
        STexelMap writtenMap;
    };
    // The map 16, 8, 32, 16 becomes edges at 16 and 16 + 32 = 48 across, each moved by half a
    // texel: 16.5 / 128 and 48.5 / 128. Down, 8.5 / 64 and 24.5 / 64. Without a loaded texture the
    // given texels are not used: the coordinates stay 0 to 1 and are written as 128 by 128. A
    // texture that cannot be found leaves an empty name.
    const SCase cases[] = {
        {"on a 128 x 64 texture",
         R"(<Elevator_Texture>ui\window</Elevator_Texture><Elevator_Maps x1="16" y1="8" x2="32" y2="16"/>)",
         Texture("ui\\window"),
         {16.5f / 128, 8.5f / 64, 48.5f / 128, 24.5f / 64},
         "textures\\ui\\window",
         {16, 8, 32, 16}},
        {"without a texture",
         R"(<Elevator_Maps x1="16" y1="8" x2="32" y2="16"/>)",
         nullptr,
         {0, 0, 1, 1},
         "",
         {0, 0, 128, 128}},
        {"of an unknown texture",
         R"(<Elevator_Texture>ui\none</Elevator_Texture>)",
         nullptr,
         {0, 0, 1, 1},
         "",
         {0, 0, 128, 128}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestSlider* slider = NewSlider();
        // Max and the elevator width are given so that there is a range and an elevator to draw;
        // with no range nothing would be handed over to check.
        ReadTree(R"(<base Max="10" Elevator_Width="8">)" + tested.keys + "</base>",
                 [&](IDataTree* tree) { slider->SerializeTree(tree); });
        slider->Reposition(&SCREEN);
        const auto drawn = Drawn(slider);
        ASSERT_FALSE(drawn.empty());
        // No track was added, so the last entry is the elevator, even where its texture is null.
        EXPECT_EQ(drawn.back().texture, tested.texture);
        EXPECT_EQ(Coords(drawn.back().rects.at(0)), tested.coords);

        const std::string written = WriteTree([&](IDataTree* tree) { slider->SerializeTree(tree); });
        std::string name;
        // Starts with values that no case expects, so a map absent from the written text fails the
        // comparison.
        STexelMap map = {-1, -1, -1, -1};
        // Reads the two keys straight from the text instead of through a second slider, so an
        // error made alike in reading and writing cannot cancel out.
        ReadTree(written, [&](IDataTree* tree) {
            SerializeChunk(tree, "Elevator_Texture", name);
            SerializeTexelMap(tree, "Elevator_Maps", map);
        });
        EXPECT_EQ(name, tested.writtenName) << written;
        EXPECT_EQ((std::vector<int>{map.x, map.y, map.width, map.height}),
                  (std::vector<int>{tested.writtenMap.x, tested.writtenMap.y, tested.writtenMap.width,
                                    tested.writtenMap.height}));
    }
}

TEST_F(UISliderTest, ASavedGameHoldsTheWindowThenOneChunkPerField) {
    CTestSlider* slider = NewSlider({-3, 40, 4}, 9);
    slider->nWidth = 33;
    slider->nKeyStep = 6;
    slider->bVertical = true;
    slider->oElevatorMaps = {0.25f, 0.5f, 0.75f, 1};
    slider->pElevatorTexture = Texture("ui\\window");
    // The tag marks the texture's contents, so the object loaded below can be recognised although
    // it is a different one.
    dynamic_cast<CFakeTexture*>(slider->pElevatorTexture.Get())->nTag = 77;
    // Leaves the position and the last reported position different: 13 is told to the parent, then
    // the step takes the position to 8 without a report. If both were equal, the test could not
    // tell the two chunks apart.
    slider->SetPosition(12);
    slider->SetPosition(13);
    slider->StepPosition(5, false);

    // The helper wraps the slider's data in chunk 1, which is why the reader opens that chunk
    // before the slider's own.
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { slider->Serialize(saver); }, pFactory);
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    ASSERT_TRUE(reader->StartChunk(CUISlider::CHUNK_WINDOW));
    int32_t elementID = 0;
    reader->DataChunk(CSimpleWindow::CHUNK_ELEMENT_ID, &elementID, sizeof(elementID));
    EXPECT_EQ(elementID, SLIDER_ELEMENT_ID);
    // The window's chunk has to be closed before the slider's chunks can be read, since those lie
    // beside it, not inside it.
    reader->FinishChunk();
    const struct {
        uint8_t chunk;
        int32_t value;
    } fields[] = {
        {CUISlider::CHUNK_MIN, -3},     {CUISlider::CHUNK_MAX, 40},           {CUISlider::CHUNK_POSITION, 8},
        {CUISlider::CHUNK_STEP, 4},     {CUISlider::CHUNK_ELEVATOR_WIDTH, 9}, {CUISlider::CHUNK_WIDTH, 33},
        {CUISlider::CHUNK_KEY_STEP, 6}, {CUISlider::CHUNK_LAST_REPORTED, 13},
    };
    // Each number takes exactly 4 bytes. Checking the length as well as the value catches a change
    // of field type that would make existing saves unreadable.
    for (const auto& field : fields) {
        SCOPED_TRACE(static_cast<int>(field.chunk));
        int32_t value = 0;
        EXPECT_EQ(reader->GetChunkLength(field.chunk), 4);
        reader->DataChunk(field.chunk, &value, sizeof(value));
        EXPECT_EQ(value, field.value);
    }
    EXPECT_EQ(reader->GetChunkLength(CUISlider::CHUNK_VERTICAL), 1);
    // Four floats of 4 bytes, stored as texture coordinates and not as the texels used in the
    // screen file.
    EXPECT_EQ(reader->GetChunkLength(CUISlider::CHUNK_ELEVATOR_MAPS), 16);
    CTRect<float> maps = {};
    reader->DataChunk(CUISlider::CHUNK_ELEVATOR_MAPS, &maps, sizeof(maps));
    EXPECT_EQ(maps, (CTRect<float>{0.25f, 0.5f, 0.75f, 1}));
    // The texture is saved as an object in a chunk of its own, so it is recreated with LoadObject
    // instead of being copied as bytes.
    ASSERT_TRUE(reader->StartChunk(CUISlider::CHUNK_ELEVATOR_TEXTURE));
    auto* texture = dynamic_cast<CFakeTexture*>(reader->LoadObject());
    reader->FinishChunk();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->nTag, 77);
}

// Saved again, the slider read back gives the same bytes: every chunk came
// back, the texture as a new object with its tag.
TEST_F(UISliderTest, ASavedSliderComesBackWhole) {
    // Made by the factory, whose classes the saver makes again.
    IUISlider* slider = CreateCommonObject<IUISlider>(CLASS_ID_UI_SLIDER);
    // Checked before vHeld takes the pointer and before the calls below use it.
    ASSERT_NE(slider, nullptr);
    vHeld.emplace_back(slider);
    // Relies on Texture() returning the same object for the same name, so the slider that reads
    // this name from the screen file gets the tagged texture.
    dynamic_cast<CFakeTexture*>(Texture("ui\\window"))->nTag = 77;
    // The slider comes from the factory and is not a CTestSlider, so its fields are out of reach
    // and are filled through the screen file.
    ReadTree(
        R"(<base ElementID="7" Min="-3" Max="40" Step="4" Elevator_Width="9" Width="33" KeyStep="6")"
        R"( Vertical="1"><WindowPos x="10" y="20"/><WindowSize x="20" y="105"/>)"
        R"(<Elevator_Texture>ui\window</Elevator_Texture><Elevator_Maps x1="16" y1="8" x2="32" y2="16"/>)"
        "</base>",
        [&](IDataTree* tree) { slider->SerializeTree(tree); });
    slider->Reposition(&SCREEN);
    // No parent is set yet, but 13 still counts as the last position told. The step then moves to
    // 8 silently, so the save holds two different values, which the end of the test depends on.
    slider->SetPosition(13);
    dynamic_cast<CUISlider*>(slider)->StepPosition(5, false);

    const Bytes bytes = SavedObject(slider);
    auto* loaded = dynamic_cast<IUISlider*>(LoadedWindow(bytes, vHeld));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, slider);
    // Covers fields that cannot be read through the interface: one that was lost or changed on
    // loading would alter the second save.
    EXPECT_EQ(SavedObject(loaded), bytes);

    EXPECT_EQ(loaded->GetPosition(), 8);
    EXPECT_TRUE(dynamic_cast<CUISlider*>(loaded)->IsVertical());
    const auto drawn = Drawn(loaded);
    ASSERT_FALSE(drawn.empty());
    const auto* texture = dynamic_cast<CFakeTexture*>(drawn.back().texture);
    ASSERT_NE(texture, nullptr);
    // The loaded slider must own a texture made from the save, not share the one the fixture hands
    // out by name.
    EXPECT_NE(texture, Texture("ui\\window"));
    EXPECT_EQ(texture->nTag, 77);
    // The loaded slider is not repositioned first, so its screen rectangle must have come from the
    // save. The elevator's offset here is (105 - 9) * 8 / 43 = 17.9, cut to 17.
    EXPECT_EQ(Corners(drawn.back().rects.at(0)), Corners(Drawn(slider).back().rects.at(0)));
    loaded->SetParent(pParent);
    // Moves the slider from 8 to 13. The check for a report compares with the last position told,
    // not with the current one, so a change of position alone is not enough.
    loaded->SetPosition(13);
    EXPECT_TRUE(Reports().empty()) << "13 was the last position told";
    loaded->SetPosition(12);
    ExpectMessages(Reports(), {Report(12)});
}

}  // namespace
