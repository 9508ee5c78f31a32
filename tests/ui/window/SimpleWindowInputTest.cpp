// A window under the pointer: hit tests, looks, sounds, messages and states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/bridges/UIBridge.h"

namespace {

// Drives a window with pointer events and direct calls, and checks hit tests, looks, sounds, state
// changes and what its parent is told. The bridge joins the element interface with the exposed
// window, so tests can send events through IUIElement and still read the window's fields. Sounds
// are recorded by the fake scene, messages and reordering by the recording parent. A press inside
// gives the pushed look, and a release inside on that look moves on to the next state, playing the
// click sound of the state left and notifying the parent.
class CExposedBridge : public CTUIBridge<IUIElement, CExposedWindow> {};

class CSimpleWindowInputTest : public CWindowFixture {
protected:
    CSimpleWindowInputTest() {
        pParent = new CRecordingUIContainer;
        pWindow = new CExposedBridge;
        CExposedWindow& window = *pWindow;
        window.SetParent(pParent.Get());
        window.oScreenRect = {0, 0, 8, 8};
        window.nElementID = 5;
        window.sHighSound = "high";
        // Two states make a click visible as a change of state. State 1 gets no click sound, so
        // leaving it adds nothing to the sounds expected below.
        window.vStates.resize(2);
        window.vStates[0].PushSound = "push0";
        window.vStates[0].ClickSound = "click0";
        window.vStates[1].PushSound = "push1";
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const CRecordingScene::SSound& sound : oManagers.pScene->vSounds)
            names.push_back(sound.name);
        return names;
    }
    // Reduces each message to code, first and second parameter, so that whole sequences compare as
    // plain lists.
    std::vector<std::vector<int>> Messages() const {
        std::vector<std::vector<int>> messages;
        for (const SUIMessage& message : pParent->vMessages)
            messages.push_back({message.code, message.param1, message.param2});
        return messages;
    }
    // A 4 x 4 texture mapped whole over the window, with `mask` on it.
    void GiveMask(std::vector<uint8_t> bytes, int width, int height) {
        CUIWindowSubState& look = pWindow->vStates[0].subStates[UI_APPEARANCE_NORMAL];
        look.texture = AddTexture("ui\\small", "small", 4, 4);
        // The coordinates are shifted by half a texel at both ends, so they span exactly four
        // texels over the eight points of the window.
        look.subRects = {{0, 0, 8, 8, 0.5f / 4, 0.5f / 4, 4.5f / 4, 4.5f / 4}};
        CRefPtr<CFakeMask> mask = new CFakeMask;
        mask->vBytes = std::move(bytes);
        mask->nWidth = width;
        mask->nHeight = height;
        look.mask = mask.Get();
    }

    CRefPtr<CRecordingUIContainer> pParent;
    CRefPtr<CExposedBridge> pWindow;
};

TEST_F(CSimpleWindowInputTest, TheRectangleHoldsItsEdges) {
    for (CVec2 point : {CVec2{0, 0}, CVec2{8, 8}, CVec2{8, 0}, CVec2{4, 4}})
        EXPECT_TRUE(pWindow->IsInside(&point)) << point.x << ", " << point.y;
    for (CVec2 point : {CVec2{-0.01f, 4}, CVec2{4, 8.01f}, CVec2{9, 9}})
        EXPECT_FALSE(pWindow->IsInside(&point)) << point.x << ", " << point.y;
}

