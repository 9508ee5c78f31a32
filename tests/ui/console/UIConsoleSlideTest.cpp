// The console slides down from the top edge when shown and back up when
// hidden, turning round from where it is, and is parked by its parent once
// it has slid out.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/ui/console/ConsoleTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"

namespace {

// Travels in param1 of the opened, closed and show messages, which is how the tests tell that they
// concern this console.
constexpr int CONSOLE_ID = 7;
constexpr int32_t CONSOLE_OPENED = 0x200100;
constexpr int32_t CONSOLE_CLOSED = 0x200101;
constexpr int32_t COMMAND_SHOW = 0x10010;
// A message that no window of the test knows.
constexpr SUIMessage UNKNOWN_MESSAGE = {0x123, 0, 0};
// The times in the tests are offsets from this moment, in milliseconds.
constexpr unsigned SHOWN_AT = 10000;

// A console that notes the focus it is given and taken.
class CFocusNotingConsole : public CExposedConsole {
public:
    // Notes the call before passing it on, so the list keeps the order in which focus was given
    // and taken.
    void SetFocus(bool focus) override {
        vFocus.push_back(focus);
        CExposedConsole::SetFocus(focus);
    }

    std::vector<bool> vFocus;
};

class CFocusNotingConsoleBridge : public CTUIConsoleBridge<CFocusNotingConsole> {};

// A real container that notes the messages sent to it before it handles them.
class CNotingContainer : public CExposedContainer {
public:
    using CMultipleWindow::vMessageQueue;

    // Stores a copy before handling, so a message sent while this one is handled comes after it in
    // the list. Messages that are merely queued do not show up here.
    int ProcessMessage(SUIMessage* message) override {
        vReceived.push_back(*message);
        return CExposedContainer::ProcessMessage(message);
    }

    std::vector<SUIMessage> vReceived;
};

using CNotingContainerBridge = CTUIContainerBridge<IUIContainer, CNotingContainer>;

class UIConsoleSlideTest : public CConsoleFixture {
protected:
    // Puts the console just above the top edge, its bottom at 0, which is where a slide down
    // starts.
    UIConsoleSlideTest() {
        pSlider->SetElementID(CONSOLE_ID);
        pSlider->oScreenRect = {0, -CUIConsole::SLIDE_HEIGHT, 800, 0};
        pParent->AddChild(pSlider);
    }

    // Sets the timer and passes the same time to Update, so that ShowWindow, which is given no
    // time, and Update work from one clock.
    bool Step(unsigned now) {
        oManagers.pTimer->nRealTime = now;
        return pSlider->Update(&now);
    }
    void Show(unsigned now) {
        oManagers.pTimer->nRealTime = now;
        pSlider->ShowWindow(1);
    }
    void Hide(unsigned now) {
        oManagers.pTimer->nRealTime = now;
        pSlider->ShowWindow(CSimpleWindow::VISIBLE_HIDDEN);
    }
    std::vector<int32_t> ReceivedCodes() const {
        std::vector<int32_t> codes;
        for (const SUIMessage& message : pParent->vReceived)
            codes.push_back(message.code);
        return codes;
    }
    // Each step: the time, what Update answers and the edges it leaves.
    struct SStep {
        unsigned now;
        bool moved;
        float top;
    };
    // The steps run on one console and build on each other, so their times must ascend.
    void ExpectSteps(std::initializer_list<SStep> steps) {
        for (const SStep& step : steps) {
            SCOPED_TRACE(step.now);
            EXPECT_EQ(Step(step.now), step.moved);
            EXPECT_FLOAT_EQ(pSlider->oScreenRect.y1, step.top);
            EXPECT_FLOAT_EQ(pSlider->oScreenRect.y2, step.top + CUIConsole::SLIDE_HEIGHT);
            EXPECT_FLOAT_EQ(pSlider->oScreenRect.x2, 800) << "the width is kept";
        }
    }

