// A container's input: which child each pointer and key event reaches, what
// the container answers, and which children it holds afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/ui/window/ContainerTestSupport.h"

namespace {

// Three children in a 100 x 100 container, front first C, A, B; A and B
// overlap, A nearer the front.
constexpr int A = 1;
// IDs start at 1 because 0 means no child throughout the tests. The same number is the prefix of a
// recorded call, so "2.OnKey" is B hearing a key.
constexpr int B = 2;
constexpr int C = 3;
// The points depend on the rectangles set in Build: A covers 10 to 40, B 30 to 60 and C 70 to 90
// on both axes. Thus 15 is in A alone, 35 in both A and B, 55 in B alone. If a rectangle changes,
// these have to change with it.
constexpr CVec2 IN_A = {15, 15};
constexpr CVec2 OVERLAP = {35, 35};
constexpr CVec2 IN_B = {55, 55};
constexpr CVec2 IN_C = {80, 80};
// Inside the 100 x 100 container but on no child: x = 50 is left of C, and y = 90 is below A and
// B.
constexpr CVec2 EMPTY = {50, 90};
constexpr CVec2 OUTSIDE_CONTAINER = {150, 150};
// The point a child is told when the pointer leaves it for another place inside the container.
// When the pointer leaves the container altogether, the child hears the real point instead.
constexpr CVec2 OFF_SCREEN = {-1, -1};

// Each value selects one method of the window in Send.
enum EInput {
    INPUT_MOVE,
    INPUT_DOWN,
    INPUT_UP,
    INPUT_ALT_DOWN,
    INPUT_ALT_UP,
    INPUT_WHEEL,
    INPUT_KEY_DOWN,
    INPUT_KEY_UP
};
// HAS_PARENT: false from a root, true from a nested container.
enum EAnswer { NO, YES, HAS_PARENT };

// The children the container holds by role; 0 for none.
struct SHeld {
    // Used both for the state set before an event and for the state expected after it. As the
    // fields default to 0, a role that a route does not mention is set to none, or expected to be
    // none.
    int hover = 0;
    int pressed = 0;
    int altPressed = 0;
    int focused = 0;
};

// Where a child was last told the pointer is.
struct SHeard {
    // 0 skips the comparison of point and buttons altogether.
    int child = 0;
    CVec2 point = {};
    int buttons = 0;
};

// One event with its starting state and everything expected of it. The table names the fields with
// designated initializers, which must follow the declaration order, so a new field goes where the
// rows can still list it in order. The defaults describe an ordinary event over A that nobody
// takes.
struct SRoute {
    const char* what;
    EInput input;
    CVec2 point = IN_A;
    // The rows use 1 for the first button and 2 for the second. A move with 4 is expected to reach
    // nobody unless the container is modal.
    int buttons = 0;
    // The container's own switch, separate from the modal mark on a child. With the flag alone the
    // first child stands in for the modal one; with the mark alone the event takes its ordinary
    // way.
    bool modalFlag = false;
    int modalChild = 0;
    // A childless route must leave the fields that name children at 0 or empty, because looking up
    // an ID that was not built throws. The front child is not compared then.
    bool childless = false;
    // Children that answer false. They are still expected in the calls, since refusing an event
    // does not mean not hearing it.
    std::vector<int> refusing = {};
    int disabled = 0;
    int hidden = 0;
    // Written straight into the container, not reached by earlier events, so a row can start from
    // a state such as pressed without focused.
    SHeld before = {};
    // The complete list in order, as "id.Method". Leaving it out claims that no child hears
    // anything.
    std::vector<std::string> calls = {};
    EAnswer answer = NO;
    // Leaving this out claims that the container lets go of everything it held before, so a route
    // whose state should survive must repeat it here.
    SHeld after = {};
    // C is added last and so starts at the front. Only a route that brings another child forward
    // has to set this.
    int front = C;
    SHeard heard = {};
};

// Turns a route's event into the call on the window and returns the window's answer. The two key
// events use neither point nor buttons, and the wheel always turns by 1.
bool Send(IUIElement* window, EInput input, const CVec2& point, int buttons) {
    switch (input) {
        case INPUT_MOVE:
            return window->OnMouseMove(&point, buttons);
        case INPUT_DOWN:
            return window->OnButtonDown(&point, buttons);
        case INPUT_UP:
            return window->OnButtonUp(&point, buttons);
        case INPUT_ALT_DOWN:
            return window->OnRightButtonDown(&point, buttons);
        case INPUT_ALT_UP:
            return window->OnRightButtonUp(&point, buttons);
        case INPUT_WHEEL:
            return window->OnMouseWheel(&point, buttons, 1);
        case INPUT_KEY_DOWN:
            return window->OnKey('a', 'A', true, 0);
        // Takes INPUT_KEY_UP, and as the default it also leaves no path without a return value.
        default:
            return window->OnKey('a', 'A', false, 0);
    }
}

// Maps null to 0, so that held children can be compared with the IDs in SHeld and a mismatch
// prints a number instead of a pointer.
int IdOf(IUIElement* element) { return element != nullptr ? element->GetElementID() : 0; }

// For a route, Prepare builds a fresh container and puts it in the starting state, Send delivers
// the event, and Check compares the answer, the calls and the state left behind. The other tests
// call Build alone and set what they need themselves.
class CMultipleWindowInputTest : public CWindowFixture {
protected:
    // Made once for the fixture and shared by every nested container that Build creates.
    CMultipleWindowInputTest() { pParent = new CRecordingUIContainer; }