TEST_F(CSimpleWindowInputTest, MasksShapeTheHitTest) {
    // The diagonal of a 4 x 4 mask; two texels of the window to a mask byte.
    GiveMask({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 4, 4);
    struct SCase {
        CVec2 point;
        bool inside;
    };
    // The point (2.5, 0.5) falls on column 1 of row 0, which is 0 in the mask, and (3, 3) on
    // column 1 of row 1, which is 1. The far edge at 8 counts as the last texel: (8, 8) hits the
    // final 1, while (8, 0) and (0, 8) hit zeros.
    for (const SCase& tested :
         {SCase{{0, 0}, true}, SCase{{2.5f, 0.5f}, false}, SCase{{3, 3}, true}, SCase{{7.9f, 7.9f}, true},
          SCase{{8, 8}, true}, SCase{{8, 0}, false}, SCase{{0, 8}, false}, SCase{{9, 9}, false}}) {
        EXPECT_EQ(pWindow->IsInside(&tested.point), tested.inside)
            << tested.point.x << ", " << tested.point.y;
    }
    // A mask smaller than its texture: a texel beyond it is outside.
    GiveMask({1, 1, 1, 1}, 2, 2);
    const CVec2 inMask = {2, 2};
    // x = 6 is texel column 3, beyond the two columns of the mask, although it is inside the
    // window and its texture.
    const CVec2 beyondColumns = {6, 0};
    const CVec2 lastRow = {0, 8};
    EXPECT_TRUE(pWindow->IsInside(&inMask));
    EXPECT_FALSE(pWindow->IsInside(&beyondColumns));
    EXPECT_FALSE(pWindow->IsInside(&lastRow));
    // A mask emptied while the window holds it shapes nothing.
    GiveMask({}, 0, 0);
    EXPECT_TRUE(pWindow->IsInside(&lastRow));
    // Another appearance without a mask takes the rectangle.
    pWindow->nAppearance = UI_APPEARANCE_PUSHED;
    EXPECT_TRUE(pWindow->IsInside(&lastRow));
}

enum EStep { STEP_MOVE, STEP_DOWN, STEP_UP };

struct SStep {
    EStep kind;
    float x;
    int buttons;
    bool result;
    int appearance;
};

// The height is fixed at 4, inside the window, so a step's x alone decides whether the point is
// inside.
bool RunStep(IUIElement* window, const SStep& step) {
    const CVec2 point = {step.x, 4};
    switch (step.kind) {
        case STEP_MOVE:
            return window->OnMouseMove(&point, step.buttons);
        case STEP_DOWN:
            return window->OnButtonDown(&point, step.buttons);
        default:
            return window->OnButtonUp(&point, step.buttons);
    }
}

// One run of events. Result and look are checked after each step; sounds, messages and the final
// state are checked once at the end, in order.
struct SSequence {
    const char* what;
    bool enabled;
    std::vector<SStep> steps;
    std::vector<std::string> sounds;
    std::vector<std::vector<int>> messages;
    int state;
};

constexpr float IN = 4;
constexpr float OUT = 20;
constexpr int PUSHED = 0x20010002;
constexpr int CHANGED = 0x20010000;

TEST_F(CSimpleWindowInputTest, TheMouseMovesLooksSoundsMessagesAndStates) {
    // In the first run the second of two presses in a row sends its message again but plays no
    // sound, because the look is already pushed. In the second run, dragging back in restores the
    // pushed look without sound or message, and letting go outside leaves the state alone. The
    // third shows that a release without a press inside changes nothing. A disabled window keeps
    // look 3 and still takes moves and presses inside, but not the release.
    const SSequence sequences[] = {
        {"hover, click, click again",
         true,
         {{STEP_MOVE, IN, 0, true, 1},
          {STEP_MOVE, IN, 0, true, 1},
          {STEP_DOWN, IN, 1, true, 2},
          {STEP_MOVE, IN, 1, true, 2},
          {STEP_UP, IN, 1, true, 1},
          {STEP_DOWN, IN, 1, true, 2},
          {STEP_DOWN, IN, 1, true, 2},
          {STEP_UP, IN, 1, true, 1},
          {STEP_MOVE, OUT, 0, false, 0}},
         {"high", "push0", "click0", "push1"},
         {{PUSHED, 5, 0}, {CHANGED, 5, 1}, {PUSHED, 5, 1}, {PUSHED, 5, 1}, {CHANGED, 5, 0}},
         0},
        {"pressed, then let go outside",
         true,
         {{STEP_DOWN, IN, 1, true, 2},
          {STEP_MOVE, OUT, 1, true, 0},
          {STEP_MOVE, IN, 2, true, 2},
          {STEP_MOVE, OUT, 4, false, 2},
          {STEP_UP, OUT, 0, false, 0},
          {STEP_UP, IN, 0, true, 0}},
         {"push0"},
         {{PUSHED, 5, 0}},
         0},
        {"down outside", true, {{STEP_DOWN, OUT, 1, false, 0}, {STEP_UP, IN, 1, true, 0}}, {}, {}, 0},
        {"disabled",
         false,
         {{STEP_MOVE, IN, 0, true, 3},
          {STEP_DOWN, IN, 1, true, 3},
          {STEP_UP, IN, 1, false, 3},
          {STEP_MOVE, OUT, 0, false, 3}},
         {},
         {},
         0},
    };
    for (const SSequence& tested : sequences) {
        SCOPED_TRACE(tested.what);
        oManagers.pScene->vSounds.clear();
        pParent->vMessages.clear();
        // State and recordings are reset here, but the look is not set directly. The enabled runs
        // each end with look 0, which is where the next one starts.
        pWindow->nCurrentState = 0;
        pWindow->SetActive(tested.enabled);
        for (size_t i = 0; i < tested.steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(RunStep(pWindow.Get(), tested.steps[i]), tested.steps[i].result);
            EXPECT_EQ(pWindow->nAppearance, tested.steps[i].appearance);
        }
        EXPECT_EQ(Sounds(), tested.sounds);
        EXPECT_EQ(Messages(), tested.messages);
        EXPECT_EQ(pWindow->nCurrentState, tested.state);
    }
}

TEST_F(CSimpleWindowInputTest, SoundsGoToTheSceneWithTheirArgumentsEvenEmpty) {
    // An empty highlight sound is still passed to the scene, unlike the absent click sound of
    // state 1 in the sequences.
    pWindow->sHighSound.clear();
    const CVec2 point = {IN, IN};
    pWindow->OnMouseMove(&point, 0);
    ASSERT_EQ(oManagers.pScene->vSounds.size(), 1u);
    const CRecordingScene::SSound& sound = oManagers.pScene->vSounds[0];
    EXPECT_EQ(sound.name, "");
    EXPECT_EQ(sound.position.x, 0);
    EXPECT_EQ(sound.position.y, 0);
    EXPECT_EQ(sound.position.z, 0);
    EXPECT_EQ(std::vector<int>(sound.settings, sound.settings + 6), (std::vector<int>{3, 2, 0, 0, 0, 0}));
}

TEST_F(CSimpleWindowInputTest, SetStateTakesTheIndexModuloTheStates) {
    pWindow->vStates.resize(3);
    // 5 modulo 3 is 2. With false as second argument the parent gets no message, which is why the
    // list below holds just the change made by the next call.
    pWindow->SetState(5, false);
    EXPECT_EQ(pWindow->nCurrentState, 2);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"click0"}) << "the click of the state left";
    pWindow->SetState(-1, true);
    // 0xFFFFFFFF modulo 3 is 0.
    EXPECT_EQ(pWindow->nCurrentState, 0);
    EXPECT_EQ(Messages(), (std::vector<std::vector<int>>{{CHANGED, 5, 0}}));
    // 3 modulo 3 is 0, the state the window is already in.
    pWindow->SetState(3, true);
    EXPECT_EQ(Messages().size(), 1u) << "the current state again with several states does nothing";
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(CSimpleWindowInputTest, OneStateAgainPlaysItsClickAndNotifies) {
    pWindow->vStates.resize(1);
    pWindow->SetState(0, true);
    pWindow->SetState(0, true);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"click0", "click0"}));
    EXPECT_EQ(Messages(), (std::vector<std::vector<int>>{{CHANGED, 5, 0}, {CHANGED, 5, 0}}));
    // Without a parent the click sound still plays, which makes it the third; the disabled call
    // after it adds none.
    pWindow->SetParent(nullptr);
    pWindow->SetState(0, true);
    EXPECT_EQ(Messages().size(), 2u) << "without a parent nothing is sent";
    pWindow->SetActive(false);
    pWindow->SetState(0, true);
    EXPECT_EQ(Sounds().size(), 3u) << "a disabled window changes state silently";
}

