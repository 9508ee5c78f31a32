// The interface module's console drawn through the screens' drawing visitor
// on the real OpenGL device, as the movie screen shows it: read from a
// screen file of the sample's form, shown and slid in to the end by updates
// at scripted real times, then a queued command run and its answer drawn
// with the engine's font.
#include <gtest/gtest.h>

#include <string>

#include "kavio/services/ConsoleBuffer.h"
#include "tests/outside/screens/ScreenPixelsFixture.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/support/UIFakes.h"
#include "ui/bridges/ConsoleBridge.h"

namespace {

constexpr const char* CONSOLE = R"(<?xml version="1.0"?>
<base PositionFlag="17" ElementID="2" VisibleFlag="0" ActiveFlag="1" CurrentState="0" Background="0" FontSize="1" TextColor="-1">
    <WindowPos x="0" y="-240"/>
    <WindowSize x="320" y="240"/>
    <States>
        <item/>
    </States>
</base>)";
// Answered by the function's default: the test leaves the variables alone.
constexpr const wchar_t* COMMAND = L"GetIGlobalVar('ConsolePixelsTest.Unset', 4096)";
constexpr int COMMANDS_CHANNEL = 3;
constexpr unsigned SHOWN_AT = 1000;
constexpr unsigned SLIDE_TIME = 200;

// Slid in whole, the console spans the screen's height: the command line's
// band starts 40 pixels above its bottom, the newest history line's a line
// pitch above that.
constexpr int LINE_PITCH = 20;
constexpr int COMMAND_LINE_TOP = 240 - 40;
constexpr int ANSWER_TOP = COMMAND_LINE_TOP - LINE_PITCH;
constexpr int PROMPT_LEFT = 20;
// Short of the command line, where the cursor may blink.
constexpr int PROMPT_RIGHT = 38;

bool IsGreen(uint32_t pixel) {
    return (pixel >> 8 & 0xFF) > 128 && (pixel >> 16 & 0xFF) < 64 && (pixel & 0xFF) < 64;
}

bool IsWhite(uint32_t pixel) {
    return (pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) > 200 && (pixel & 0xFF) > 200;
}

class ConsolePixelsTest : public CScreenPixelsFixture {
protected:
    void SetUp() override {
        CScreenPixelsFixture::SetUp();
        AddTextClasses();
        ASSERT_TRUE(pEngine->SetFont(pFonts->GetFont("fonts\\medium")));
        ReadTree(CONSOLE, [&](IDataTree* tree) { pConsole->SerializeTree(tree); });
        const CTRect<float> screen = {0, 0, WIDTH, HEIGHT};
        pConsole->Reposition(&screen);
    }

    // The console and the engine's font hold objects of the device, which goes next.
    void TearDown() override {
        pConsole.Reset();
        pEngine->SetFont(nullptr);
        CScreenPixelsFixture::TearDown();
    }

    void UpdateAt(unsigned time) {
        pTimer->nRealTime = time;
        pConsole->Update(&time);
    }

    CRefPtr<CFakeGameTimer> pTimer = new CFakeGameTimer;
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer.Get()};
    CRefPtr<CConsoleBuffer> pBuffer = new CConsoleBuffer;
    CRegistrySlot oBufferSlot{SINGLETON_CONSOLE_BUFFER, pBuffer.Get()};
    COwnerPtr<CUIConsoleBridge> pConsole = new CUIConsoleBridge;
};

// Slid in, the console runs the queued command and shows its answer in green
// on the line above the command line, whose prompt is white; no green shows
// anywhere else.
TEST_F(ConsolePixelsTest, TheAnswerOfAQueuedCommandShowsInGreenAboveThePrompt) {
    pTimer->nRealTime = SHOWN_AT;
    pConsole->ShowWindow(1);
    UpdateAt(SHOWN_AT + SLIDE_TIME / 2);
    ASSERT_TRUE(pConsole->IsSliding());
    UpdateAt(SHOWN_AT + SLIDE_TIME);
    ASSERT_FALSE(pConsole->IsSliding());
    pBuffer->WriteW(COMMANDS_CHANNEL, COMMAND, 0xFFFFFFFF, false);
    UpdateAt(SHOWN_AT + SLIDE_TIME + 1);

    CRefPtr<CTestImage> image = Screen([&](CUIDrawingVisitor& visitor) { pConsole->Visit(&visitor); });
    int greenInAnswer = 0;
    int whiteInPrompt = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t pixel = Pixel(*image, x, y);
            const bool inAnswer = y >= ANSWER_TOP && y < ANSWER_TOP + LINE_PITCH;
            if (IsGreen(pixel)) {
                EXPECT_TRUE(inAnswer) << "green at " << x << "," << y;
                greenInAnswer += inAnswer ? 1 : 0;
            }
            const bool inPrompt = y >= COMMAND_LINE_TOP && y < COMMAND_LINE_TOP + LINE_PITCH &&
                                  x >= PROMPT_LEFT && x < PROMPT_RIGHT;
            whiteInPrompt += inPrompt && IsWhite(pixel) ? 1 : 0;
        }
    }
    EXPECT_GT(greenInAnswer, 40) << "the four digits of the answer";
    EXPECT_GT(whiteInPrompt, 8) << "the prompt";
}

}  // namespace