    CRefPtr<CRecordingInput> pInput = new CRecordingInput;
    // Members are built in this order and destroyed in reverse: the input is registered before the
    // parent and the console exist and stays so until both are gone.
    CRegistrySlot oInputSlot{SINGLETON_INPUT, pInput.Get()};
    COwnerPtr<CNotingContainerBridge> pParent = new CNotingContainerBridge;
    COwnerPtr<CFocusNotingConsoleBridge> pSlider = new CFocusNotingConsoleBridge;
};

TEST_F(UIConsoleSlideTest, ShowingFromHiddenSlidesDownInTwoHundredMilliseconds) {
    Show(SHOWN_AT);
    EXPECT_EQ(pSlider->nVisibleFlag, 1);
    EXPECT_TRUE(pSlider->IsVisible());
    EXPECT_TRUE(pSlider->IsSliding());
    EXPECT_EQ(pSlider->vFocus, std::vector<bool>{true});
    EXPECT_EQ(pParent->pFocusedChild.Get(), pSlider.Get()) << "the focus is given at once";
    ASSERT_EQ(pParent->vReceived.size(), 1u);
    EXPECT_EQ(pParent->vReceived[0].code, CONSOLE_OPENED);
    EXPECT_EQ(pParent->vReceived[0].param1, CONSOLE_ID);
    EXPECT_EQ(pParent->vReceived[0].param2, 0);

    // The slide covers 240 pixels in 200 ms, 1.2 per ms: after 50 ms it is 60 down, at -180. After
    // 199 ms 238.8 is cut to 238, hence -2. The step that reaches the end still answers true, the
    // next one false.
    ExpectSteps({{SHOWN_AT, true, -240},
                 {SHOWN_AT + 50, true, -180},
                 {SHOWN_AT + 199, true, -2},
                 {SHOWN_AT + 200, true, 0},
                 {SHOWN_AT + 300, false, 0}});
    EXPECT_FALSE(pSlider->IsSliding());
    EXPECT_TRUE(pInput->vPosted.empty());
}

TEST_F(UIConsoleSlideTest, HidingDuringTheShowTurnsRoundFromWhereTheConsoleIs) {
    Show(SHOWN_AT);
    ExpectSteps({{SHOWN_AT + 100, true, 120 - 240}});
    Hide(SHOWN_AT + 100);
    EXPECT_EQ(pSlider->vFocus, (std::vector<bool>{true, false})) << "the focus is taken at once";
    EXPECT_EQ(ReceivedCodes(), (std::vector<int32_t>{CONSOLE_OPENED, CONSOLE_CLOSED}));
    EXPECT_EQ(pParent->vReceived.back().param1, CONSOLE_ID);
    EXPECT_FALSE(pSlider->IsVisible()) << "sliding out";
    EXPECT_TRUE(pSlider->IsSliding());
    EXPECT_EQ(pSlider->nVisibleFlag, 1) << "hidden only at the end of the slide";

    // The first step repeats the time of the turn and must find the console in the same place,
    // without a jump. Having come down for 100 ms, it needs just 100 ms to go back, not the full
    // 200.
    ExpectSteps({{SHOWN_AT + 100, true, 120 - 240},
                 {SHOWN_AT + 150, true, 60 - 240},
                 {SHOWN_AT + 199, true, 2 - 240}});
    EXPECT_EQ(pSlider->nVisibleFlag, 1);
    EXPECT_TRUE(pInput->vPosted.empty());
    ExpectSteps({{SHOWN_AT + 200, true, -240}, {SHOWN_AT + 300, false, -240}});
    EXPECT_EQ(pSlider->nVisibleFlag, CSimpleWindow::VISIBLE_HIDDEN);
}

TEST_F(UIConsoleSlideTest, TheEndOfAHideHasTheParentParkTheConsoleAtItsNextMessage) {
    Show(SHOWN_AT);
    // Finishes the show, so the hide starts from fully open and takes the whole 200 ms, from 1000
    // to 1200.
    Step(SHOWN_AT + 200);
    Hide(SHOWN_AT + 1000);
    Step(SHOWN_AT + 1100);
    EXPECT_TRUE(pInput->vPosted.empty());
    // Remembered to prove that the end of the slide puts its command in the parent's queue and
    // does not pass it through ProcessMessage.
    const size_t received = pParent->vReceived.size();

    EXPECT_TRUE(Step(SHOWN_AT + 1200));
    EXPECT_EQ(pSlider->nVisibleFlag, CSimpleWindow::VISIBLE_HIDDEN);
    EXPECT_FALSE(pSlider->IsSliding());
    EXPECT_EQ(pInput->vPosted, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(pParent->vReceived.size(), received) << "the parent is not sent the command";
    // Must hold before the entry at index 0 is read below.
    ASSERT_EQ(pParent->vMessageQueue.size(), 1u) << "but finds it in its queue";
    EXPECT_EQ(pParent->vMessageQueue[0].code, COMMAND_SHOW);
    EXPECT_EQ(pParent->vMessageQueue[0].param1, CONSOLE_ID);
    EXPECT_EQ(pParent->vMessageQueue[0].param2, CSimpleWindow::VISIBLE_PARKED);

    // The message itself means nothing to the windows, so the parking that follows can come only
    // from the queued command, which the parent works off while handling it.
    SUIMessage next = UNKNOWN_MESSAGE;
    pParent->ProcessMessage(&next);
    EXPECT_EQ(pSlider->nVisibleFlag, CSimpleWindow::VISIBLE_PARKED);
    EXPECT_TRUE(pParent->vMessageQueue.empty());
    // The container notes a message before handling it, so a notification caused by the parking
    // would stand after the unknown one and be the last.
    EXPECT_EQ(ReceivedCodes().back(), UNKNOWN_MESSAGE.code) << "parking the console notifies nobody";
    EXPECT_EQ(pInput->vPosted.size(), 1u);
}

}  // namespace
