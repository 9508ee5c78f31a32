/*
 * Drives the main window through its message queue and checks the results: recorded input events,
 * the quit request, the active flag and the values the window procedure returns. A typical test
 * posts messages, pumps them, then reads the input double that is registered in the place of the
 * program's input. The window is made once and kept, so its state carries over from test to test,
 * while the queue and the quit request are cleared before each one.
 */
#include "game/shell/window/MainWindow.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win32/EndSignals.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"

namespace {

// One recorded call of AddMouseEvent without its time, which a test could not predict. The
// defaulted comparison lets whole lists of events be compared in one expectation.
struct SMouseEvent {
    int device;
    int code;
    int state;
    int position;
    bool operator==(const SMouseEvent&) const = default;
};

class CMouseRecordingInput : public CNullInput {
public:
    // Answers yes for the mouse alone, and only while the flag is set, so a test can switch the
    // device off without taking the input out of the registry.
    bool IsDeviceEnabled(int device) override { return device == INPUT_DEVICE_MOUSE && bMouseEnabled; }
    void AddMouseEvent(int device, int code, int state, DWORD /*time*/, int position) override {
        vEvents.push_back({device, code, state, position});
    }
    void SetCodePage(int codePage) override { vCodePages.push_back(codePage); }

    bool bMouseEnabled = true;
    std::vector<SMouseEvent> vEvents;
    std::vector<int> vCodePages;
};

constexpr char TITLE[] = " Ostenval Game";
constexpr char CLASS_NAME[] = "Q4_ENGINE";

// The one main window of the test program, made by the first test that
// needs it; each test starts with an empty queue and a fresh input double.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (GetMainWindow() == nullptr) {
            ASSERT_TRUE(CreateMainWindow(nullptr, TITLE, CLASS_NAME, 800, 600));
        }
        // Pumping comes before clearing: a close message left in the queue raises the quit request
        // when it is delivered, and would raise it again after an earlier clear.
        PumpMessages();
        ClearQuitRequest();
    }

    // Only queues the message; the window procedure sees it at the next PumpMessages. The
    // assertion ends this helper, not the calling test, though the test is still marked as failed.
    void Post(UINT message, WPARAM wParam, LPARAM lParam) {
        ASSERT_TRUE(PostMessageA(GetMainWindow(), message, wParam, lParam));
    }

    // Declared before the slot, because members are built in order and the slot is given this
    // pointer; on destruction the slot goes first.
    CRefPtr<CMouseRecordingInput> pInput = new CMouseRecordingInput;
    CRegistrySlot oInputSlot{SINGLETON_INPUT, pInput};
};

TEST_F(MainWindowTest, TheWindowIsAHiddenPopupOfTheGivenSize) {
    HWND window = GetMainWindow();
    EXPECT_EQ(FindWindowA(CLASS_NAME, TITLE), window);
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    // Right and bottom equal the width and height only because the window sits at 0, 0.
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
    ShowMainWindow(true);
    EXPECT_TRUE(IsWindowVisible(window));
    ShowMainWindow(false);
    EXPECT_FALSE(IsWindowVisible(window));
}

// A second start finds the first window: it is brought forward, restored
// when minimised, and the second start gives up.
TEST_F(MainWindowTest, ASecondWindowIsRefusedAndTheFirstBroughtForward) {
    HWND window = GetMainWindow();
    // Minimised first, so that the refused creation has something to restore; otherwise the
    // IsIconic check below would hold without any work being done.
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_FALSE(CreateMainWindow(nullptr, TITLE, CLASS_NAME, 800, 600));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    // Already in front and not minimised: refused without a change.
    EXPECT_FALSE(CreateMainWindow(nullptr, TITLE, CLASS_NAME, 800, 600));
    EXPECT_EQ(GetMainWindow(), window);
    EXPECT_EQ(FindWindowA(CLASS_NAME, TITLE), window);
}

