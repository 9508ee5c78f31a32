// The screen's own frame work: the other players' chat lines taken from the
// console buffer and shown at the top left for their lifetime, the open chat
// line above them, drawing held back while the console covers the screen,
// and the mouse wheel handed to the hovered child of the current screen only.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "outside/scene/ICursor.h"
#include "tests/support/NullModules.h"
#include "tests/support/RecordingGFX.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/console/ConsoleTestSupport.h"
#include "tests/ui/controls/ExposedScreen.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "tests/ui/window/ExposedWindow.h"
#include "ui/IManipulator.h"
#include "ui/bridges/ScreenBridge.h"
#include "ui/controls/UIScreen.h"
#include "ui/manipulators/PropertyValues.h"

namespace {

// The names under which the text manager holds the labels; the fixture adds a short text for each,
// so a drawn line shows which of the two was looked up.
constexpr char TO_EVERYONE_LABEL[] = "Textes\\UI\\Mission\\toAll";
constexpr char TO_ALLIES_LABEL[] = "Textes\\UI\\Mission\\toAllies";

// A wheel that has turned by `fValue` each time it is read.
class CScriptedAxis : public CTRefCount<IInputAxis> {
public:
    // Counts the reads, because asking the axis at all is already wrong for a screen that is not
    // the current one, and the value alone would not show it.
    float GetValue() override {
        ++nReads;
        return fValue;
    }

    float fValue = 0;
    int nReads = 0;
};

class CScriptedScene : public CNullScene {
public:
    // Answers whatever the test has put there. Null stands for no current screen, a case of its
    // own in the wheel test.
    IUIScreen* GetCurrentScreen() override { return pCurrent; }

    IUIScreen* pCurrent = nullptr;
};

class CScriptedCursor : public CNullCursor {
public:
    // Fills the caller's vector and hands the same pointer back, so the result can be used either
    // way.
    CVec2* GetPosition(CVec2* position) override {
        *position = oPosition;
        return position;
    }

    CVec2 oPosition = {};
};

// Notes the wheel turns that reach it, with what came with them.
class CWheelWindow : public CSimpleWindow {
public:
    // Keeps the point by value, since OnMouseWheel gets just a pointer that need not outlive the
    // call.
    struct STurn {
        CVec2 point;
        int buttons;
        float delta;
    };

    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override {
        vTurns.push_back({*point, buttons, delta});
        return true;
    }
    // Counts the container's pass over its children, which must take place whether or not the
    // wheel did anything.
    bool Update(const unsigned*) override {
        ++nUpdates;
        return false;
    }

    std::vector<STurn> vTurns;
    int nUpdates = 0;
};

using CWheelChild = CTUIBridge<IUIElement, CWheelWindow>;

using CPlainChild = CTUIBridge<IUIElement, CSimpleWindow>;

// A container of another module: its children and their identifiers are
// its own business, and its search answers what the test sets.
class CForeignContainer : public CRecordingUIContainer {
public:
    // Ignores the identifier and returns pFound, which the test can change without touching the
    // tree. The screen therefore cannot rely on noticing additions and renames; it has to ask
    // again at every frame.
    IUIElement* GetChild(int /*id*/) override { return pFound; }

    IUIElement* pFound = nullptr;
};

// A screen across 800 by 600 from the top left, the console buffer, scene
// and cursor of the test's own, and the two chat labels in the text manager.
class UIScreenDrawingTest : public CConsoleFixture {
protected:
    UIScreenDrawingTest() {
        // The top edge is 0 here, so the first line of other players stands at 30 and an open chat
        // line at 0. Some tests move y1 to check how both follow it.
        pScreen->oScreenRect = {0, 0, 800, 600};
        oManagers.pTexts->AddText(TO_EVERYONE_LABEL, L"[All] ");
        oManagers.pTexts->AddText(TO_ALLIES_LABEL, L"[Allies] ");
        // The console gets its identifier but is not added to the screen, so it covers nothing
        // until a test puts it into the tree.
        pConsole->SetElementID(CUIScreen::CONSOLE_ELEMENT_ID);
    }
    ~UIScreenDrawingTest() override {
        // The lifetime is shared by every screen: back to the default, read
        // by a load without the setting, for the next test.
        pScreen->Load("no such screen", true);
    }

