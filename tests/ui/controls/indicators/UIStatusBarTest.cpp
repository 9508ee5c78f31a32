// The status bar: the children it shows for the two unit properties, the
// row of buttons a mask chooses, the texts and values it hands to children,
// the error line of a value out of range, and its screen-file and saved
// forms, damaged saves included.
#include "ui/controls/indicators/UIStatusBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "kavio/services/ConsoleBuffer.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIEditBox.h"
#include "ui/IUIMiniMap.h"
#include "ui/IUINumberIndicator.h"
#include "ui/IUISlider.h"
#include "ui/IUIStatusBar.h"
#include "ui/bridges/StatusBarBridge.h"
#include "ui/controls/indicators/UINumberIndicator.h"
#include "ui/window/ElementClasses.h"

namespace {

// The whole line as it must appear in the feedback channel, compared character by character.
const std::wstring ERROR_LINE =
    L"Error in CUIStatusBar::SetUnitProperty(): nPropValue < idVectors[nPropType].size()";
// Property 0 takes the children 30 to 33 for its values 0 to 3, and property 1 the children 40 to
// 42 for 0 to 2. The order matters, since ShownProperties reports in it and the expected lists are
// written in it.
const std::vector<int> PROPERTY_CHILDREN = {30, 31, 32, 33, 40, 41, 42};
// One button for each bit of a 32-bit mask: bit i belongs to button 50 + i, so bit 31 is button
// 81.
constexpr int FIRST_BUTTON = 50;
constexpr int LAST_BUTTON = 81;
// Where the screen file puts child 56, and so the buttons' origin.
constexpr CVec2 ORIGIN = {200, 6};

// Opens the mask, the origin and the screen rectangle, so that tests can check what was read or
// saved without going through the buttons.
class CTestStatusBar : public CUIStatusBarBridge {
public:
    using CUIStatusBar::nButtonsMask;
    using CUIStatusBar::oButtonsOrigin;
    using CUIStatusBar::oScreenRect;
};

// A vector of floats can be compared and printed by googletest as it is, so places go into the
// checks in this form.
std::vector<float> PointValues(CVec2 point) { return {point.x, point.y}; }

std::string NumberText(float value) { return std::to_string(value); }

// A child in a screen file: a window of the class with its identifier,
// visibility and place; `inner` goes inside its element.
std::string StatusBarChild(int classID, int id, int visible = 1, CVec2 position = {},
                           const std::string& inner = "") {
    // Each child is 10 by 10. What `inner` holds, such as a list of states or further children,
    // has to be finished XML, as it is pasted in unchanged.
    return "<item ClassTypeID=\"" + std::to_string(classID) + "\" ElementID=\"" + std::to_string(id) +
           "\" VisibleFlag=\"" + std::to_string(visible) + "\"><WindowPos x=\"" + NumberText(position.x) +
           "\" y=\"" + NumberText(position.y) + "\"/><WindowSize x=\"10\" y=\"10\"/>" + inner + "</item>";
}

// Where the screen file puts button `id` other than 56, and whether it shows.
CVec2 FilePlace(int id) { return id == 56 ? ORIGIN : CVec2{static_cast<float>(id - FIRST_BUTTON) * 3, 40}; }
// Identifiers that divide by 3, such as 51 and 54, start hidden and the rest shown. A call that
// must leave the buttons alone can then be caught whether it shows or hides. The file's places, in
// a row at y 40 and 3 apart, likewise differ from the packed ones at y 6.
int FileVisibility(int id) { return id % 3 == 0 ? 0 : 1; }

// The members have defaults, so a test names only what it changes. Named initialisers must follow
// the order of declaration here: shown, missing, extra.
struct SStatusBarFile {
    // The property children the file shows.
    std::vector<int> shown = {};
    // Buttons the file leaves out.
    std::vector<int> missing = {};
    // Finished child elements that go in after the buttons.
    std::string extra = {};
};

// Builds the whole screen file. The property children are always written, hidden unless listed in
// `shown`, so looking one up by identifier finds it; only buttons can be left out.
std::string StatusBarFile(const SStatusBarFile& file) {
    std::string children;
    for (int id : PROPERTY_CHILDREN) {
        const bool shown = std::find(file.shown.begin(), file.shown.end(), id) != file.shown.end();
        children += StatusBarChild(CLASS_ID_UI_STATIC, id, shown ? 1 : 0);
    }
    for (int id = FIRST_BUTTON; id <= LAST_BUTTON; ++id) {
        if (std::find(file.missing.begin(), file.missing.end(), id) == file.missing.end())
            children += StatusBarChild(CLASS_ID_UI_BUTTON, id, FileVisibility(id), FilePlace(id));
    }
    // The bar lies at (10, 20) and is 400 by 60, which the screen rectangles expected further down
    // are worked out from.
    return R"(<base ElementID="1"><WindowPos x="10" y="20"/><WindowSize x="400" y="60"/><Children>)" +
           children + file.extra + "</Children></base>";
}

struct SFeedbackLine {
    std::wstring text;
    uint32_t color;
};

// NewBar gives a bar read from a screen file, and the static helpers read back what its children
// show. The console buffer takes the bar's error lines, so that tests can count them.
class UIStatusBarTest : public CWindowFixture {
protected:
    UIStatusBarTest() { AddUIModuleClasses(); }

