// The screen's own frame work: the other players' chat lines taken from the
// console buffer and shown at the top left for their lifetime, the open chat
// line above them, drawing held back while the console covers the screen,
// and the mouse wheel handed to the hovered child of the current screen only.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "outside/scene/ICursor.h"
#include "tests/support/NullModules.h"
#include "tests/support/RecordingGFX.h"
#include "tests/support/RegistrySlot.h"
#include "tests/ui/console/ConsoleTestSupport.h"
#include "tests/ui/controls/ExposedScreen.h"
#include "ui/bridges/ScreenBridge.h"
#include "ui/controls/UIScreen.h"

namespace {

constexpr char TO_EVERYONE_LABEL[] = "Textes\\UI\\Mission\\toAll";
constexpr char TO_ALLIES_LABEL[] = "Textes\\UI\\Mission\\toAllies";

// A wheel that has turned by `fValue` each time it is read.
class CScriptedAxis : public CTRefCount<IInputAxis> {
public:
    float GetValue() override {
        ++nReads;
        return fValue;
    }

    float fValue = 0;
    int nReads = 0;
};

class CScriptedScene : public CNullScene {
public:
    IUIScreen* GetCurrentScreen() override { return pCurrent; }

    IUIScreen* pCurrent = nullptr;
};

class CScriptedCursor : public CNullCursor {
public:
    CVec2* GetPosition(CVec2* position) override {
        *position = oPosition;
        return position;
    }

    CVec2 oPosition = {};
};

// Notes the wheel turns that reach it, with what came with them.
class CWheelWindow : public CSimpleWindow {
public:
    struct STurn {
        CVec2 point;
        int buttons;
        float delta;
    };

    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override {
        vTurns.push_back({*point, buttons, delta});
        return true;
    }
    bool Update(const unsigned*) override {
        ++nUpdates;
        return false;
    }

    std::vector<STurn> vTurns;
    int nUpdates = 0;
};

using CWheelChild = CTUIBridge<IUIElement, CWheelWindow>;

// A screen across 800 by 600 from the top left, the console buffer, scene
// and cursor of the test's own, and the two chat labels in the text manager.
class UIScreenDrawingTest : public CConsoleFixture {
protected:
    UIScreenDrawingTest() {
        pScreen->oScreenRect = {0, 0, 800, 600};
        oManagers.pTexts->AddText(TO_EVERYONE_LABEL, L"[All] ");
        oManagers.pTexts->AddText(TO_ALLIES_LABEL, L"[Allies] ");
        pConsole->SetElementID(CUIScreen::CONSOLE_ELEMENT_ID);
    }
    ~UIScreenDrawingTest() override {
        // The lifetime is shared by every screen: back to the default, read
        // by a load without the setting, for the next test.
        pScreen->Load("no such screen", true);
    }

    void Arrive(const wchar_t* line, DWORD color) { pBuffer->WriteW(CHAT_CHANNEL, line, color, false); }
    void UpdateAt(unsigned now) { pScreen->Update(&now); }
    // Draws anew and answers what was drawn.
    CRecordingGFX& Drawn() {
        pGFX = new CRecordingGFX;
        pScreen->Draw(pGFX);
        return *pGFX;
    }
    IUIElement* ScreenElement() { return pScreen.Get(); }

    COwnerPtr<CTestScreen> pScreen = new CTestScreen;
    CRefPtr<CRecordingGFX> pGFX = new CRecordingGFX;
    CRefPtr<CScriptedScene> pScene = new CScriptedScene;
    CRegistrySlot oSceneSlot{SINGLETON_SCENE, pScene.Get()};
    CRefPtr<CScriptedCursor> pCursor = new CScriptedCursor;
    CRegistrySlot oCursorSlot{SINGLETON_CURSOR, pCursor.Get()};
};

TEST_F(UIScreenDrawingTest, ALineIsShownUntilItsLifetimeHasPassed) {
    const struct {
        const char* name;
        const char* lifetimeSetting;  // null: the default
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
            std::optional<CGlobalVarSlot> setting;
            if (test.lifetimeSetting != nullptr)
                setting.emplace("UI.TextAnimTime", test.lifetimeSetting);
            pScreen->Load("no such screen", true);
        }
        pScreen->ClearAcknowledgments();
        Arrive(L"gg", 0xFF102030);
        UpdateAt(test.arrival);
        UpdateAt(test.now);
        const CStrings expected = test.shown ? CStrings{{L"gg", 0, 30, 0xFF102030}} : CStrings{};
        CRecordingGFX::ExpectStrings(Drawn().vStrings, expected);
    }
}

TEST_F(UIScreenDrawingTest, LinesGoDownFromThirtyBelowTheTopInTheirChannelColours) {
    const struct {
        float top;
        int firstY;
    } CASES[] = {{0, 30}, {12.75f, 42}, {-7.5f, 23}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.top);
        pScreen->ClearAcknowledgments();
        pScreen->oScreenRect.y1 = test.top;
        Arrive(L"first", 0xFF000001);
        Arrive(L"second", 0x80000002);
        Arrive(L"third", 0xFFABCDEF);
        UpdateAt(100);
        CRecordingGFX& drawn = Drawn();
        ASSERT_FALSE(drawn.vCalls.empty());
        EXPECT_EQ(drawn.vCalls[0], "ApplyRenderStatePreset");
        EXPECT_EQ(drawn.vPresets, std::vector<int>{3});
        CRecordingGFX::ExpectStrings(drawn.vStrings, {{L"first", 0, test.firstY, 0xFF000001},
                                                      {L"second", 0, test.firstY + 20, 0x80000002},
                                                      {L"third", 0, test.firstY + 40, 0xFFABCDEF}});
    }
}