    // A container anew with the three children, or none; nested ones have a parent.
    void Build(bool childless, bool nested) {
        // Without this a childless build would leave the children of the previous one in the map,
        // where Child would still find them.
        mChildren.clear();
        pContainer = new CTestContainer;
        pContainer->oScreenRect = {0, 0, 100, 100};
        if (nested)
            pContainer->SetParent(pParent.Get());
        // The order matters: a child added later lies nearer the front, so adding B, A, C gives
        // the list C, A, B. That puts A above B at their overlap and makes C the first child.
        if (!childless) {
            AddRecordingChild(B, {30, 30, 60, 60}, pContainer.Get());
            AddRecordingChild(A, {10, 10, 40, 40}, pContainer.Get());
            AddRecordingChild(C, {70, 70, 90, 90}, pContainer.Get());
        }
        // Forgets what was recorded while building, so that a test which calls only Build starts
        // with an empty list.
        ChildCalls().clear();
    }
    // Creates the child in its map slot, through a reference, and then hands it to the container.
    // An ID used twice within one build would replace the map's earlier child while the container
    // went on listing both.
    void AddRecordingChild(int id, const CTRect<float>& rect, IUIContainer* into) {
        CRefPtr<CRecordingChild>& child = mChildren[id];
        child = new CRecordingChild;
        child->SetID(id);
        child->Place(rect);
        into->AddChild(child.Get());
    }
    // Null for 0, which lets a route clear a role. An ID that was not built throws from at()
    // instead of passing for none.
    IUIElement* Child(int id) { return id != 0 ? mChildren.at(id).Get() : nullptr; }

    // Build comes first because all later steps look the children up by ID. The roles are set
    // last, after the children have been disabled or hidden, so those calls cannot disturb them.
    void Prepare(const SRoute& route, bool nested) {
        Build(route.childless, nested);
        CExposedContainer& container = *pContainer;
        container.bModalFlag = route.modalFlag;
        for (int refusing : route.refusing)
            mChildren.at(refusing)->bAnswer = false;
        if (route.modalChild != 0)
            mChildren.at(route.modalChild)->bModal = true;
        if (route.disabled != 0)
            mChildren.at(route.disabled)->SetActiveFlag(false);
        if (route.hidden != 0)
            mChildren.at(route.hidden)->ShowWindow(0);
        container.pHoverChild = Child(route.before.hover);
        container.pPressedChild = Child(route.before.pressed);
        container.pAltPressedChild = Child(route.before.altPressed);
        container.pFocusedChild = Child(route.before.focused);
        // Clears the list a second time: the steps above call methods on the children, and Check
        // compares the whole list, so it may hold only what the event itself causes.
        ChildCalls().clear();
    }