    // A bar held by the test, read from the screen file.
    CTestStatusBar* NewBar(const SStatusBarFile& file = {}) {
        // Nothing lays the bar out on the screen here: a test that needs screen rectangles has to
        // give it a parent.
        auto* bar = new CTestStatusBar;
        vHeld.emplace_back(bar);
        ReadTree(StatusBarFile(file), [&](IDataTree* tree) { bar->SerializeTree(tree); });
        return bar;
    }
    // The lines written to the feedback channel, taken off it.
    std::vector<SFeedbackLine> FeedbackLines() {
        // Reading removes the lines, so each call returns only those written since the one before.
        // That lets a loop over cases count the errors of each case alone.
        std::vector<SFeedbackLine> lines;
        uint32_t color = 0;
        // A null line means that the channel is empty. The text is copied into a wstring at once,
        // so the list does not depend on the buffer's memory after the next read.
        while (const wchar_t* line = pBuffer->ReadW(2, &color))
            lines.push_back({line, color});
        return lines;
    }
    static std::vector<float> Place(IUIElement* window) {
        // Starts at a place no test uses, so a window that fills in nothing does not pass for one
        // at the origin.
        CVec2 position = {-1, -1};
        window->GetPlacement(&position, nullptr, nullptr);
        return PointValues(position);
    }
    // The property children that show, in PROPERTY_CHILDREN's order.
    static std::vector<int> ShownProperties(IUIStatusBar* bar) {
        std::vector<int> shown;
        // The children are used without a check for null, which holds as long as the bar was made
        // from StatusBarFile.
        for (int id : PROPERTY_CHILDREN) {
            if (bar->GetChild(id)->IsVisible())
                shown.push_back(id);
        }
        return shown;
    }
    // The tooltip of a child that shows in its first state.
    static std::wstring ToolTip(IUIElement* child) {
        // A child without a tooltip gives an empty string, so a missing text and an expected one
        // compare without a special case.
        IText* text = child->GetToolTip(nullptr, nullptr);
        return text != nullptr ? text->GetText() : L"";
    }

    // Declared before the slot, which takes the pointer when it is built. Members go in the
    // reverse order, so the windows are released first, then the slot, and the buffer last.
    CRefPtr<CConsoleBuffer> pBuffer = new CConsoleBuffer;
    // Puts the buffer in the registry under the console's identifier, where the bar's error lines
    // can reach it for as long as the fixture lives.
    CRegistrySlot oBufferSlot{SINGLETON_CONSOLE_BUFFER, pBuffer.Get()};
    std::vector<COwnerPtr<IUIElement>> vHeld;
};

TEST_F(UIStatusBarTest, TheFactoryMakesTheBarAsAWindow) {
    // Asked for by interface and then, below, by class identifier as a window. The second result
    // is cast back to the bar's interface to show that it is a status bar and not just some
    // window.
    const COwnerPtr<IUIStatusBar> made = CreateCommonObject<IUIStatusBar>(CLASS_ID_UI_STATUS_BAR);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_STATUS_BAR);
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_STATUS_BAR);
    EXPECT_NE(dynamic_cast<IUIStatusBar*>(child.Get()), nullptr) << "a screen file may name it as a child";
}