// A press has state 128 and a release 0. A double click is a press whose code has 0x4000 added:
// button 12 is 0x0C, so its double click is 0x400C.
TEST_F(MainWindowTest, MouseButtonsBecomeInputEvents) {
    const struct {
        UINT message;
        int code;
        int state;
    } CASES[] = {
        {WM_LBUTTONDOWN, 12, 128}, {WM_LBUTTONUP, 12, 0}, {WM_LBUTTONDBLCLK, 0x400C, 128},
        {WM_RBUTTONDOWN, 13, 128}, {WM_RBUTTONUP, 13, 0}, {WM_RBUTTONDBLCLK, 0x400D, 128},
        {WM_MBUTTONDOWN, 14, 128}, {WM_MBUTTONUP, 14, 0}, {WM_MBUTTONDBLCLK, 0x400E, 128},
    };
    std::vector<SMouseEvent> expected;
    for (const auto& test : CASES) {
        Post(test.message, 0, MAKELPARAM(30, 40));
        // The position is y shifted left by 15, joined with x and the 0x40000000 bit: for 30, 40
        // that is 0x140000 + 0x1E + 0x40000000 = 0x4014001E. All nine messages go through a single
        // pump, so their order is checked as well.
        expected.push_back({2, test.code, test.state, 0x40000000 | (40 << 15) | 30});
    }
    PumpMessages();
    EXPECT_EQ(pInput->vEvents, expected);
}

TEST_F(MainWindowTest, TheWheelSendsItsRunningTotal) {
    // The total lives longer than one test, so a message with no movement is sent first to read
    // where it stands, and the later states are compared relative to it.
    const int before = [this] {
        Post(WM_MOUSEWHEEL, 0, 0);
        PumpMessages();
        return pInput->vEvents.back().state;
    }();
    pInput->vEvents.clear();
    for (int notch = 0; notch < 3; ++notch)
        Post(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, MAKELPARAM(5, 6));
    // The movement is a signed number in the high word. The cast to WORD keeps -120 as 0xFF88, so
    // that its sign does not spill beyond that word; the total then falls from 360 to 240.
    Post(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(-120)) << 16, MAKELPARAM(5, 6));
    PumpMessages();
    std::vector<int> states;
    for (const SMouseEvent& event : pInput->vEvents) {
        EXPECT_EQ(event.code, 8);
        states.push_back(event.state - before);
    }
    EXPECT_EQ(states, (std::vector<int>{120, 240, 360, 240}));
}

TEST_F(MainWindowTest, NoMouseEventWhileTheDeviceIsDisabledOrTheInputAbsent) {
    pInput->bMouseEnabled = false;
    Post(WM_LBUTTONDOWN, 0, 0);
    PumpMessages();
    EXPECT_TRUE(pInput->vEvents.empty());
    // Now nothing is registered as input, and both the mouse and the language message have to cope
    // with that. The double stays alive through pInput, so its lists can still be read.
    oInputSlot.Set(nullptr);
    Post(WM_LBUTTONDOWN, 0, 0);
    Post(WM_INPUTLANGCHANGE, 204, 0);
    PumpMessages();
    EXPECT_TRUE(pInput->vEvents.empty());
    EXPECT_TRUE(pInput->vCodePages.empty());
}

TEST_F(MainWindowTest, TheCloseBoxRequestsQuitOnTheNextPump) {
    Post(WM_CLOSE, 0, 0);
    // Posting alone changes nothing; the request appears when the pump delivers the message, and
    // the window itself survives it.
    EXPECT_FALSE(IsQuitRequested());
    PumpMessages();
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_TRUE(IsWindow(GetMainWindow()));
    ClearQuitRequest();
    EXPECT_FALSE(IsQuitRequested());
}

