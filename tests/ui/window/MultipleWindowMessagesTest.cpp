// A container's messages: commands to a child named by its element
// identifier, the notices to the input module, the flags that pass a
// message up or keep it from the children, and messages sent back while
// one is handled.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "tests/ui/window/ExposedWindow.h"
#include "ui/IUIButton.h"

namespace {

using CPosted = std::vector<std::pair<int, int>>;

// Keeps each rectangle it is given, in call order, so a test can check how often the cursor was
// confined as well as where.
class CScreenRectCursor : public CNullCursor {
public:
    void SetScreenRect(int left, int top, int right, int bottom) override {
        vRects.push_back({left, top, right, bottom});
    }

    std::vector<std::vector<int>> vRects;
};

// A screen of 800 x 600 that does not start at the origin.
class CScreenGFX : public CNullGFX {
public:
    // The offset origin matters: a caller that passed these edges on unchanged would give 10, 20,
    // 810, 620, while one that works out the size gets 810 - 10 = 800 by 620 - 20 = 600.
    RECT* GetScreenRect(RECT* rect) override {
        *rect = {10, 20, 810, 620};
        return rect;
    }
};

// A window with three states that notes the commands that reach it.
class CCommandedWindow : public CExposedWindow {
public:
    // Each override notes the call before it forwards to the base, so the window really changes
    // and anything the base calls in turn is noted after its cause.
    void SetState(int state, bool notify) override {
        Note("SetState(" + std::to_string(state) + (notify ? ", notify)" : ", quiet)"));
        CExposedWindow::SetState(state, notify);
    }
    void ShowWindow(int flag) override {
        Note("ShowWindow(" + std::to_string(flag) + ")");
        CExposedWindow::ShowWindow(flag);
    }
    void SetActive(bool enable) override {
        Note(enable ? "SetActive(true)" : "SetActive(false)");
        CExposedWindow::SetActive(enable);
    }
    // Noted so that a command handed down as an ordinary message leaves an extra entry and fails
    // the exact comparison of the notes.
    int ProcessMessage(SUIMessage* message) override {
        Note("ProcessMessage");
        return CExposedWindow::ProcessMessage(message);
    }

    std::vector<std::string> vNotes;

private:
    void Note(std::string note) { vNotes.push_back(std::move(note)); }
};

using CCommandedChild = CTUIBridge<IUIElement, CCommandedWindow>;

// A recording child that, when first offered a message, sends `oReply` to
// its own parent before it answers.
class CReplyingWindow : public CRecordingWindow {
public:
    int ProcessMessage(SUIMessage* message) override {
        // The recording base runs first, so this child's own entry in the call log precedes
        // whatever the reply sets off.
        const int answer = CRecordingWindow::ProcessMessage(message);
        // The flag is cleared before the reply goes out. Were the parent to offer a message to
        // this child again while the reply is handled, the child would not answer with yet another
        // one.
        if (std::exchange(bReply, false)) {
            // A copy is sent because the handler takes a pointer it may write through; oReply
            // itself stays as the test set it.
            SUIMessage reply = oReply;
            GetParent()->ProcessMessage(&reply);
        }
        return answer;
    }

    SUIMessage oReply = {};
    bool bReply = true;
};

using CReplyingChild = CTUIBridge<IUIElement, CReplyingWindow>;

constexpr int32_t STATE_CHANGED = 0x20010000;
// Carries none of the high flag bits that the flag cases below set, so it takes the ordinary route
// through the children.
constexpr int ANY_CODE = 0x123;

class CMultipleWindowMessagesTest : public CWindowFixture {
protected:
    CMultipleWindowMessagesTest() {
        // The member initialisers have run by now, so the registry slots are already filled when
        // the two containers are created here.
        AddUIModuleClasses();
        pParent = new CRecordingUIContainer;
        pContainer = new CTestContainer;
    }

    int Send(IUIElement* window, int32_t code, int32_t param1 = 0, int32_t param2 = 0) {
        SUIMessage message = {code, param1, param2};
        return window->ProcessMessage(&message);
    }
    // The returned pointer owns nothing: the local reference ends with this function, and the
    // child then lives on the reference its container holds. Don't use it after that container is
    // replaced.
    CRecordingChild* AddRecordingChild(IUIContainer* into, int id) {
        CRefPtr<CRecordingChild> child = new CRecordingChild;
        child->SetID(id);
        into->AddChild(child);
        return child;
    }