TEST_F(UIScreenDrawingTest, AnExpiredLineMakesRoomForTheNewerOnes) {
    Arrive(L"old", 0xFF000001);
    UpdateAt(1000);
    Arrive(L"newer", 0xFF000002);
    UpdateAt(3000);
    CRecordingGFX::ExpectStrings(Drawn().vStrings,
                                 {{L"old", 0, 30, 0xFF000001}, {L"newer", 0, 50, 0xFF000002}});
    Arrive(L"newest", 0xFF000003);
    UpdateAt(6001);
    CRecordingGFX::ExpectStrings(Drawn().vStrings,
                                 {{L"newer", 0, 30, 0xFF000002}, {L"newest", 0, 50, 0xFF000003}});
    uint32_t color = 0;
    EXPECT_EQ(pBuffer->ReadW(CHAT_CHANNEL, &color), nullptr) << "each line is taken once";
}

TEST_F(UIScreenDrawingTest, TheOpenChatLineStandsAtTheTopWithTheAddresseeTheVariableNames) {
    const struct {
        const char* name;
        const char* toEveryone;  // null: no such variable
        bool chatToEveryone;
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
        CRefPtr<CFakeTextManager> emptyTexts = new CFakeTextManager;
        std::optional<CRegistrySlot> noTexts;
        if (test.removeLabels)
            noTexts.emplace(SINGLETON_TEXT_MANAGER, emptyTexts.Get());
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
    pScreen->sChatText = L"typed before";
    pScreen->bChatOpen = false;
    EXPECT_TRUE(Drawn().vStrings.empty());
}

TEST_F(UIScreenDrawingTest, NothingIsDrawnOrQueuedWhileTheConsoleIsShown) {
    const struct {
        const char* name;
        bool withConsole;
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
        UpdateAt(10);
        if (test.withConsole) {
            pConsole->nVisibleFlag = test.visibleFlag;
            pConsole->bAnimating = test.sliding;
            pConsole->nHideTime = test.hideStart;
            pScreen->AddChild(pConsole.Get());
        }

        CRecordingGFX& drawn = Drawn();
        EXPECT_EQ(drawn.vCalls.empty(), test.covered);
        if (!test.covered) {
            EXPECT_EQ(drawn.vStrings.size(), 2u);
        }

        CRecordingVisitor visitor;
        pScreen->Visit(&visitor);
        std::vector<IUIElement*> expected;
        // The children come first: the console asks to be drawn whatever it shows.
        if (test.withConsole)
            expected.push_back(pConsole.Get());
        if (!test.covered)
            expected.push_back(ScreenElement());
        EXPECT_EQ(visitor.vLater, expected);

        if (test.withConsole)
            pScreen->RemoveChild(pConsole.Get());
    }
}

TEST_F(UIScreenDrawingTest, TheWheelTurnsTheHoveredChildOfTheCurrentScreenOnly) {
    COwnerPtr<CTestScreen> other = new CTestScreen;
    enum ECurrent { THIS_SCREEN, OTHER_SCREEN, NO_SCREEN };
    const struct {
        const char* name;
        ECurrent current;
        float value;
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
        CRefPtr<CWheelChild> child = new CWheelChild;
        pScreen->AddChild(child);
        pScreen->pHoverChild = child.Get();
        CRefPtr<CScriptedAxis> wheel = new CScriptedAxis;
        wheel->fValue = test.value;
        pScreen->pMouseWheel = wheel.Get();
        pScreen->nMouseButtons = CUIScreen::MOUSE_LEFT | CUIScreen::MOUSE_RIGHT;
        pCursor->oPosition = {123.5f, 45.25f};
        pScene->pCurrent = test.current == THIS_SCREEN    ? static_cast<IUIScreen*>(pScreen.Get())
                           : test.current == OTHER_SCREEN ? static_cast<IUIScreen*>(other.Get())
                                                          : nullptr;

        UpdateAt(100);

        EXPECT_EQ(wheel->nReads, test.read ? 1 : 0) << "a screen behind must not take the turns";
        EXPECT_EQ(child->nUpdates, 1) << "the container's update runs after the wheel";
        if (!test.reached) {
            EXPECT_TRUE(child->vTurns.empty());
        } else {
            ASSERT_EQ(child->vTurns.size(), 1u);
            EXPECT_FLOAT_EQ(child->vTurns[0].point.x, 123.5f);
            EXPECT_FLOAT_EQ(child->vTurns[0].point.y, 45.25f);
            EXPECT_EQ(child->vTurns[0].buttons, CUIScreen::MOUSE_LEFT | CUIScreen::MOUSE_RIGHT);
            EXPECT_FLOAT_EQ(child->vTurns[0].delta, test.value);
        }
        pScreen->pHoverChild = nullptr;
        pScreen->RemoveChild(child);
    }
}

TEST_F(UIScreenDrawingTest, WithoutATimeNothingIsTakenAndTheAnswerIsFalse) {
    CRefPtr<CScriptedAxis> wheel = new CScriptedAxis;
    wheel->fValue = 1;
    pScreen->pMouseWheel = wheel.Get();
    pScene->pCurrent = pScreen.Get();
    Arrive(L"waiting", 0xFF000001);

    EXPECT_FALSE(pScreen->Update(nullptr));

    EXPECT_EQ(wheel->nReads, 0);
    EXPECT_TRUE(Drawn().vStrings.empty());
    uint32_t color = 0;
    const wchar_t* waiting = pBuffer->ReadW(CHAT_CHANNEL, &color);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(std::wstring(waiting), L"waiting");
}

}  // namespace