// The system's request to end closes the window as the close box does; a
// second request, by the same signal or another, ends the program at once. A
// signal the program was started ignoring stays ignored, before and after.
// Each case in a child process, which the test's own signals stay out of;
// it writes whether quit was asked before and after the first signal, then
// "!" if it outlived the second.
TEST_F(MainWindowTest, AnEndSignalRequestsQuitOnTheNextPumpAndASecondOneEnds) {
    // A row names the signal ignored from the start (0 for none), the two signals raised, the text
    // expected from the child and the signal that ends it (0 for a normal exit). With SIGTERM then
    // SIGINT the child writes "-q" and dies of SIGINT before "!". With SIGHUP ignored and raised
    // twice, no quit is asked and it lives on: "--!".
    const struct {
        int ignored;
        int first;
        int second;
        const char* written;
        int endingSignal;
    } cases[] = {
        {0, SIGTERM, SIGTERM, "-q", SIGTERM}, {0, SIGINT, SIGINT, "-q", SIGINT},
        {0, SIGHUP, SIGHUP, "-q", SIGHUP},    {0, SIGTERM, SIGINT, "-q", SIGINT},
        {0, SIGINT, SIGHUP, "-q", SIGHUP},    {SIGHUP, SIGHUP, SIGHUP, "--!", 0},
        {SIGINT, SIGTERM, SIGINT, "-q!", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ignored << " ignored, " << c.first << " then " << c.second);
        const SChildEnd end = RunInChild([&c](int out) {
            if (c.ignored != 0)
                signal(c.ignored, SIG_IGN);
            // Comes after the ignoring is set up, since the point is that watching respects what
            // the program was started with.
            WatchEndSignals();
            PumpMessages();
            const char before = IsQuitRequested() ? 'q' : '-';
            raise(c.first);
            PumpMessages();
            const char after = IsQuitRequested() ? 'q' : '-';
            const char seen[] = {before, after};
            // Written straight to the descriptor, because text still in a stdio buffer would be
            // lost when the second signal ends the child. A failed write leaves with code 2, which
            // no case expects.
            if (write(out, seen, sizeof seen) != static_cast<ssize_t>(sizeof seen))
                _exit(2);
            raise(c.second);
            if (write(out, "!", 1) != 1)
                _exit(2);
        });
        ASSERT_FALSE(end.timedOut);
        EXPECT_EQ(end.written, c.written);
        if (c.endingSignal != 0) {
            EXPECT_TRUE(end.signalled);
            EXPECT_EQ(end.signalNumber, c.endingSignal);
        } else {
            EXPECT_TRUE(end.exited);
            EXPECT_EQ(end.exitCode, 0);
        }
    }
}

TEST_F(MainWindowTest, ActivationFollowsTheApplicationMessages) {
    // Losing the application's focus also minimises the window, and regaining it restores it; the
    // WM_ACTIVATE cases below look at the active flag alone.
    Post(WM_ACTIVATEAPP, 0, 0);
    PumpMessages();
    EXPECT_FALSE(IsAppActive());
    EXPECT_TRUE(IsIconic(GetMainWindow()));
    Post(WM_ACTIVATEAPP, 1, 0);
    PumpMessages();
    EXPECT_TRUE(IsAppActive());
    EXPECT_FALSE(IsIconic(GetMainWindow()));
    const struct {
        WPARAM wParam;
        bool active;
    } ACTIVATIONS[] = {{WA_INACTIVE, false}, {WA_CLICKACTIVE, true}, {WA_INACTIVE, false}, {WA_ACTIVE, true}};
    // The values alternate and start from an active window, so each message has to change the flag
    // to pass.
    for (const auto& test : ACTIVATIONS) {
        Post(WM_ACTIVATE, test.wParam, 0);
        PumpMessages();
        EXPECT_EQ(IsAppActive(), test.active) << test.wParam;
    }
    // Other activation codes change nothing.
    Post(WM_ACTIVATE, 3, 0);
    PumpMessages();
    EXPECT_TRUE(IsAppActive());
}

// The message carries a character set in wParam: 204 gives code page 1251 and 0 gives 1252. The
// unknown 3 must leave no entry, hence two entries for three messages.
TEST_F(MainWindowTest, AKeyboardLayoutChangeSetsTheInputCodePage) {
    Post(WM_INPUTLANGCHANGE, 204, 0);
    Post(WM_INPUTLANGCHANGE, 0, 0);
    Post(WM_INPUTLANGCHANGE, 3, 0);  // no such character set
    PumpMessages();
    EXPECT_EQ(pInput->vCodePages, (std::vector<int>{1251, 1252}));
}