    // Order matters in these members. The slots take pointers from the three objects above them,
    // and destruction runs backwards: the containers go first, then the slots, then the objects
    // the slots point to.
    CRefPtr<CRecordingInput> pInput = new CRecordingInput;
    CRefPtr<CScreenRectCursor> pCursor = new CScreenRectCursor;
    CRefPtr<CScreenGFX> pGFX = new CScreenGFX;
    CRegistrySlot oInputSlot{SINGLETON_INPUT, pInput.Get()};
    CRegistrySlot oCursorSlot{SINGLETON_CURSOR, pCursor.Get()};
    CRegistrySlot oGFXSlot{SINGLETON_GFX, pGFX.Get()};
    CRefPtr<CRecordingUIContainer> pParent;
    COwnerPtr<CTestContainer> pContainer;
};

TEST_F(CMultipleWindowMessagesTest, CommandsActOnTheNamedChildWhereverItIs) {
    constexpr int NAMED = 7;
    // Two values packed in one parameter: the colour index 3 in the upper 16 bits and the duration
    // 1234 in the lower 16, which the expected note "StartBlink(1234, 3)" takes apart again.
    constexpr int BLINK = (3 << 16) | 1234;
    struct SCommand {
        int32_t code;
        int32_t value;
        const char* effect;
        // What the container answers when no element has the identifier: for some commands it
        // still reports the message as handled, for the two kinds that show or hide a window it
        // does not.
        bool handledWithout;
    };
    // Several values are there to be ignored. 0x10001 carries 9 yet steps from state 1 to 2,
    // 0x10060 and 0x10070 carry 5 yet show with 0 and 1, and 0x10100 and 0x10110 carry the
    // opposite of what they do.
    const SCommand commands[] = {
        {0x10000, 2, "SetState(2, notify)", true}, {0x10001, 9, "SetState(2, notify)", true},
        {0x10002, 2, "SetState(2, quiet)", true},  {0x10010, 17, "ShowWindow(17)", false},
        {0x10020, 0, "SetActive(false)", true},    {0x10050, BLINK, "StartBlink(1234, 3)", true},
        {0x10060, 5, "ShowWindow(0)", false},      {0x10070, 5, "ShowWindow(1)", false},
        {0x10100, 0, "SetActive(true)", true},     {0x10110, 1, "SetActive(false)", true},
    };
    enum EWhere { DIRECT, GRANDCHILD, NOWHERE };
    const char* const PLACES[] = {"a child", "a grandchild", "nowhere"};
    for (const SCommand& command : commands) {
        for (EWhere where : {DIRECT, GRANDCHILD, NOWHERE}) {
            SCOPED_TRACE(testing::Message() << std::hex << command.code << std::dec << ", " << PLACES[where]);
            pContainer = new CTestContainer;
            CRefPtr<CCommandedChild> child = new CCommandedChild;
            // Even in the "nowhere" case a child is present, with identifier 8, so a command that
            // hit the wrong window would show up in its notes.
            child->nElementID = where == NOWHERE ? NAMED + 1 : NAMED;
            // Starting in the middle of three states lets both the explicit state 2 and the step
            // to the next state end at 2, a real change in either case.
            child->vStates.resize(3);
            child->nCurrentState = 1;
            if (where == GRANDCHILD) {
                CRefPtr<CTestContainer> middle = new CTestContainer;
                middle->AddChild(child);
                pContainer->AddChild(middle);
            } else {
                pContainer->AddChild(child);
            }
            const int handled = Send(pContainer.Get(), command.code, NAMED, command.value);
            // Blinking has no noting override, so its effect is read from the window's fields and
            // turned into a note. The child is new in each round, so a set flag comes from this
            // command.
            if (child->bBlinking) {
                child->vNotes.push_back("StartBlink(" + std::to_string(child->nBlinkDuration) + ", " +
                                        std::to_string(child->nBlinkColorIndex) + ")");
            }
            const bool found = where != NOWHERE;
            EXPECT_EQ(child->vNotes,
                      found ? std::vector<std::string>{command.effect} : std::vector<std::string>{})
                << "a command is not offered to the children";
            // The condition groups as (found || handledWithout) ? 1 : 0. With no such element,
            // 0x10000 gives 1 and 0x10010 gives 0.
            EXPECT_EQ(handled, found || command.handledWithout ? 1 : 0);
        }
    }
}

TEST_F(CMultipleWindowMessagesTest, ModalCommandsSetTheFlagAndLetThePointerGo) {
    struct SCase {
        int32_t code;
        int32_t value;
        bool before;
        bool after;
    };
    // 0x10030 follows its value, 5 setting the flag and 0 clearing it. 0x10080 clears it despite
    // the value 1 and 0x10090 sets it despite 0. The flag starts opposite to the expected result,
    // so a command that does nothing fails.
    for (const SCase& tested : {SCase{0x10030, 5, false, true}, SCase{0x10030, 0, true, false},
                                SCase{0x10080, 1, true, false}, SCase{0x10090, 0, false, true}}) {
        SCOPED_TRACE(testing::Message() << std::hex << tested.code << std::dec << ", " << tested.value);
        pContainer = new CTestContainer;
        pCursor->vRects.clear();
        CRecordingChild* hover = AddRecordingChild(pContainer.Get(), 1);
        CRecordingChild* pressed = AddRecordingChild(pContainer.Get(), 2);
        pContainer->bModalFlag = tested.before;
        pContainer->pHoverChild = hover;
        pContainer->pPressedChild = pressed;
        ChildCalls().clear();
        // 99 matches neither child: these commands act on the container that receives them, not on
        // a named element.
        EXPECT_EQ(Send(pContainer.Get(), tested.code, 99, tested.value), 1);
        EXPECT_EQ(pContainer->bModalFlag, tested.after);
        // The hovered child is told first, then the pressed one, each with the point (-1, -1) and
        // no buttons, before the container lets go of both.
        EXPECT_EQ(ChildCalls(), (std::vector<std::string>{"1.OnMouseMove", "2.OnMouseMove"}));
        for (CRecordingChild* child : {hover, pressed}) {
            EXPECT_EQ(child->oLastPoint.x, -1);
            EXPECT_EQ(child->oLastPoint.y, -1);
            EXPECT_EQ(child->nLastButtons, 0);
        }
        EXPECT_EQ(pContainer->pHoverChild.Get(), nullptr);
        EXPECT_EQ(pContainer->pPressedChild.Get(), nullptr);
        // One confinement to the screen's size measured from zero, although the screen itself
        // starts at (10, 20).
        EXPECT_EQ(pCursor->vRects, (std::vector<std::vector<int>>{{0, 0, 800, 600}}));
    }
}

TEST_F(CMultipleWindowMessagesTest, AThreeStateButtonCyclesOnNextState) {
    ReadTree(R"(<base><Children><item ClassTypeID=")" + std::to_string(CLASS_ID_UI_BUTTON) +
                 R"(" ElementID="5"><States><item/><item/><item/></States></item></Children></base>)",
             [&](IDataTree* tree) { pContainer->SerializeTree(tree); });
    IUIElement* button = pContainer->GetChild(5);
    ASSERT_NE(button, nullptr);
    // The starting state is recorded too, so the list shows the whole cycle: 0, then 1 and 2, and
    // the third command wraps back to 0.
    std::vector<int> states = {button->GetCurrentState()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Send(pContainer.Get(), 0x10001, 5), 1);
        states.push_back(button->GetCurrentState());
    }
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(CMultipleWindowMessagesTest, TheInputModuleHearsOfTheScreenElements) {
    AddRecordingChild(pContainer.Get(), 1);
    struct SCase {
        int32_t sender;
        CPosted posted;
    };
    // The posted code is the sender's identifier with a flag added: 31416 is 0x7AB8, giving
    // 0x40007AB8. The state, 4, is not passed on. Either way the answer is 0 and the children hear
    // nothing.
    for (const SCase& tested : {SCase{31416, {{0x40007AB8, 0}}}, SCase{31415, {}}}) {
        SCOPED_TRACE(tested.sender);
        pInput->vPosted.clear();
        ChildCalls().clear();
        EXPECT_EQ(Send(pContainer.Get(), STATE_CHANGED, tested.sender, 4), 0);
        EXPECT_EQ(pInput->vPosted, tested.posted);
        EXPECT_TRUE(ChildCalls().empty());
    }
}