    // Puts the line on the channel and no further. The screen takes it at its next update, and the
    // time of that update counts as its arrival.
    void Arrive(const wchar_t* line, DWORD color) { pBuffer->WriteW(CHAT_CHANNEL, line, color, false); }
    void UpdateAt(unsigned now) { pScreen->Update(&now); }
    // Draws anew and answers what was drawn.
    CRecordingGFX& Drawn() {
        // A fresh recorder for each frame, so that the calls of an earlier one are not counted
        // again. The reference returned leads into pGFX and must not be used after the next call
        // of Drawn, which replaces it.
        pGFX = new CRecordingGFX;
        pScreen->Draw(pGFX);
        return *pGFX;
    }
    // Converts to the interface pointer that the visitor records, so that the two can be compared
    // directly.
    IUIElement* ScreenElement() { return pScreen.Get(); }

    COwnerPtr<CTestScreen> pScreen = new CTestScreen;
    CRefPtr<CRecordingGFX> pGFX = new CRecordingGFX;
    CRefPtr<CScriptedScene> pScene = new CScriptedScene;
    // Follows pScene because it is initialized from that pointer; the cursor and its slot below
    // keep the same order.
    CRegistrySlot oSceneSlot{SINGLETON_SCENE, pScene.Get()};
    CRefPtr<CScriptedCursor> pCursor = new CScriptedCursor;
    CRegistrySlot oCursorSlot{SINGLETON_CURSOR, pCursor.Get()};
};

TEST_F(UIScreenDrawingTest, ALineIsShownUntilItsLifetimeHasPassed) {
    const struct {
        const char* name;
        const char* lifetimeSetting;  // null: the default
        // The update time at which the line is taken over. With the default lifetime of 5000 a
        // line from 1000 is still shown at 6000 and gone at 6001, so the end itself belongs to the
        // lifetime.
        unsigned arrival;
        unsigned now;
        bool shown;
    } CASES[] = {
        {"just arrived", nullptr, 1000, 1000, true},
        {"at the end of the default lifetime", nullptr, 1000, 6000, true},
        {"a millisecond later", nullptr, 1000, 6001, false},
        {"arrived at 0, at the end", nullptr, 0, 5000, true},
        {"arrived at 0, a millisecond later", nullptr, 0, 5001, false},
        // The clock's end lies within the lifetime: the sum wraps round and
        // falls below the arrival itself.
        {"the lifetime wraps past the clock's end", nullptr, 0xFFFFF000u, 0xFFFFF000u, false},
        {"the clock's end just out of reach", nullptr, 0xFFFFFFFFu - 5000, 0xFFFFFFFFu, true},
        {"at the end of a lifetime read in hexadecimal", "0x64", 1000, 1100, true},
        {"a millisecond after it", "0x64", 1000, 1101, false},
        {"the longer setting keeps it past the default", "7000", 1000, 7500, true},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        {
            // The setting exists just for the load in this block. The updates further down run
            // without it and must still use the lifetime that was read then. "0x64" is read as
            // 100, so a line from 1000 lasts until 1100.
            std::optional<CGlobalVarSlot> setting;
            if (test.lifetimeSetting != nullptr)
                setting.emplace("UI.TextAnimTime", test.lifetimeSetting);
            pScreen->Load("no such screen", true);
        }
        // The rows share one screen, and a line still alive from the row before would be drawn
        // above the new one.
        pScreen->ClearAcknowledgments();
        Arrive(L"gg", 0xFF102030);
        // The first update takes the line and stamps it, the second one decides whether it has
        // expired. For 0xFFFFF000 the sum with 5000 wraps round to 904, far below the current
        // time, so the line is dropped at once.
        UpdateAt(test.arrival);
        UpdateAt(test.now);
        const CStrings expected = test.shown ? CStrings{{L"gg", 0, 30, 0xFF102030}} : CStrings{};
        CRecordingGFX::ExpectStrings(Drawn().vStrings, expected);
    }
}

TEST_F(UIScreenDrawingTest, LinesGoDownFromThirtyBelowTheTopInTheirChannelColours) {
    const struct {
        float top;
        // The top is cut towards zero before 30 is added: 12.75 becomes 12 and gives 42, while
        // -7.5 becomes -7 and gives 23. Cutting the sum instead would turn 22.5 into 22.
        int firstY;
    } CASES[] = {{0, 30}, {12.75f, 42}, {-7.5f, 23}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.top);
        pScreen->ClearAcknowledgments();
        pScreen->oScreenRect.y1 = test.top;
        Arrive(L"first", 0xFF000001);
        Arrive(L"second", 0x80000002);
        Arrive(L"third", 0xFFABCDEF);
        // Takes all three lines in a single update, in the order they were written.
        UpdateAt(100);
        CRecordingGFX& drawn = Drawn();
        // Stops the test on an empty list, since the next check reads the first element.
        ASSERT_FALSE(drawn.vCalls.empty());
        // The render state has to be set before the first text, and the check below asks for
        // exactly one preset in the whole frame.
        EXPECT_EQ(drawn.vCalls[0], "ApplyRenderStatePreset");
        EXPECT_EQ(drawn.vPresets, std::vector<int>{3});
        // Each further line stands 20 lower and keeps the colour it was written with, including
        // its alpha byte.
        CRecordingGFX::ExpectStrings(drawn.vStrings, {{L"first", 0, test.firstY, 0xFF000001},
                                                      {L"second", 0, test.firstY + 20, 0x80000002},
                                                      {L"third", 0, test.firstY + 40, 0xFFABCDEF}});
    }
}