// Uses SendMessageA, which calls the procedure at once and hands back its result; a posted message
// has no result to read.
TEST_F(MainWindowTest, ResultsOfTheWindowProcedure) {
    HWND window = GetMainWindow();
    const struct {
        UINT message;
        WPARAM wParam;
        LRESULT result;
    } CASES[] = {
        {WM_SYSCOMMAND, SC_SIZE, 1},
        {WM_SYSCOMMAND, SC_MOVE, 1},
        {WM_SYSCOMMAND, SC_MAXIMIZE, 1},
        {WM_SYSCOMMAND, SC_KEYMENU, 1},
        {WM_SYSCOMMAND, SC_SCREENSAVE, 1},
        {WM_SYSCOMMAND, SC_MONITORPOWER, 1},
        // Exact values only: the low four bits are not masked off.
        {WM_SYSCOMMAND, SC_MOVE + 2, 0},
        {WM_SYSCOMMAND, SC_MINIMIZE, 0},
        {WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 1},
        {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 1},
        {WM_POWERBROADCAST, 4, 0},
        {WM_NCHITTEST, 0, 1},
        {WM_SETCURSOR, 0, 0},
    };
    for (const auto& test : CASES)
        EXPECT_EQ(SendMessageA(window, test.message, test.wParam, 0), test.result)
            << test.message << " " << test.wParam;
    // Zeroed first, so the 100 by 100 minimum can only have been written while the message was
    // handled.
    MINMAXINFO limits = {};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 100);
    EXPECT_EQ(limits.ptMinTrackSize.y, 100);
    // The close box does not close the window itself.
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    PumpMessages();
    EXPECT_TRUE(IsQuitRequested());
}

// Each coordinate keeps 15 bits: x in bits 0 to 14, y in bits 15 to 29, with bit 30 set
// throughout. In the last case 0xFFFF becomes 0x7FFF and 0x8001 becomes 1, giving 0x4000FFFF. The
// largest result, 0x7FFFFFFF, still fits a positive int.
TEST_F(MainWindowTest, PackedMousePositions) {
    const struct {
        WORD x;
        WORD y;
        int packed;
    } CASES[] = {
        {0, 0, 0x40000000},
        {1, 0, 0x40000001},
        {0, 1, 0x40008000},
        {0x7FFF, 0x7FFF, 0x7FFFFFFF},
        // Bit 15 of either coordinate is dropped.
        {0xFFFF, 0x8001, 0x40000000 | (1 << 15) | 0x7FFF},
    };
    for (const auto& test : CASES)
        EXPECT_EQ(PackMousePosition(MAKELPARAM(test.x, test.y)), test.packed) << test.x << "," << test.y;
}

TEST_F(MainWindowTest, TheSplashIsCentredAndGoesWhenHidden) {
    ShowSplashScreen(nullptr, true);
    HWND splash = GetSplashScreen();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(IsWindowVisible(splash));
    char title[32];
    GetWindowTextA(splash, title, sizeof title);
    EXPECT_STREQ(title, TITLE);
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(splash, &rect));
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // On a screen of 1024 by 768, for example, the left edge is (1024 - 600) / 2 = 212 and the top
    // (768 - 352) / 2 = 208.
    EXPECT_EQ(rect.left, (screenWidth - 600) / 2);
    EXPECT_EQ(rect.top, (screenHeight - 352) / 2);
    EXPECT_EQ(rect.right - rect.left, 600);
    EXPECT_EQ(rect.bottom - rect.top, 352);
    HWND bitmap = GetDlgItem(splash, 1001);
    ASSERT_TRUE(GetWindowRect(bitmap, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.bottom, 352);
    // Showing again keeps the one dialog.
    ShowSplashScreen(nullptr, true);
    EXPECT_EQ(GetSplashScreen(), splash);
    ShowSplashScreen(nullptr, false);
    EXPECT_EQ(GetSplashScreen(), nullptr);
    EXPECT_FALSE(IsWindow(splash));
    // Hiding when no splash is left has to be harmless.
    ShowSplashScreen(nullptr, false);
}

}  // namespace