TEST_F(CMultipleWindowMessagesTest, ShowingAContainerWithTheNoticeElementTellsTheInputModule) {
    struct SCase {
        const char* what;
        int id;
        bool deep;
        int flag;
        CPosted posted;
    };
    for (const SCase& tested :
         {SCase{"shown", 31415, false, 1, {{31417, 0}}},
          SCase{"shown on top, the element deeper", 31415, true, 17, {{31417, 0}}},
          SCase{"parked", 31415, false, 16, {{31417, 0}}}, SCase{"hidden", 31415, false, 0, {}},
          SCase{"another element", 31414, false, 1, {}}}) {
        SCOPED_TRACE(tested.what);
        pContainer = new CTestContainer;
        pInput->vPosted.clear();
        // Stays valid after the block below ends, because the outer container holds the middle one
        // by then.
        IUIContainer* holder = pContainer.Get();
        if (tested.deep) {
            CRefPtr<CTestContainer> middle = new CTestContainer;
            pContainer->AddChild(middle);
            holder = middle.Get();
        }
        AddRecordingChild(holder, tested.id);
        // The log was emptied before the tree was built, so the comparison also covers adding the
        // children: that must post nothing by itself.
        pContainer->ShowWindow(tested.flag);
        EXPECT_EQ(pInput->vPosted, tested.posted);
    }
}