TEST_F(UIScreenDrawingTest, AnExpiredLineMakesRoomForTheNewerOnes) {
    Arrive(L"old", 0xFF000001);
    // The line is stamped 1000 and lasts up to 6000; "newer" is stamped 3000 and lasts up to 8000.
    // At 6001 therefore just the first is gone.
    UpdateAt(1000);
    Arrive(L"newer", 0xFF000002);
    UpdateAt(3000);
    CRecordingGFX::ExpectStrings(Drawn().vStrings,
                                 {{L"old", 0, 30, 0xFF000001}, {L"newer", 0, 50, 0xFF000002}});
    Arrive(L"newest", 0xFF000003);
    // Drops the expired line and takes the new one in the same update. Places are not fixed to a
    // line: "newer" moves up from 50 to 30 and "newest" gets 50.
    UpdateAt(6001);
    CRecordingGFX::ExpectStrings(Drawn().vStrings,
                                 {{L"newer", 0, 30, 0xFF000002}, {L"newest", 0, 50, 0xFF000003}});
    // The updates must have emptied the channel, so a further read finds nothing.
    uint32_t color = 0;
    EXPECT_EQ(pBuffer->ReadW(CHAT_CHANNEL, &color), nullptr) << "each line is taken once";
}

TEST_F(UIScreenDrawingTest, TheOpenChatLineStandsAtTheTopWithTheAddresseeTheVariableNames) {
    const struct {
        const char* name;
        // Read as a number, in hexadecimal too: any of the non-zero values here, "1" or "0x10",
        // means everyone, while 0 or a missing variable means the allies.
        const char* toEveryone;  // null: no such variable
        // Set against the variable in the first four rows, so that a label drawn from the screen's
        // own flag would come out wrong.
        bool chatToEveryone;
        // Swaps in a text manager without texts. A label that is not found must leave the typed
        // text alone on the line.
        bool removeLabels;
        std::wstring expected;
    } CASES[] = {
        {"to everyone", "1", false, false, L"[All] gg wp"},
        {"to everyone in hexadecimal", "0x10", false, false, L"[All] gg wp"},
        {"to the allies", "0", true, false, L"[Allies] gg wp"},
        {"no variable: the allies", nullptr, true, false, L"[Allies] gg wp"},
        {"no label text", "1", true, true, L"gg wp"},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        std::optional<CGlobalVarSlot> setting;
        if (test.toEveryone != nullptr)
            setting.emplace("bMessagesToEveryone", test.toEveryone);
        // Declared before the slot that refers to it, so it is destroyed after the slot has gone.
        CRefPtr<CFakeTextManager> emptyTexts = new CFakeTextManager;
        std::optional<CRegistrySlot> noTexts;
        if (test.removeLabels)
            noTexts.emplace(SINGLETON_TEXT_MANAGER, emptyTexts.Get());
        // Cut to 15, not rounded to 16: the chat line stands at 15 and the other players' line at
        // 15 + 30 = 45.
        pScreen->oScreenRect.y1 = 15.9f;
        pScreen->bChatOpen = true;
        // The drawn label follows the variable, not the screen's own choice.
        pScreen->bChatToEveryone = test.chatToEveryone;
        pScreen->sChatText = L"gg wp";
        pScreen->ClearAcknowledgments();
        Arrive(L"ack", 0xFF00FF00);
        UpdateAt(10);
        CRecordingGFX::ExpectStrings(Drawn().vStrings,
                                     {{L"ack", 0, 45, 0xFF00FF00}, {test.expected, 0, 15, WHITE}});
    }
}