    // Compares everything even after a mismatch, since EXPECT does not stop the test; one failing
    // route shows its wrong answer, calls and roles together.
    void Check(const SRoute& route, bool nested, bool result) {
        // HAS_PARENT is the only answer that depends on nesting: it expects false in the root run
        // and true in the nested one. NO and YES expect the same in both.
        const bool expected = route.answer == YES || (route.answer == HAS_PARENT && nested);
        EXPECT_EQ(result, expected);
        // An exact comparison: an extra call, a missing one or a changed order fails, which is how
        // the rows fix that the old child loses the focus before the new one gains it.
        EXPECT_EQ(ChildCalls(), route.calls);
        CExposedContainer& container = *pContainer;
        EXPECT_EQ(IdOf(container.pHoverChild), route.after.hover) << "hover";
        EXPECT_EQ(IdOf(container.pPressedChild), route.after.pressed) << "pressed";
        EXPECT_EQ(IdOf(container.pAltPressedChild), route.after.altPressed) << "alternate-pressed";
        EXPECT_EQ(IdOf(container.pFocusedChild), route.after.focused) << "focused";
        if (!route.childless) {
            EXPECT_EQ(IdOf(container.GetChildByIndex(0)), route.front) << "front";
        }
        // Only the last point a child heard is kept, so this suits a child that hears one move in
        // the route. When the hover passes from A to B, the row checks A, which should have heard
        // (-1, -1).
        if (route.heard.child != 0) {
            const CRecordingChild& heard = *mChildren.at(route.heard.child);
            EXPECT_EQ(heard.oLastPoint.x, route.heard.point.x);
            EXPECT_EQ(heard.oLastPoint.y, route.heard.point.y);
            EXPECT_EQ(heard.nLastButtons, route.heard.buttons);
        }
    }