TEST_F(CSimpleWindowInputTest, ShowingMovesTheWindowInItsParent) {
    struct SCase {
        int flag;
        int moves;
        bool toFront;
    };
    // Flags 1, 17 and 512 bring the window to the front, and 2 and 16 send it to the back. With
    // 768 and 0 the flag is stored but the parent is not asked to move anything.
    for (const SCase& tested :
         {SCase{1, 1, true}, SCase{17, 1, true}, SCase{512, 1, true}, SCase{2, 1, false}, SCase{16, 1, false},
          SCase{768, 0, false}, SCase{0, 0, false}}) {
        SCOPED_TRACE(tested.flag);
        pParent->vMoves.clear();
        pWindow->ShowWindow(tested.flag);
        EXPECT_EQ(pWindow->GetVisibleFlag(), tested.flag);
        ASSERT_EQ(pParent->vMoves.size(), static_cast<size_t>(tested.moves));
        if (tested.moves == 1) {
            // The parent records the child as an IUIElement, so the window is converted to that
            // same interface before the pointers are compared.
            EXPECT_EQ(pParent->vMoves[0].child, static_cast<IUIElement*>(pWindow.Get()));
            EXPECT_EQ(pParent->vMoves[0].toFront, tested.toFront);
        }
    }
}

}  // namespace