TEST_F(UIScreenDrawingTest, AClosedChatDrawsNoLine) {
    // The text is there on purpose, so that the closed flag alone keeps the line from being drawn.
    pScreen->sChatText = L"typed before";
    pScreen->bChatOpen = false;
    EXPECT_TRUE(Drawn().vStrings.empty());
}

TEST_F(UIScreenDrawingTest, NothingIsDrawnOrQueuedWhileTheConsoleIsShown) {
    const struct {
        const char* name;
        bool withConsole;
        // Hidden and parked both count as not shown, but only while the console is not sliding;
        // during a slide it covers the screen whatever this flag says.
        int visibleFlag;
        bool sliding;
        unsigned hideStart;
        bool covered;
    } CASES[] = {
        {"no console", false, 0, false, 0, false},
        {"console hidden", true, CSimpleWindow::VISIBLE_HIDDEN, false, 0, false},
        {"console parked", true, CSimpleWindow::VISIBLE_PARKED, false, 0, false},
        {"console shown", true, 1, false, 0, true},
        {"console sliding in", true, CSimpleWindow::VISIBLE_HIDDEN, true, 0, true},
        {"console sliding out", true, 1, true, 500, true},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        pScreen->ClearAcknowledgments();
        pScreen->bChatOpen = true;
        pScreen->sChatText = L"hi";
        Arrive(L"ack", 0xFF00FF00);
        // Done before the console joins the tree, so the line has been taken and the chat is open
        // in each row. An empty frame can then be put down to the console alone.
        UpdateAt(10);
        if (test.withConsole) {
            pConsole->nVisibleFlag = test.visibleFlag;
            pConsole->bAnimating = test.sliding;
            pConsole->nHideTime = test.hideStart;
            pScreen->AddChild(pConsole.Get());
        }

        CRecordingGFX& drawn = Drawn();
        // No call at all may reach the recorder when covered, not even the render state preset.
        EXPECT_EQ(drawn.vCalls.empty(), test.covered);
        if (!test.covered) {
            // The other player's line and the open chat line.
            EXPECT_EQ(drawn.vStrings.size(), 2u);
        }

        CRecordingVisitor visitor;
        // The visit is the second way to the screen's drawing: elements that want to be drawn
        // later are collected in vLater, and a covered screen must keep itself off that list.
        pScreen->Visit(&visitor);
        std::vector<IUIElement*> expected;
        // The children come first: the console asks to be drawn whatever it shows.
        if (test.withConsole)
            expected.push_back(pConsole.Get());
        if (!test.covered)
            expected.push_back(ScreenElement());
        EXPECT_EQ(visitor.vLater, expected);

        // The same console is added again in the next row, and the rows without one need it out of
        // the tree.
        if (test.withConsole)
            pScreen->RemoveChild(pConsole.Get());
    }
}