// Each case's calls run in order on a bar whose property children the file
// hides but for `shown`; the feedback channel gets one error line per call
// with a value out of range.
TEST_F(UIStatusBarTest, EachPropertyShowsTheChildOfItsValue) {
    // A null `text` is a call without a text, which must leave the tooltip as it was.
    struct SCall {
        int type;
        int value;
        const wchar_t* text;
    };
    // `toolTips` lists only the children whose text is checked, and `errors` counts the lines of
    // all the calls of the case together.
    struct SCase {
        const char* name;
        std::vector<int> shownAtStart;
        std::vector<SCall> calls;
        std::vector<int> shown;
        std::map<int, std::wstring> toolTips;
        size_t errors;
    };
    // A new value hides the child shown for the old one, within its own property. -1 hides it and
    // is no error. Other negative values and those past the end give one error line and change
    // neither child nor tooltip: value 3 of property 1 leaves 40 with its text. Types other than 0
    // and 1 are ignored without a line. The bar hides only what it has shown itself, so 31 and 41,
    // shown by the file, stay.
    const SCase cases[] = {
        {"a value", {}, {{0, 2, nullptr}}, {32}, {}, 0},
        {"another value", {}, {{0, 2, nullptr}, {0, 0, nullptr}}, {30}, {}, 0},
        {"no value", {}, {{0, 1, nullptr}, {0, -1, nullptr}}, {}, {}, 0},
        {"the last value of each", {}, {{0, 3, nullptr}, {1, 2, nullptr}}, {33, 42}, {}, 0},
        {"the properties apart", {}, {{0, 1, nullptr}, {1, 0, nullptr}, {0, 2, nullptr}}, {32, 40}, {}, 0},
        {"the first call hides nothing", {31, 41}, {{0, 2, nullptr}, {0, 0, nullptr}}, {30, 31, 41}, {}, 0},
        {"a text", {}, {{1, 0, L"Infantry"}}, {40}, {{40, L"Infantry"}}, 0},
        {"a text for each value", {}, {{1, 0, L"Infantry"}, {1, 1, L"Tank"}}, {41}, {{41, L"Tank"}}, 0},
        {"no text keeps the tooltip",
         {},
         {{1, 0, L"Infantry"}, {1, 0, nullptr}},
         {40},
         {{40, L"Infantry"}},
         0},
        {"past the values of property 1",
         {},
         {{0, 1, L"a"}, {1, 0, L"b"}, {1, 3, L"c"}},
         {31, 40},
         {{31, L"a"}, {40, L"b"}},
         1},
        {"past the values of property 0", {}, {{0, 4, L"c"}}, {}, {}, 1},
        {"a negative value other than -1", {}, {{0, 1, L"a"}, {0, -2, L"c"}}, {31}, {{31, L"a"}}, 1},
        {"the lowest value", {}, {{0, 1, nullptr}, {0, INT32_MIN, nullptr}}, {31}, {}, 1},
        {"property type 2", {}, {{2, 0, L"c"}, {2, -1, nullptr}}, {}, {}, 0},
        {"property type -1", {}, {{-1, 0, L"c"}}, {}, {}, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestStatusBar* bar = NewBar({.shown = tested.shownAtStart});
        auto* control = static_cast<IUIStatusBar*>(bar);
        // The calls run one after another on the same bar and only the end is checked, since most
        // cases are about what a later call does to the result of an earlier one.
        for (const SCall& call : tested.calls)
            control->SetUnitProperty(call.type, call.value, call.text);
        EXPECT_EQ(ShownProperties(control), tested.shown);
        for (const auto& [id, text] : tested.toolTips)
            EXPECT_EQ(ToolTip(control->GetChild(id)), text) << id;
        // Taken after the last call of the case; this also empties the channel for the next case.
        const std::vector<SFeedbackLine> lines = FeedbackLines();
        EXPECT_EQ(lines.size(), tested.errors);
        for (const SFeedbackLine& line : lines) {
            EXPECT_EQ(line.text, ERROR_LINE);
            EXPECT_EQ(line.color, 0xFFFFFFFFu);
        }
    }
}

// The child already shown is not shown again: here the test put it behind
// its siblings, and it stays there.
TEST_F(UIStatusBarTest, TheValueShownAlreadyOnlyChangesTheTooltip) {
    CTestStatusBar* bar = NewBar();
    auto* control = static_cast<IUIStatusBar*>(bar);
    control->SetUnitProperty(0, 1, L"first");
    IUIElement* child = control->GetChild(31);
    // Flag 2 still counts as visible but differs from 1, so a second showing would be seen in the
    // flag.
    child->ShowWindow(2);
    control->SetUnitProperty(0, 1, L"second");
    EXPECT_EQ(child->GetVisibleFlag(), 2);
    EXPECT_EQ(ToolTip(child), L"second");
    // The child still counts as shown, so neither the test's own ShowWindow nor the repeated call
    // has hidden it or brought up another.
    EXPECT_EQ(ShownProperties(control), (std::vector<int>{31}));
}

// Shown buttons are packed 14 points apart from the origin, in bit order;
// a fresh bar's mask is 0, so mask 0 leaves the buttons as the file put them.
TEST_F(UIStatusBarTest, TheMaskShowsItsButtonsPackedFromTheOrigin) {
    // The masks are set in turn on one bar and the buttons checked after the last. `shown` gives
    // the place of each button that must be visible; the others must be hidden, unless
    // `asInTheFile` says that nothing may have changed.
    struct SCase {
        const char* name;
        std::vector<unsigned> masks;
        std::map<int, CVec2> shown;
        bool asInTheFile = false;
        std::vector<int> missing = {};
    };
    // Button 50 stands at x 200 and button 81 at 200 + 14 * 31 = 634. Button 56 moves too, to 284,
    // although the origin was taken from its place in the file.
    std::map<int, CVec2> everyButton;
    for (int i = 0; i < 32; ++i)
        everyButton[FIRST_BUTTON + i] = {ORIGIN.x + 14.0f * static_cast<float>(i), ORIGIN.y};
    // 0xA0 has bits 5 and 7, so buttons 55 and 57 stand side by side at 200 and 214: hidden
    // buttons leave no gap, and neither does one the file lacks. Mask 0 after 5 hides all, unlike
    // 0 on a new bar, which is no change. After 5 and then 6, button 50 is hidden and 51 takes the
    // origin.
    const SCase cases[] = {
        {"0 on a new bar", {0}, {}, true},
        {"bits 0 and 2", {5}, {{50, ORIGIN}, {52, {214, 6}}}},
        {"the first and the last bit", {0x80000001}, {{50, ORIGIN}, {81, {214, 6}}}},
        {"gaps closed up", {0xA0}, {{55, ORIGIN}, {57, {214, 6}}}},
        {"every bit", {0xFFFFFFFF}, everyButton},
        {"then 0", {5, 0}, {}},
        {"then others", {5, 6}, {{51, ORIGIN}, {52, {214, 6}}}},
        {"a missing button takes no room", {7}, {{50, ORIGIN}, {52, {214, 6}}}, false, {51}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestStatusBar* bar = NewBar({.missing = tested.missing});
        auto* control = static_cast<IUIStatusBar*>(bar);
        for (unsigned mask : tested.masks)
            control->SetButtonsMask(mask);
        for (int id = FIRST_BUTTON; id <= LAST_BUTTON; ++id) {
            SCOPED_TRACE(id);
            IUIElement* button = control->GetChild(id);
            // Only the case without button 51 gets here with a null; a button that is not there
            // has neither flag nor place to check.
            if (button == nullptr)
                continue;
            const auto shown = tested.shown.find(id);
            // Has to be asked first: this case has an empty `shown`, so the last branch would
            // otherwise expect each button to be hidden.
            if (tested.asInTheFile) {
                EXPECT_EQ(button->GetVisibleFlag(), FileVisibility(id));
                EXPECT_EQ(Place(button), PointValues(FilePlace(id)));
            } else if (shown != tested.shown.end()) {
                EXPECT_EQ(button->GetVisibleFlag(), 1);
                EXPECT_EQ(Place(button), PointValues(shown->second));
            } else {
                // The place of a hidden button is not checked; only its visibility is part of the
                // rule.
                EXPECT_EQ(button->GetVisibleFlag(), 0);
            }
        }
    }
}

TEST_F(UIStatusBarTest, TheMaskShownAlreadyChangesNothing) {
    CTestStatusBar* bar = NewBar();
    auto* control = static_cast<IUIStatusBar*>(bar);
    control->SetButtonsMask(5);
    // Hiding a button by hand makes the second call visible: had the same mask been applied again,
    // button 50 would show once more. Button 52 shows that the first call did work.
    control->GetChild(50)->ShowWindow(0);
    control->SetButtonsMask(5);
    EXPECT_FALSE(control->GetChild(50)->IsVisible());
    EXPECT_TRUE(control->GetChild(52)->IsVisible());
}

// With a parent the bar is placed in it again, so the buttons' screen
// rectangles follow at once; without one only the buttons' places change.
TEST_F(UIStatusBarTest, TheButtonsTakeTheirPlacesOnTheScreenAtOnce) {
    struct SCase {
        const char* name;
        bool parent;
        CTRect<float> bar;
        float button52Left;
    };
    // The parent starts at (100, 200), so the bar at (10, 20) covers 110 to 510 across and 220 to
    // 280 down. Button 52 is the second one shown, 214 from the bar's left edge, hence 110 + 214 =
    // 324. Without a parent the rectangles stay zero.
    const SCase cases[] = {
        {"in a parent", true, {110, 220, 510, 280}, 324},
        {"without a parent", false, {0, 0, 0, 0}, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        COwnerPtr<CTestContainer> parent = new CTestContainer;
        // The parent's rectangle is set directly, as it is only the frame the bar is placed in and
        // is never laid out itself.
        parent->oScreenRect = {100, 200, 900, 800};
        CTestStatusBar* bar = NewBar();
        if (tested.parent)
            parent->AddChild(bar);
        auto* control = static_cast<IUIStatusBar*>(bar);
        control->SetButtonsMask(5);
        EXPECT_EQ(bar->oScreenRect, tested.bar);
        // The place within the bar is the same in both cases; only the screen rectangle depends on
        // the parent.
        EXPECT_EQ(Place(control->GetChild(52)), (std::vector<float>{214, 6}));
        EXPECT_EQ(ScreenRect(control->GetChild(52)).x1, tested.button52Left);
    }
}

TEST_F(UIStatusBarTest, TheOriginIsWhereTheFilePutsChild56) {
    struct SCase {
        const char* name;
        SStatusBarFile file;
        CVec2 origin;
    };
    // Without a child 56 the origin is (13, 14). In the last case the button 56 is left out so
    // that the only 56 is the one inside the dialog, which shows that the search goes down into
    // containers; its own place (30, 2) is taken.
    const SCase cases[] = {
        {"a button", {}, ORIGIN},
        {"none", {.missing = {56}}, {13, 14}},
        {"inside a dialog",
         {.missing = {56},
          .extra = StatusBarChild(
              CLASS_ID_UI_DIALOG, 90, 1, {},
              "<Children>" + StatusBarChild(CLASS_ID_UI_STATIC, 56, 1, {30, 2}) + "</Children>")},
         {30, 2}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestStatusBar* bar = NewBar(tested.file);
        // The stored origin is checked before any mask is set, so it must come from reading the
        // file. Mask 1 then shows button 50 alone, which has to stand exactly there.
        EXPECT_EQ(PointValues(bar->oButtonsOrigin), PointValues(tested.origin));
        static_cast<IUIStatusBar*>(bar)->SetButtonsMask(1);
        EXPECT_EQ(Place(bar->GetChild(50)), PointValues(tested.origin));
    }
}

TEST_F(UIStatusBarTest, ATextGoesToTheCurrentStateOfTheChild) {
    // Two empty states, so that there is a state other than the current one whose text can be
    // checked.
    const std::string twoStates = R"(<States><item/><item/></States>)";
    // Child 15 is written out by hand because StatusBarChild has no way to give a current state.
    // Child 20 sits inside dialog 19, one level below the bar, and stays in its first state.
    const std::string children =
        R"(<item ClassTypeID=")" + std::to_string(CLASS_ID_UI_STATIC) +
        R"(" ElementID="15" CurrentState="1">)" + twoStates + "</item>" +
        StatusBarChild(
            CLASS_ID_UI_DIALOG, 19, 1, {},
            "<Children>" + StatusBarChild(CLASS_ID_UI_STATIC, 20, 1, {}, twoStates) + "</Children>");
    struct SCase {
        const char* name;
        int id;
        int state;
    };
    for (const SCase& tested : {SCase{"the current state", 15, 1}, SCase{"a grandchild", 20, 0}}) {
        SCOPED_TRACE(tested.name);
        CTestStatusBar* bar = NewBar({.extra = children});
        auto* control = static_cast<IUIStatusBar*>(bar);
        control->SetChildText(tested.id, L"Sergeant");
        IUIElement* child = control->GetChild(tested.id);
        EXPECT_EQ(std::wstring(child->GetStateText(tested.state)), L"Sergeant");
        // Only child 15 is in its second state; for child 20 state 0 is the one that has just
        // received the text.
        if (tested.state == 1) {
            EXPECT_EQ(std::wstring(child->GetStateText(0)), L"") << "the other state keeps its text";
        }
        // No child has the identifier 99, so the call finds no one to give the text to. It has
        // only to return.
        control->SetChildText(99, L"nobody");
    }
}

// Only windows whose first own operation takes one 32-bit value get it;
// any other window, given the bits, would take them for a pointer or a
// number of arguments.
TEST_F(UIStatusBarTest, AValueGoesOnlyToAWindowThatTakesOne) {
    // The identifiers from 90 on lie outside the property children and the buttons, so each names
    // one window only. 96 is inside dialog 97, to show that a value reaches a nested window as a
    // text does.
    const std::string children =
        StatusBarChild(CLASS_ID_UI_NUMBER_INDICATOR, 90) + StatusBarChild(CLASS_ID_UI_SLIDER, 91) +
        StatusBarChild(CLASS_ID_UI_EDIT_BOX, 92) + StatusBarChild(CLASS_ID_UI_DIALOG, 93) +
        StatusBarChild(CLASS_ID_UI_MINI_MAP, 94) + StatusBarChild(CLASS_ID_UI_BUTTON, 95) +
        StatusBarChild(CLASS_ID_UI_DIALOG, 97, 1, {},
                       "<Children>" + StatusBarChild(CLASS_ID_UI_NUMBER_INDICATOR, 96) + "</Children>");
    // GetValue is read from the concrete class, so the cast goes to CUINumberIndicator. The result
    // is used without a check: the helper is meant only for the children 90 and 96.
    const auto indicatorValue = [](IUIElement* child) {
        return dynamic_cast<CUINumberIndicator*>(child)->GetValue();
    };
    struct SCase {
        const char* name;
        int id;
        uint32_t value;
        std::function<void(IUIElement*)> check;
    };
    // The value travels as 32 bits: for the indicator they are those of a float, for the slider
    // and the edit box a plain integer. -2.5 arrives unchanged because the indicator has no
    // thresholds to limit it. The minimum of 7 is seen through the slider's position, which may
    // not lie below it. For the dialog, the mini-map and the button the checks only show that the
    // window is still there and usable after the call.
    const SCase cases[] = {
        {"a number indicator", 90, std::bit_cast<uint32_t>(0.75f),
         [&](IUIElement* child) { EXPECT_EQ(indicatorValue(child), 0.75f); }},
        {"a negative number", 90, std::bit_cast<uint32_t>(-2.5f),
         [&](IUIElement* child) { EXPECT_EQ(indicatorValue(child), -2.5f); }},
        {"a nested number indicator", 96, std::bit_cast<uint32_t>(0.5f),
         [&](IUIElement* child) { EXPECT_EQ(indicatorValue(child), 0.5f); }},
        {"a slider's minimum", 91, 7,
         [](IUIElement* child) { EXPECT_EQ(dynamic_cast<IUISlider*>(child)->GetPosition(), 7); }},
        {"an edit box's cursor", 92, 2,
         [](IUIElement* child) { EXPECT_EQ(dynamic_cast<IUIEditBox*>(child)->GetCursor(), 2); }},
        {"a dialog", 93, 0x12345678,
         [](IUIElement* child) { EXPECT_EQ(dynamic_cast<IUIContainer*>(child)->GetChild(-1), nullptr); }},
        {"a mini-map", 94, 0x12345678,
         [](IUIElement* child) { EXPECT_NE(dynamic_cast<IUIMiniMap*>(child), nullptr); }},
        {"a button", 95, 0x12345678, [](IUIElement* child) { EXPECT_TRUE(child->IsVisible()); }},
        {"nothing", 99, 0x12345678, [](IUIElement* child) { EXPECT_EQ(child, nullptr); }},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestStatusBar* bar = NewBar({.extra = children});
        auto* control = static_cast<IUIStatusBar*>(bar);
        control->SetChildValue(tested.id, tested.value);
        // The child is looked up again and may be null: for 99 that is the expected result.
        tested.check(control->GetChild(tested.id));
    }
}

TEST_F(UIStatusBarTest, ASavedGameHoldsTheContainerTheMaskAndTheOrigin) {
    CTestStatusBar* bar = NewBar();
    // The mask has its highest bit set as well as low ones, so a save that lost or altered the
    // sign bit would be noticed.
    static_cast<IUIStatusBar*>(bar)->SetButtonsMask(0x80000005);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { bar->Serialize(saver); }, pFactory);
    ASSERT_TRUE(InChunkOne(
        saved,
        [&](IStructureSaver* reader) {
            // Only the presence of children in the container's chunk is checked. It must be closed
            // again before the mask and the origin, which lie beside it, can be read.
            ASSERT_TRUE(reader->StartChunk(CUIStatusBar::CHUNK_CONTAINER));
            EXPECT_GT(reader->CountChunks(CMultipleWindow::CHUNK_CHILDREN), 0);
            reader->FinishChunk();
            uint32_t mask = 0;
            EXPECT_EQ(reader->GetChunkLength(CUIStatusBar::CHUNK_BUTTONS_MASK), 4);
            reader->DataChunk(CUIStatusBar::CHUNK_BUTTONS_MASK, &mask, sizeof(mask));
            EXPECT_EQ(mask, 0x80000005u);
            float origin[2] = {};
            // Eight bytes are two floats, x and then y. The array starts at zero, which neither
            // part of the origin is, so values left unread would fail.
            EXPECT_EQ(reader->GetChunkLength(CUIStatusBar::CHUNK_BUTTONS_ORIGIN), 8);
            reader->DataChunk(CUIStatusBar::CHUNK_BUTTONS_ORIGIN, origin, sizeof(origin));
            EXPECT_EQ(origin[0], ORIGIN.x);
            EXPECT_EQ(origin[1], ORIGIN.y);
        },
        pFactory));
}

// Saved again, the bar read back gives the same bytes. It keeps the mask
// without applying it and the origin, but not which property children it
// showed: the first call for a property after reading hides none.
TEST_F(UIStatusBarTest, ASavedBarComesBackWithoutItsShownProperties) {
    IUIStatusBar* bar = CreateCommonObject<IUIStatusBar>(CLASS_ID_UI_STATUS_BAR);
    ASSERT_NE(bar, nullptr);
    vHeld.emplace_back(bar);
    ReadTree(StatusBarFile({}), [&](IDataTree* tree) { bar->SerializeTree(tree); });
    bar->SetButtonsMask(5);
    // Hidden by hand after the mask was set, so the saved flag and the saved mask disagree about
    // button 52. Its state after reading tells which of the two was followed.
    bar->GetChild(52)->ShowWindow(0);
    bar->SetUnitProperty(0, 2, nullptr);

    const Bytes bytes = SavedObject(bar);
    auto* loaded = dynamic_cast<IUIStatusBar*>(LoadedWindow(bytes, vHeld));
    ASSERT_NE(loaded, nullptr);
    // Both objects are saved and compared next, so they have to be two.
    ASSERT_NE(loaded, bar);
    EXPECT_EQ(SavedObject(loaded), bytes);

    EXPECT_TRUE(loaded->GetChild(50)->IsVisible());
    EXPECT_FALSE(loaded->GetChild(52)->IsVisible()) << "the mask is not applied on reading";
    // Mask 5 again changes nothing only if the bar already holds 5. On a bar with mask 0 this call
    // would show button 52.
    loaded->SetButtonsMask(5);
    EXPECT_FALSE(loaded->GetChild(52)->IsVisible()) << "the mask came back";
    // Bit 1 alone puts button 51 at the origin, so its place shows the origin the loaded bar works
    // with.
    loaded->SetButtonsMask(2);
    EXPECT_EQ(Place(loaded->GetChild(51)), PointValues(ORIGIN)) << "the origin came back";

    // Child 32 is visible through its own saved flag. The bar does not know that it had shown it,
    // so the call for value 0 adds 30 and leaves 32 as it is.
    EXPECT_EQ(ShownProperties(loaded), (std::vector<int>{32}));
    loaded->SetUnitProperty(0, 0, nullptr);
    EXPECT_EQ(ShownProperties(loaded), (std::vector<int>{30, 32}));
}

// A damaged save leaves a bar that works: a field of the wrong size keeps
// its value, and a place that is no number only misplaces the buttons.
TEST_F(UIStatusBarTest, ADamagedSaveLeavesABarThatWorks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // `mask` is the mask expected after reading. `originKept` is false only where the save itself
    // replaces the origin.
    struct SCase {
        const char* name;
        Bytes data;
        unsigned mask;
        bool originKept;
    };
    // The mask needs four bytes and the origin eight, so two and four bytes leave the old values,
    // 0 and the file's origin. The NaN origin has the right size and is taken over. -1 has all 32
    // bits set and reads back as 0xFFFFFFFF.
    const SCase cases[] = {
        {"a mask of the wrong size", Chunk(CUIStatusBar::CHUNK_BUTTONS_MASK, {1, 2}), 0, true},
        {"an origin of the wrong size", Chunk(CUIStatusBar::CHUNK_BUTTONS_ORIGIN, FloatBytes({1})), 0, true},
        {"an origin that is no number", Chunk(CUIStatusBar::CHUNK_BUTTONS_ORIGIN, FloatBytes({nan, nan})), 0,
         false},
        {"a mask", Chunk(CUIStatusBar::CHUNK_BUTTONS_MASK, Int32(-1)), 0xFFFFFFFF, true},
        {"a container of loose bytes", Chunk(CUIStatusBar::CHUNK_CONTAINER, {0xFF, 0xFF, 0xFF}), 0, true},
        {"a chunk longer than its data", Bytes{CUIStatusBar::CHUNK_BUTTONS_ORIGIN, 0xFE, 1}, 0, true},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        // The bar is read from the screen file first, so it has its children and a known origin
        // before the damaged data is read over it.
        CTestStatusBar* bar = NewBar();
        EXPECT_TRUE(InChunkOne(
            SavedStream(Chunk(1, tested.data)), [&](IStructureSaver* reader) { bar->Serialize(reader); },
            pFactory));
        EXPECT_EQ(bar->nButtonsMask, tested.mask);
        // A NaN origin is not compared at all: it would be unequal even to itself.
        if (tested.originKept) {
            EXPECT_EQ(PointValues(bar->oButtonsOrigin), PointValues(ORIGIN));
        }
        auto* control = static_cast<IUIStatusBar*>(bar);
        // 0x1234 differs from each mask the cases can leave, so the buttons are really arranged
        // again, with the NaN origin too. The calls after it go through the other operations; that
        // they return is all that is asked.
        control->SetButtonsMask(0x1234);
        control->SetUnitProperty(0, 1, L"a");
        control->SetChildValue(50, 1);
        control->SetChildText(50, L"b");
    }
}

}  // namespace