TEST_F(CMultipleWindowMessagesTest, FlagsDecideWhoSeesAMessage) {
    struct SCase {
        const char* what;
        int32_t code;
        bool nested;
        std::vector<int> answers;
        std::vector<std::string> calls;
        size_t toParent;
        int handled;
    };
    // Passing up counts as handled if there is a parent and as unhandled at a root, whereas the
    // "to the parent" flag is handled in both. Children that would answer 1 are left out in every
    // flagged case.
    const SCase cases[] = {
        {"passed up", 0x40000123, true, {1, 1}, {}, 1, 1},
        {"passed up from a root: dropped", 0x40000123, false, {1, 1}, {}, 0, 0},
        {"to the parent", 0x10000123, true, {1, 1}, {}, 1, 1},
        {"to the parent from a root", 0x10000123, false, {1, 1}, {}, 0, 1},
        {"from a child", 0x20000123, true, {1, 1}, {}, 0, 0},
        {"offered until one takes it",
         ANY_CODE,
         true,
         {0, 1},
         {"1.ProcessMessage", "2.ProcessMessage"},
         0,
         1},
        {"the first child takes it", ANY_CODE, false, {1, 1}, {"1.ProcessMessage"}, 0, 1},
        {"nobody takes it", ANY_CODE, false, {0, 0}, {"1.ProcessMessage", "2.ProcessMessage"}, 0, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.what);
        pContainer = new CTestContainer;
        pParent->vMessages.clear();
        // The parent refuses, so a handled result of 1 in the flagged cases cannot have come from
        // its answer.
        pParent->nAnswer = 0;
        if (tested.nested)
            pContainer->SetParent(pParent.Get());
        // Added back to front, so that child 1 comes first.
        for (int id : {2, 1})
            AddRecordingChild(pContainer.Get(), id)->nMessageAnswer =
                tested.answers[static_cast<size_t>(id - 1)];
        ChildCalls().clear();
        EXPECT_EQ(Send(pContainer.Get(), tested.code, 3, 4), tested.handled);
        EXPECT_EQ(ChildCalls(), tested.calls);
        // Stops the test here on a mismatch, since the checks below index the first message.
        ASSERT_EQ(pParent->vMessages.size(), tested.toParent);
        if (tested.toParent != 0) {
            EXPECT_EQ(pParent->vMessages[0].code, tested.code);
            EXPECT_EQ(pParent->vMessages[0].param1, 3);
            EXPECT_EQ(pParent->vMessages[0].param2, 4);
        }
    }
}

TEST_F(CMultipleWindowMessagesTest, AMessageSentBackWhileHandlingIsHandledInTheSameCall) {
    CRecordingChild* disabled = AddRecordingChild(pContainer.Get(), 2);
    CRefPtr<CReplyingChild> replying = new CReplyingChild;
    replying->SetID(1);
    // Refusing the message lets it travel on to child 2, which explains the second entry in the
    // expected call log.
    replying->nMessageAnswer = 0;
    // A command to deactivate element 2. It reaches that child as a state change, not through its
    // ProcessMessage, so it adds no entry to the log.
    replying->oReply = {0x10110, 2, 0};
    pContainer->AddChild(replying);
    ChildCalls().clear();
    EXPECT_EQ(Send(pContainer.Get(), ANY_CODE), 1) << "the command sent back counts for this call";
    EXPECT_FALSE(disabled->IsActive());
    EXPECT_EQ(ChildCalls(), (std::vector<std::string>{"1.ProcessMessage", "2.ProcessMessage"}));
}

TEST_F(CMultipleWindowMessagesTest, ShowingAChildContainerModallyMakesItsParentModal) {
    struct SCase {
        int flag;
        bool before;
        bool after;
    };
    COwnerPtr<CTestContainer> dialog = new CTestContainer;
    dialog->nElementID = 8;
    pContainer->AddChild(dialog.Get());
    // 512 makes the parent modal and 768 ends that; the plain flags 1 and 0 leave the parent's
    // flag as it was, tested from both starting values.
    for (const SCase& tested :
         {SCase{512, false, true}, SCase{768, true, false}, SCase{1, true, true}, SCase{0, false, false}}) {
        SCOPED_TRACE(tested.flag);
        pContainer->bModalFlag = tested.before;
        dialog->ShowWindow(tested.flag);
        EXPECT_EQ(pContainer->bModalFlag, tested.after);
        // The direct call above may have changed the flag, so it is put back before the same show
        // is tried by command.
        pContainer->bModalFlag = tested.before;
        EXPECT_EQ(Send(pContainer.Get(), 0x10010, 8, tested.flag), 1) << "by command";
        EXPECT_EQ(pContainer->bModalFlag, tested.after) << "by command";
    }
}

}  // namespace