// The console is looked for among the descendants at every frame, so each
// step below, taken between two frames, is seen at the second: a console
// added deep in the tree, renamed by each of the ways a window takes an
// identifier, hidden behind another window of the same identifier and
// brought out again by moving either, taken away with its dialog, or
// answered for by a container of another module.
TEST_F(UIScreenDrawingTest, EveryChangeOfTheTreeIsSeenAtTheNextFrame) {
    constexpr int CONSOLE = CUIScreen::CONSOLE_ELEMENT_ID;
    // Held by COwnerPtr, so that a window taken out of the tree keeps its contents and can be put
    // back, as a later step does with the dialog and the console still in it.
    COwnerPtr<CTestContainer> dialog = new CTestContainer;
    // Of the console's identifier, but hidden: it covers nothing.
    COwnerPtr<CTestConsoleBridge> hidden = new CTestConsoleBridge;
    hidden->SetElementID(CONSOLE);
    hidden->nVisibleFlag = CSimpleWindow::VISIBLE_HIDDEN;
    // Not a console at all: found first, it covers nothing either.
    COwnerPtr<CPlainChild> plain = new CPlainChild;
    COwnerPtr<CForeignContainer> foreign = new CForeignContainer;
    pConsole->nVisibleFlag = 1;
    pScreen->AddChild(dialog.Get());
    // The ASSERT leaves just this lambda when it fails, not the test; the step's own expectation
    // still runs afterwards.
    const auto renameByEditor = [&](int id) {
        _variant_t value;
        PutIntValue(value, id);
        ASSERT_TRUE(pConsole->GetManipulator()->SetValue("Window ID", &value));
    };
    // Reads the identifier into the plain window from an element tree, the form a screen file has.
    const auto renameByScreenFile = [&](int id) {
        ReadTree("<base ElementID=\"" + std::to_string(id) + "\"/>",
                 [&](IDataTree* tree) { plain->SerializeTree(tree); });
    };
    // Saves a throwaway window that has the wanted identifier and reads it back into the plain
    // one. The chunk opened must be number 1, where SavedInChunkOne has put the data, and it is
    // finished after reading.
    const auto renameBySavedGame = [&](int id) {
        CExposedWindow saved;
        saved.nElementID = id;
        CRefPtr<IStructureSaver> reader = Open(
            SavedInChunkOne([&](IStructureSaver* saver) { saved.Serialize(saver); }, pFactory), pFactory);
        ASSERT_TRUE(reader->StartChunk(1));
        plain->Serialize(reader);
        reader->FinishChunk();
    };
    // CopyWindow writes into its argument: the plain window takes over the identifier of the
    // temporary one.
    const auto renameByCopy = [&](int id) {
        CExposedWindow copied;
        copied.nElementID = id;
        copied.CopyWindow(plain.Get());
    };
    // Each step starts from the tree the one before it left behind, so none can be moved or taken
    // out by itself. Where two windows have the console's identifier, the one found first decides:
    // the hidden console in front uncovers the screen, and sending it to the back covers it again.
    const struct {
        const char* name;
        std::function<void()> change;
        bool covered;
    } STEPS[] = {
        {"no console yet", [] {}, false},
        {"the console added in a dialog", [&] { dialog->AddChild(pConsole.Get()); }, true},
        {"renamed", [&] { pConsole->SetElementID(7); }, false},
        {"named back by the editor", [&] { renameByEditor(CONSOLE); }, true},
        {"renamed by the editor", [&] { renameByEditor(8); }, false},
        {"named back", [&] { pConsole->SetElementID(CONSOLE); }, true},
        {"a hidden console put in front of it", [&] { dialog->AddChild(hidden.Get()); }, false},
        {"the hidden one sent to the back", [&] { dialog->SendToBack(hidden.Get()); }, true},
        {"the hidden one brought to the front", [&] { dialog->BringToFront(hidden.Get()); }, false},
        {"the hidden one taken away", [&] { dialog->RemoveChild(hidden.Get()); }, true},
        {"another window at the screen's top", [&] { pScreen->AddChild(plain.Get()); }, true},
        {"that window read with the console's identifier", [&] { renameByScreenFile(CONSOLE); }, false},
        {"read again with another", [&] { renameByScreenFile(9); }, true},
        {"a copy of a window of the console's identifier", [&] { renameByCopy(CONSOLE); }, false},
        {"read from a saved game with another", [&] { renameBySavedGame(10); }, true},
        {"the dialog taken away", [&] { pScreen->RemoveChild(dialog.Get()); }, false},
        {"a foreign container that has no console", [&] { pScreen->AddChild(foreign.Get()); }, false},
        {"the foreign container's console", [&] { foreign->pFound = pConsole.Get(); }, true},
        {"and gone again", [&] { foreign->pFound = nullptr; }, false},
        {"the foreign container's console once more", [&] { foreign->pFound = pConsole.Get(); }, true},
        {"the foreign container taken away", [&] { pScreen->RemoveChild(foreign.Get()); }, false},
        {"the dialog back with the console", [&] { pScreen->AddChild(dialog.Get()); }, true},
        {"every window taken away", [&] { pScreen->RemoveAllChildren(); }, false},
    };
    for (const auto& step : STEPS) {
        SCOPED_TRACE(step.name);
        step.change();
        // One visit for each step. The visit of the step before is the earlier frame, so a search
        // result remembered from it would show up here as a wrong answer.
        CRecordingVisitor visitor;
        pScreen->Visit(&visitor);
        // Looks at the last entry alone, because the children queue themselves before the screen
        // and their number changes from step to step.
        const bool queued = !visitor.vLater.empty() && visitor.vLater.back() == ScreenElement();
        EXPECT_EQ(queued, !step.covered);
    }
}