    CRefPtr<CRecordingUIContainer> pParent;
    COwnerPtr<CTestContainer> pContainer;
    // Keeps the children within reach by ID, so that tests can change their answers and flags
    // without going through the container.
    std::map<int, CRefPtr<CRecordingChild>> mChildren;
};

// Each row runs twice, in a root and in a nested container. Take the first press: B is pressed and
// focused, and button 1 goes down at (15, 15), which is in A alone. The calls must be
// 2.SetFocus(false), 1.SetFocus(true), 1.OnButtonDown. A refuses, so the answer is false, yet A
// still ends up pressed, focused and at the front: refusing changes the answer, not the state.
const SRoute ROUTES[] = {
    // The pointer without buttons.
    {.what = "the child under the point becomes the hover child and answers",
     .input = INPUT_MOVE,
     .refusing = {A},
     .calls = {"1.OnMouseMove"},
     .after = {.hover = A}},
    {.what = "a new hover child: the old one hears (-1, -1) first",
     .input = INPUT_MOVE,
     .point = IN_B,
     .before = {.hover = A},
     .calls = {"1.OnMouseMove", "2.OnMouseMove"},
     .answer = YES,
     .after = {.hover = B},
     .heard = {A, OFF_SCREEN, 0}},
    {.what = "the same hover child hears only the point",
     .input = INPUT_MOVE,
     .before = {.hover = A},
     .calls = {"1.OnMouseMove"},
     .answer = YES,
     .after = {.hover = A},
     .heard = {A, IN_A, 0}},
    {.what = "no child under the point",
     .input = INPUT_MOVE,
     .point = EMPTY,
     .before = {.hover = A},
     .calls = {"1.OnMouseMove"},
     .answer = HAS_PARENT,
     .heard = {A, OFF_SCREEN, 0}},
    {.what = "leaving the container lets the hover child go",
     .input = INPUT_MOVE,
     .point = OUTSIDE_CONTAINER,
     .refusing = {A},
     .before = {.hover = A},
     .calls = {"1.OnMouseMove"},
     .answer = YES,
     .heard = {A, OUTSIDE_CONTAINER, 0}},
    {.what = "outside without a hover child", .input = INPUT_MOVE, .point = OUTSIDE_CONTAINER},
    {.what = "a modal child without the modal flag is not special",
     .input = INPUT_MOVE,
     .modalChild = B,
     .calls = {"1.OnMouseMove"},
     .answer = YES,
     .after = {.hover = A}},
    // The pointer with a button held.
    {.what = "a held button reaches the pressed child wherever the pointer is inside",
     .input = INPUT_MOVE,
     .point = IN_B,
     .buttons = 1,
     .before = {.pressed = A},
     .calls = {"1.OnMouseMove"},
     .answer = YES,
     .after = {.pressed = A},
     .heard = {A, IN_B, 1}},
    {.what = "a pressed child that refuses the held move",
     .input = INPUT_MOVE,
     .buttons = 2,
     .refusing = {A},
     .before = {.pressed = A},
     .calls = {"1.OnMouseMove"},
     .answer = HAS_PARENT,
     .after = {.pressed = A}},
    {.what = "a held button inside with nothing pressed",
     .input = INPUT_MOVE,
     .buttons = 1,
     .answer = HAS_PARENT},
    {.what = "a held button outside still reaches the pressed child",
     .input = INPUT_MOVE,
     .point = OUTSIDE_CONTAINER,
     .buttons = 1,
     .refusing = {A},
     .before = {.pressed = A},
     .calls = {"1.OnMouseMove"},
     .answer = YES,
     .after = {.pressed = A},
     .heard = {A, OUTSIDE_CONTAINER, 1}},
    {.what = "a held button outside with nothing pressed",
     .input = INPUT_MOVE,
     .point = OUTSIDE_CONTAINER,
     .buttons = 1},
    {.what = "other buttons are not routed",
     .input = INPUT_MOVE,
     .buttons = 4,
     .before = {.hover = A, .pressed = A},
     .after = {.hover = A, .pressed = A}},
    {.what = "modal: the modal child answers the move",
     .input = INPUT_MOVE,
     .modalFlag = true,
     .modalChild = B,
     .refusing = {B},
     .calls = {"2.OnMouseMove"}},
    {.what = "modal without a modal child: the first child answers",
     .input = INPUT_MOVE,
     .point = OUTSIDE_CONTAINER,
     .buttons = 4,
     .modalFlag = true,
     .calls = {"3.OnMouseMove"},
     .answer = YES},
    {.what = "modal without children",
     .input = INPUT_MOVE,
     .modalFlag = true,
     .childless = true,
     .answer = HAS_PARENT},
    // The first button.
    {.what = "a press moves the pressed child and the focus",
     .input = INPUT_DOWN,
     .buttons = 1,
     .refusing = {A},
     .before = {.pressed = B, .focused = B},
     .calls = {"2.SetFocus(false)", "1.SetFocus(true)", "1.OnButtonDown"},
     .after = {.pressed = A, .focused = A},
     .front = A},
    {.what = "of two overlapping children the front one takes the click and comes to the very front",
     .input = INPUT_DOWN,
     .point = OVERLAP,
     .buttons = 1,
     .calls = {"1.SetFocus(true)", "1.OnButtonDown"},
     .answer = YES,
     .after = {.pressed = A, .focused = A},
     .front = A},
    {.what = "pressing the focused child again focuses it anew",
     .input = INPUT_DOWN,
     .buttons = 1,
     .before = {.focused = A},
     .calls = {"1.SetFocus(false)", "1.SetFocus(true)", "1.OnButtonDown"},
     .answer = YES,
     .after = {.pressed = A, .focused = A},
     .front = A},
    {.what = "a hidden child is passed over",
     .input = INPUT_DOWN,
     .point = OVERLAP,
     .buttons = 1,
     .hidden = A,
     .calls = {"2.SetFocus(true)", "2.OnButtonDown"},
     .answer = YES,
     .after = {.pressed = B, .focused = B},
     .front = B},
    {.what = "a disabled child consumes the press without effect",
     .input = INPUT_DOWN,
     .buttons = 1,
     .disabled = A,
     .before = {.pressed = B, .focused = B},
     .answer = YES,
     .after = {.focused = B}},
    {.what = "a press on no child drops the focus",
     .input = INPUT_DOWN,
     .point = EMPTY,
     .buttons = 1,
     .before = {.pressed = A, .focused = A},
     .calls = {"1.SetFocus(false)"},
     .answer = HAS_PARENT},
    {.what = "a press outside drops the focus",
     .input = INPUT_DOWN,
     .point = OUTSIDE_CONTAINER,
     .buttons = 1,
     .before = {.focused = A},
     .calls = {"1.SetFocus(false)"}},
    {.what = "modal: the modal child answers the press",
     .input = INPUT_DOWN,
     .buttons = 1,
     .modalFlag = true,
     .modalChild = B,
     .refusing = {B},
     .before = {.focused = A},
     .calls = {"2.OnButtonDown"},
     .after = {.focused = A}},
    {.what = "modal without a modal child: the first child's press counts",
     .input = INPUT_DOWN,
     .buttons = 1,
     .modalFlag = true,
     .refusing = {C},
     .calls = {"3.OnButtonDown"},
     .answer = YES},
    {.what = "modal without children: the ordinary press",
     .input = INPUT_DOWN,
     .point = EMPTY,
     .buttons = 1,
     .modalFlag = true,
     .childless = true,
     .answer = HAS_PARENT},
    {.what = "the release goes to the pressed child and counts",
     .input = INPUT_UP,
     .point = IN_B,
     .buttons = 1,
     .refusing = {A},
     .before = {.pressed = A, .focused = A},
     .calls = {"1.OnButtonUp"},
     .answer = YES,
     .after = {.focused = A}},
    {.what = "a release with nothing pressed",
     .input = INPUT_UP,
     .buttons = 1,
     .before = {.altPressed = A},
     .after = {.altPressed = A}},
    {.what = "modal: the modal child answers the release",
     .input = INPUT_UP,
     .buttons = 1,
     .modalFlag = true,
     .modalChild = B,
     .refusing = {B},
     .before = {.pressed = A},
     .calls = {"2.OnButtonUp"},
     .after = {.pressed = A}},
    {.what = "modal without a modal child: the first child answers the release",
     .input = INPUT_UP,
     .buttons = 1,
     .modalFlag = true,
     .refusing = {C},
     .calls = {"3.OnButtonUp"}},
    // The second button.
    {.what = "a second-button press keeps the focus of the same child",
     .input = INPUT_ALT_DOWN,
     .buttons = 2,
     .refusing = {A},
     .before = {.focused = A},
     .calls = {"1.SetFocus(true)", "1.OnRightButtonDown"},
     .after = {.altPressed = A, .focused = A},
     .front = A},
    {.what = "a second-button press moves the focus and leaves the first button's child",
     .input = INPUT_ALT_DOWN,
     .buttons = 2,
     .before = {.pressed = B, .focused = B},
     .calls = {"2.SetFocus(false)", "1.SetFocus(true)", "1.OnRightButtonDown"},
     .answer = YES,
     .after = {.pressed = B, .altPressed = A, .focused = A},
     .front = A},
    {.what = "a disabled child consumes the second button without effect",
     .input = INPUT_ALT_DOWN,
     .buttons = 2,
     .disabled = A,
     .before = {.altPressed = B, .focused = B},
     .answer = YES,
     .after = {.focused = B}},
    {.what = "a second-button press on no child drops the focus",
     .input = INPUT_ALT_DOWN,
     .point = EMPTY,
     .buttons = 2,
     .before = {.focused = A},
     .calls = {"1.SetFocus(false)"},
     .answer = HAS_PARENT},
    {.what = "modal: the modal child answers the second button",
     .input = INPUT_ALT_DOWN,
     .buttons = 2,
     .modalFlag = true,
     .modalChild = B,
     .calls = {"2.OnRightButtonDown"},
     .answer = YES},
    {.what = "modal without a modal child: the first child answers the second button",
     .input = INPUT_ALT_DOWN,
     .buttons = 2,
     .modalFlag = true,
     .refusing = {C},
     .calls = {"3.OnRightButtonDown"}},
    {.what = "the second-button release goes to its own pressed child",
     .input = INPUT_ALT_UP,
     .buttons = 2,
     .refusing = {A},
     .before = {.pressed = B, .altPressed = A},
     .calls = {"1.OnRightButtonUp"},
     .answer = YES,
     .after = {.pressed = B}},
    {.what = "a second-button release with nothing pressed by it",
     .input = INPUT_ALT_UP,
     .buttons = 2,
     .before = {.pressed = A},
     .after = {.pressed = A}},
    {.what = "modal: the modal child answers the second-button release",
     .input = INPUT_ALT_UP,
     .buttons = 2,
     .modalFlag = true,
     .modalChild = B,
     .calls = {"2.OnRightButtonUp"},
     .answer = YES},
    {.what = "modal without children: the ordinary second-button release",
     .input = INPUT_ALT_UP,
     .buttons = 2,
     .modalFlag = true,
     .childless = true},
    // The wheel.
    {.what = "the wheel goes to the hover child",
     .input = INPUT_WHEEL,
     .point = IN_B,
     .before = {.hover = A},
     .calls = {"1.OnMouseWheel"},
     .answer = YES,
     .after = {.hover = A}},
    {.what = "a hover child that refuses the wheel",
     .input = INPUT_WHEEL,
     .refusing = {A},
     .before = {.hover = A},
     .calls = {"1.OnMouseWheel"},
     .after = {.hover = A}},
    {.what = "the wheel without a hover child", .input = INPUT_WHEEL},
    {.what = "modal: after a refusing hover child, the modal child",
     .input = INPUT_WHEEL,
     .modalFlag = true,
     .modalChild = B,
     .refusing = {A},
     .before = {.hover = A},
     .calls = {"1.OnMouseWheel", "2.OnMouseWheel"},
     .answer = YES,
     .after = {.hover = A}},
    {.what = "modal without a modal child: the first child answers the wheel",
     .input = INPUT_WHEEL,
     .modalFlag = true,
     .refusing = {C},
     .calls = {"3.OnMouseWheel"}},
    {.what = "modal without children: the wheel",
     .input = INPUT_WHEEL,
     .modalFlag = true,
     .childless = true,
     .answer = HAS_PARENT},
    // Keys.
    {.what = "a key goes to the focused child first",
     .input = INPUT_KEY_DOWN,
     .before = {.focused = A},
     .calls = {"1.OnKey"},
     .answer = YES,
     .after = {.focused = A}},
    {.what = "then to the children in list order until one takes it",
     .input = INPUT_KEY_DOWN,
     .refusing = {B, C},
     .before = {.focused = B},
     .calls = {"2.OnKey", "3.OnKey", "1.OnKey"},
     .answer = YES,
     .after = {.focused = B}},
    {.what = "a key that nobody takes",
     .input = INPUT_KEY_DOWN,
     .refusing = {A, B, C},
     .calls = {"3.OnKey", "1.OnKey", "2.OnKey"}},
    {.what = "the focused child that refused a key is not asked again",
     .input = INPUT_KEY_DOWN,
     .refusing = {A, B, C},
     .before = {.focused = B},
     .calls = {"2.OnKey", "3.OnKey", "1.OnKey"},
     .after = {.focused = B}},
    {.what = "a key going up is dropped",
     .input = INPUT_KEY_UP,
     .before = {.focused = A},
     .after = {.focused = A}},
    {.what = "modal: the front child takes every key, up or down",
     .input = INPUT_KEY_UP,
     .modalFlag = true,
     .modalChild = B,
     .before = {.focused = A},
     .calls = {"3.OnKey"},
     .answer = YES,
     .after = {.focused = A}},
    {.what = "modal without children: the ordinary key",
     .input = INPUT_KEY_DOWN,
     .modalFlag = true,
     .childless = true},
};

TEST_F(CMultipleWindowInputTest, EventsReachTheRightChild) {
    for (const SRoute& route : ROUTES) {
        for (bool nested : {false, true}) {
            SCOPED_TRACE(testing::Message() << route.what << (nested ? " (nested)" : " (root)"));
            // Builds anew for every run, because an event may change the roles and the order of
            // the children, and the next run must not inherit that.
            Prepare(route, nested);
            Check(route, nested, Send(pContainer.Get(), route.input, route.point, route.buttons));
        }
    }
}

TEST_F(CMultipleWindowInputTest, PickingFindsTheElementAtTheDepthAsked) {
    // The root holds C and a nested container N over A's corner, which holds A.
    constexpr int N = 9;
    // A childless root; the children are added by hand below, since A has to go into the nested
    // container instead of the root.
    Build(true, false);
    COwnerPtr<CTestContainer> nested = new CTestContainer;
    // Starts at the same corner as the root, so A's rectangle and the test points mean the same
    // place in both containers.
    nested->oScreenRect = {0, 0, 50, 50};
    nested->nElementID = N;
    pContainer->AddChild(nested.Get());
    AddRecordingChild(A, {10, 10, 40, 40}, nested.Get());
    AddRecordingChild(C, {70, 70, 90, 90}, pContainer.Get());
    struct SCase {
        bool fromNested;
        CVec2 point;
        int depth;
        int picked;
    };
    // From the root, (15, 15) gives A at depth 2 but stops at N at depths 1 and 0. At (45, 45),
    // inside N but beside A, even depth 2 gives N. Asked directly, N gives itself at depth 0 and A
    // at depth 1, one level less than from the root. A point outside the container asked gives 0.
    for (const SCase& tested :
         {SCase{false, IN_A, 2, A}, SCase{false, IN_A, 1, N}, SCase{false, IN_A, 0, N},
          SCase{false, {45, 45}, 2, N}, SCase{false, IN_C, 1, C}, SCase{false, {95, 5}, 1, 0},
          SCase{false, OUTSIDE_CONTAINER, 1, 0}, SCase{true, IN_A, 0, N}, SCase{true, IN_A, 1, A},
          SCase{true, {45, 45}, 1, N}, SCase{true, IN_C, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << (tested.fromNested ? "nested" : "root") << " at " << tested.point.x
                                        << ", " << tested.point.y << ", depth " << tested.depth);
        IUIElement* window = tested.fromNested ? static_cast<IUIElement*>(nested.Get()) : pContainer.Get();
        EXPECT_EQ(IdOf(window->Pick(&tested.point, tested.depth)), tested.picked);
    }
    // Only N is hidden, not A, yet A can no longer be picked either: neither N itself nor the root
    // looks inside a hidden container.
    nested->ShowWindow(0);
    EXPECT_EQ(nested->Pick(&IN_A, 1), nullptr) << "a hidden nested container";
    EXPECT_EQ(pContainer->Pick(&IN_A, 2), nullptr);
}

TEST_F(CMultipleWindowInputTest, TooltipsComeFromTheFirstVisibleChildUnderThePoint) {
    Build(false, false);
    // The window and the element are the same object, passed once for each of the two types whose
    // methods are called.
    const auto giveTip = [](CSimpleWindow& window, IUIElement* element, const wchar_t* tip) {
        window.ApplyFontAndTexts();
        element->SetStateToolTip(0, tip);
    };
    // C is left without a tip on purpose, for the check at its point below.
    giveTip(*pContainer, pContainer.Get(), L"frame");
    giveTip(*mChildren.at(A), Child(A), L"a");
    giveTip(*mChildren.at(B), Child(B), L"b");
    // The rectangle is only there because the call takes one; its contents are not checked. A null
    // text becomes "(none)", which keeps it apart from the three real tips.
    const auto tipAt = [&](CVec2 point) -> std::wstring {
        CTRect<float> rect = {};
        IText* tip = pContainer->GetToolTip(&point, &rect);
        return tip != nullptr ? tip->GetText() : L"(none)";
    };
    // Both A and B lie under this point and both have a tip, so the result shows that the order of
    // the children decides.
    EXPECT_EQ(tipAt(OVERLAP), L"a");
    EXPECT_EQ(tipAt(IN_C), L"(none)") << "a child without a tip still answers";
    // The container's own tip appears only where no child lies. Over C it does not step in,
    // although C has none to give.
    EXPECT_EQ(tipAt(EMPTY), L"frame");
    // With A hidden, the same point as before now falls through to B.
    mChildren.at(A)->ShowWindow(0);
    EXPECT_EQ(tipAt(OVERLAP), L"b");
    // B is still visible and still has its tip, so the missing text here is due to the container's
    // state alone.
    pContainer->ShowWindow(16);
    EXPECT_EQ(tipAt(IN_B), L"(none)") << "a container out of sight";
}

// A hover child's answer is final, whatever the point: at (15, 15), inside the container, a
// refusing A makes the result false, and at (150, 150), outside it, a willing A makes it true.
// Only without a hover child do the container's own rectangle and active flag decide, and then no
// child is asked.
TEST_F(CMultipleWindowInputTest, HitTestsAskTheHoverChildFirst) {
    struct SCase {
        const char* what;
        int hover;
        bool hoverAnswer;
        bool enabled;
        CVec2 point;
        bool hit;
        std::vector<std::string> calls;
    };
    for (const SCase& tested :
         {SCase{"a refusing hover child", A, false, true, IN_A, false, {"1.OnMouseOver"}},
          SCase{
              "a hover child away from the point", A, true, true, OUTSIDE_CONTAINER, true, {"1.OnMouseOver"}},
          SCase{"the container itself", 0, true, true, EMPTY, true, {}},
          SCase{"outside the container", 0, true, true, OUTSIDE_CONTAINER, false, {}},
          SCase{"a disabled container", 0, true, false, EMPTY, false, {}}}) {
        SCOPED_TRACE(tested.what);
        Build(false, false);
        // Set on A in every case, but it matters only where A is the hover child.
        mChildren.at(A)->bAnswer = tested.hoverAnswer;
        pContainer->pHoverChild = Child(tested.hover);
        pContainer->bActiveFlag = tested.enabled;
        EXPECT_EQ(pContainer->OnMouseOver(&tested.point), tested.hit);
        // An empty list is a claim too: the container answered by itself.
        EXPECT_EQ(ChildCalls(), tested.calls);
    }
}

}  // namespace