// The screen does not hold the console it found: taken away, the console
// goes as its other windows go, and the next frame is drawn uncovered.
TEST_F(UIScreenDrawingTest, AConsoleTakenAwayIsNotKept) {
    // A CRefPtr here and not a COwnerPtr, so the screen's child list is the one owner and taking
    // the console out ends its life as a window. If the screen kept it, the identifier below would
    // not have become -1.
    CRefPtr<CTestConsoleBridge> console = new CTestConsoleBridge;
    console->SetElementID(CUIScreen::CONSOLE_ELEMENT_ID);
    console->nVisibleFlag = 1;
    pScreen->AddChild(console.Get());
    CRecordingVisitor covered;
    pScreen->Visit(&covered);
    // The console alone is queued. This first frame matters because it makes the screen find the
    // console, which it must then forget.
    EXPECT_EQ(covered.vLater, std::vector<IUIElement*>{console.Get()});

    pScreen->RemoveChild(console.Get());
    // Emptied: the list held the only owning reference.
    EXPECT_EQ(console->GetElementID(), -1);
    CRecordingVisitor uncovered;
    pScreen->Visit(&uncovered);
    EXPECT_EQ(uncovered.vLater, std::vector<IUIElement*>{ScreenElement()});
}

TEST_F(UIScreenDrawingTest, TheWheelTurnsTheHoveredChildOfTheCurrentScreenOnly) {
    COwnerPtr<CTestScreen> other = new CTestScreen;
    enum ECurrent { THIS_SCREEN, OTHER_SCREEN, NO_SCREEN };
    const struct {
        const char* name;
        ECurrent current;
        // The sign gives the direction and has to reach the child unchanged, as does the size.
        float value;
        // Separate from reached, because an unmoved wheel is read but passed on to nobody, while a
        // screen that is not current must not even read it.
        bool read;
        bool reached;
    } CASES[] = {
        {"current, turned down", THIS_SCREEN, -2.5f, true, true},
        {"current, turned up", THIS_SCREEN, 1, true, true},
        {"current, not turned", THIS_SCREEN, 0, true, false},
        {"another screen is current", OTHER_SCREEN, -2.5f, false, false},
        {"no screen is current", NO_SCREEN, -2.5f, false, false},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.name);
        // A new child for each row, so that its turns and updates are counted from zero.
        CRefPtr<CWheelChild> child = new CWheelChild;
        pScreen->AddChild(child);
        // Set directly, as no mouse movement takes place here that would make the screen find the
        // hovered child.
        pScreen->pHoverChild = child.Get();
        CRefPtr<CScriptedAxis> wheel = new CScriptedAxis;
        wheel->fValue = test.value;
        pScreen->pMouseWheel = wheel.Get();
        // Both buttons are held, so the child must receive the combined word and not just one of
        // them.
        pScreen->nMouseButtons = CUIScreen::MOUSE_LEFT | CUIScreen::MOUSE_RIGHT;
        pCursor->oPosition = {123.5f, 45.25f};
        pScene->pCurrent = test.current == THIS_SCREEN    ? static_cast<IUIScreen*>(pScreen.Get())
                           : test.current == OTHER_SCREEN ? static_cast<IUIScreen*>(other.Get())
                                                          : nullptr;

        UpdateAt(100);

        EXPECT_EQ(wheel->nReads, test.read ? 1 : 0) << "a screen behind must not take the turns";
        // Holds in every row, also when another screen is current or the wheel has not turned.
        EXPECT_EQ(child->nUpdates, 1) << "the container's update runs after the wheel";
        if (!test.reached) {
            EXPECT_TRUE(child->vTurns.empty());
        } else {
            ASSERT_EQ(child->vTurns.size(), 1u);
            // The point comes from the cursor at the time of the update and arrives with its
            // fractions.
            EXPECT_FLOAT_EQ(child->vTurns[0].point.x, 123.5f);
            EXPECT_FLOAT_EQ(child->vTurns[0].point.y, 45.25f);
            EXPECT_EQ(child->vTurns[0].buttons, CUIScreen::MOUSE_LEFT | CUIScreen::MOUSE_RIGHT);
            EXPECT_FLOAT_EQ(child->vTurns[0].delta, test.value);
        }
        // Cleared before the child is removed, so the screen is not left pointing at a window of
        // the previous row.
        pScreen->pHoverChild = nullptr;
        pScreen->RemoveChild(child);
    }
}

TEST_F(UIScreenDrawingTest, WithoutATimeNothingIsTakenAndTheAnswerIsFalse) {
    CRefPtr<CScriptedAxis> wheel = new CScriptedAxis;
    wheel->fValue = 1;
    pScreen->pMouseWheel = wheel.Get();
    // Everything else is ready: the screen is current, the wheel has turned and a line is waiting.
    // The missing time is thus the one thing that can hold the update back.
    pScene->pCurrent = pScreen.Get();
    Arrive(L"waiting", 0xFF000001);

    EXPECT_FALSE(pScreen->Update(nullptr));

    EXPECT_EQ(wheel->nReads, 0);
    EXPECT_TRUE(Drawn().vStrings.empty());
    uint32_t color = 0;
    // The line must still be on the channel, which shows that the update left it there and did not
    // take it and then lose it.
    const wchar_t* waiting = pBuffer->ReadW(CHAT_CHANNEL, &color);
    // Stops here on null, because building a std::wstring from a null pointer is undefined.
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(std::wstring(waiting), L"waiting");
}

}  // namespace
