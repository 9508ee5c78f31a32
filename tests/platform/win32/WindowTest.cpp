/*
 * Checks the platform layer's windows: classes, creation, message queue, activation, dialogs and
 * character sets. The window and dialog procedures append what they get to one shared list, which
 * tests compare with the expected messages. Sent messages reach that list at once, while posted
 * ones wait in the queue until a test peeks or gets and then dispatches them. The fixture
 * registers a class for each test and afterwards destroys its windows and empties the queue, since
 * the tests run one after another in the same process.
 */
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a window procedure received, in order.
std::vector<MSG>& Received() {
    // Window procedures are plain functions without access to the fixture, so the list is shared
    // by the whole process. It has no lock: procedures must run on the test's thread only.
    static std::vector<MSG> received;
    return received;
}

// The answer 42 to WM_USER + 1 lets a test see that SendMessageA hands back the procedure's own
// result. Other messages go on to the default handling, which WM_CLOSE needs to destroy the
// window.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Received().push_back(MSG{window, message, wParam, lParam, 0, {}});
    return message == WM_USER + 1 ? 42 : DefWindowProcA(window, message, wParam, lParam);
}

// Drops wParam and records 0 in its place, so tests can compare only the window, message and
// lParam of dialog messages.
intptr_t DialogProc(HWND dialog, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
    Received().push_back(MSG{dialog, message, 0, lParam, 0, {}});
    return message == WM_INITDIALOG ? 1 : 0;
}

// A class of its own per test, so that tests never meet each other's windows.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Received().clear();
        // For example "WindowTest.PeekFiltersByWindowAndRange". The name is a member, so the
        // pointer given to the class below stays valid through the test.
        sClassName =
            std::string("WindowTest.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = 48;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = sClassName.c_str();
        nAtom = RegisterClassExA(&windowClass);
        ASSERT_NE(nAtom, 0);
    }
    void TearDown() override {
        // Tests may already have destroyed some of these; a second DestroyWindow merely returns
        // FALSE.
        for (HWND window : vWindows)
            DestroyWindow(window);
        MSG message;
        // Messages left behind would otherwise turn up in the next test's peeks.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Makes a hidden 640 by 480 window at the origin and lists it for TearDown, so a test need not
    // destroy it itself.
    HWND Create(const char* title = "title") {
        HWND window = CreateWindowExA(0, sClassName.c_str(), title, WS_POPUP, 0, 0, 640, 480, nullptr,
                                      nullptr, nullptr, nullptr);
        vWindows.push_back(window);
        return window;
    }

    std::string sClassName;
    ATOM nAtom = 0;
    std::vector<HWND> vWindows;
};

std::vector<UINT> Messages(const std::vector<MSG>& messages) {
    std::vector<UINT> codes;
    for (const MSG& message : messages)
        codes.push_back(message.message);
    return codes;
}

TEST_F(WindowTest, ClassesAreRegisteredOnceByNameWithoutRegardToCase) {
    WNDCLASSEXA again = {};
    again.cbSize = 48;
    again.lpfnWndProc = RecordingProc;
    std::string upper = sClassName;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    again.lpszClassName = upper.c_str();
    // SetUp has registered this name already, and the change to upper case does not make it a new
    // one.
    EXPECT_EQ(RegisterClassExA(&again), 0);
    // An unused name, so that the refusal can only come from the size.
    again.lpszClassName = "WindowTest.OtherSize";
    again.cbSize = 40;
    EXPECT_EQ(RegisterClassExA(&again), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    EXPECT_EQ(
        CreateWindowExA(0, "WindowTest.NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowTest, CreatingSendsCreateAndTheWindowIsFoundByClassAndTitle) {
    HWND window = Create("first");
    ASSERT_NE(window, nullptr);
    // Creation sends WM_CREATE directly, before CreateWindowExA returns, with nothing dispatched
    // in between.
    EXPECT_EQ(Messages(Received()), std::vector<UINT>{WM_CREATE});
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(FindWindowA(sClassName.c_str(), "first"), window);
    // The atom from registration can stand in for the class name.
    EXPECT_EQ(FindWindowA(MAKEINTATOM(nAtom), "first"), window);
    // Titles, unlike class names, are compared with regard to case.
    EXPECT_EQ(FindWindowA(sClassName.c_str(), "First"), nullptr);
    EXPECT_EQ(FindWindowA("WindowTest.NoSuchClass", nullptr), nullptr);
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
}

TEST_F(WindowTest, PostedMessagesArriveInOrderThroughDispatch) {
    HWND window = Create();
    Received().clear();
    // The negative lParam, -1034 for the first message, shows that the sign survives the queue.
    for (UINT code = WM_USER + 10; code < WM_USER + 13; ++code)
        ASSERT_TRUE(PostMessageA(window, code, code, -static_cast<LPARAM>(code)));
    // Posting only queues; the procedure runs in DispatchMessageA.
    EXPECT_TRUE(Received().empty());
    MSG message;
    // A peek without removal leaves the message first in line.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 10);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    ASSERT_EQ(Received().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Received()[i].hwnd, window);
        EXPECT_EQ(Received()[i].message, WM_USER + 10 + i);
        EXPECT_EQ(Received()[i].lParam, -static_cast<LPARAM>(WM_USER + 10 + i));
    }
}

// The queue holds 1 and 3 for the first window and 2 for the second, told apart by wParam. The
// window filter takes 2 and the range filter takes 3, both past the older 1, which keeps its place
// and comes out last. A range of 0 to 0 means no limit.
TEST_F(WindowTest, PeekFiltersByWindowAndRange) {
    HWND first = Create("a");
    HWND second = Create("b");
    PostMessageA(first, WM_USER + 1, 1, 0);
    PostMessageA(second, WM_USER + 2, 2, 0);
    PostMessageA(first, WM_CLOSE, 3, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&message, second, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, QuitComesAfterEverythingElseAndOnlyOnce) {
    HWND window = Create();
    PostQuitMessage(7);
    // Posted after the quit request and yet delivered first, since WM_QUIT waits until the queue
    // has nothing else.
    PostMessageA(window, WM_USER + 3, 0, 0);
    MSG message;
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 3);
    // FALSE is what ends a message loop; the message is still filled in, with the exit code in
    // wParam.
    EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, GetMessageWaitsForAMessageFromAnotherThread) {
    HWND window = Create();
    // The post may come before or after GetMessageA starts to wait, and both must work. The
    // message goes to the queue of the thread that created the window, not to the poster's own.
    std::thread poster([window] { PostMessageA(window, WM_USER + 4, 4, 0); });
    MSG message;
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(message.message, WM_USER + 4);
    EXPECT_EQ(message.hwnd, window);
}

TEST_F(WindowTest, DestroyingDropsTheWindowsMessagesAndCloseDestroysByDefault) {
    HWND kept = Create("kept");
    HWND gone = Create("gone");
    PostMessageA(gone, WM_USER + 5, 0, 0);
    PostMessageA(kept, WM_USER + 6, 0, 0);
    Received().clear();
    EXPECT_EQ(SendMessageA(gone, WM_CLOSE, 0, 0), 0);
    // The procedure passes WM_CLOSE to the default handling, which destroys the window and so
    // sends WM_DESTROY before SendMessageA returns.
    EXPECT_EQ(Messages(Received()), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(PostMessageA(gone, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(gone));
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    // The message for the destroyed window was posted first, so finding this one at the front
    // shows that the other was dropped.
    EXPECT_EQ(message.hwnd, kept);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(SendMessageA(kept, WM_USER + 1, 0, 0), 42);
    // The same message that gives 42 for a live window gives 0 here, as no procedure is called.
    EXPECT_EQ(SendMessageA(gone, WM_USER + 1, 0, 0), 0);
}

TEST_F(WindowTest, ShowingMinimisingAndRestoring) {
    HWND window = Create();
    // ShowWindow returns whether the window was visible before the call, not whether it worked:
    // FALSE here, and TRUE for the next call.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(window));
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window));
    ShowWindow(window, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(SetForegroundWindow(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    DestroyWindow(window);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

// As Windows does, a top-level window shown becomes the active one, and the
// windows concerned are told; children, minimising and hiding activate
// nothing, nor does showing the active window again.
TEST_F(WindowTest, ShowingATopLevelWindowActivatesIt) {
    HWND first = Create("first");
    HWND second = Create("second");
    HWND child = CreateWindowExA(0, sClassName.c_str(), "child", WS_CHILD, 0, 0, 10, 10, first, nullptr,
                                 nullptr, nullptr);
    vWindows.push_back(child);
    // Takes the list and empties it, so that each comparison covers only the steps since the last
    // one.
    const auto received = [] {
        std::vector<MSG> taken = Received();
        Received().clear();
        return taken;
    };
    const auto same = [](const std::vector<MSG>& got, const std::vector<MSG>& expected) {
        // Stops only this lambda when the lengths differ, which keeps the loop from reading past
        // the shorter list.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].hwnd, expected[i].hwnd) << i;
            EXPECT_EQ(got[i].message, expected[i].message) << i;
            EXPECT_EQ(got[i].wParam, expected[i].wParam) << i;
            EXPECT_EQ(got[i].lParam, expected[i].lParam) << i;
        }
    };
    const auto handle = [](HWND window) { return reinterpret_cast<LPARAM>(window); };
    // Throws away the WM_CREATE messages of the three windows.
    received();

    ShowWindow(child, SW_SHOW);
    ShowWindow(first, SW_MINIMIZE);
    ShowWindow(first, SW_HIDE);
    same(received(), {});
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    ShowWindow(first, SW_SHOW);
    // With no window active before, the application is activated first and then the window; lParam
    // is 0 because no other window lost its place.
    same(received(), {{first, WM_ACTIVATEAPP, TRUE, 0, 0, {}}, {first, WM_ACTIVATE, WA_ACTIVE, 0, 0, {}}});
    EXPECT_EQ(GetForegroundWindow(), first);
    ShowWindow(first, SW_RESTORE);
    same(received(), {});

    ShowWindow(second, SW_SHOWNORMAL);
    // Moving between two windows of the application sends no WM_ACTIVATEAPP. The window that loses
    // is told first, and each message names the other window in lParam.
    same(received(), {{first, WM_ACTIVATE, WA_INACTIVE, handle(second), 0, {}},
                      {second, WM_ACTIVATE, WA_ACTIVE, handle(first), 0, {}}});
    EXPECT_EQ(GetForegroundWindow(), second);

    // Leaves no window active, although the first is still visible. Showing that one again
    // therefore counts as a fresh activation, with WM_ACTIVATEAPP, and not as the silent repeat
    // seen earlier.
    DestroyWindow(second);
    received();
    ShowWindow(first, SW_RESTORE);
    same(received(), {{first, WM_ACTIVATEAPP, TRUE, 0, 0, {}}, {first, WM_ACTIVATE, WA_ACTIVE, 0, 0, {}}});
}

TEST_F(WindowTest, SetWindowPosMovesSizesAndShows) {
    HWND window = Create();
    // Flags of 0 move and size the window but leave it hidden.
    EXPECT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 10, 20, 300, 200, 0));
    EXPECT_FALSE(IsWindowVisible(window));
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    // The rectangle holds edges, not sizes: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(rect.right, 310);
    EXPECT_EQ(rect.bottom, 220);
    EXPECT_TRUE(SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW));
    EXPECT_TRUE(IsWindowVisible(window));
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
    DestroyWindow(window);
    EXPECT_FALSE(SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 1, 1, SWP_SHOWWINDOW));
}

TEST_F(WindowTest, DialogsComeFromTheirTemplatesWithTheirControls) {
    AddDialogResource("WINDOW_TEST_DIALOG", SDialogResource{200, 100, {1, 1001}});
    EXPECT_EQ(CreateDialogParamA(nullptr, "WINDOW_TEST_NO_DIALOG", GetDesktopWindow(), DialogProc, 0),
              nullptr);
    // The last argument, 99, reaches the procedure as the lParam of WM_INITDIALOG.
    HWND dialog = CreateDialogParamA(nullptr, "WINDOW_TEST_DIALOG", GetDesktopWindow(), DialogProc, 99);
    ASSERT_NE(dialog, nullptr);
    vWindows.push_back(dialog);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, WM_INITDIALOG);
    EXPECT_EQ(Received()[0].lParam, 99);
    HWND control = GetDlgItem(dialog, 1001);
    EXPECT_TRUE(IsWindow(control));
    // The template lists controls 1 and 1001 only, so 2 has no window.
    EXPECT_EQ(GetDlgItem(dialog, 2), nullptr);
    EXPECT_TRUE(SetWindowTextA(dialog, "splash"));
    char text[4];
    // Four bytes hold three characters and the end, so "splash" is cut to "spl"; the result counts
    // the characters without the end.
    EXPECT_EQ(GetWindowTextA(dialog, text, sizeof text), 3);
    EXPECT_STREQ(text, "spl");
    DestroyWindow(dialog);
    // Controls go with their dialog, so their handles must not be used after it.
    EXPECT_FALSE(IsWindow(control));
}

TEST_F(WindowTest, CharacterSetsGiveTheirCodePages) {
    const struct {
        uintptr_t charset;
        BOOL known;
        UINT codePage;
    } CASES[] = {{0, TRUE, 1252}, {204, TRUE, 1251}, {238, TRUE, 1250}, {128, TRUE, 932}, {1, FALSE, 0}};
    for (const auto& test : CASES) {
        CHARSETINFO info = {};
        // With TCI_SRCCHARSET the character set's number travels in the pointer argument itself
        // and is not an address. For the unknown set 1 the code page stays at the 0 it was given
        // above.
        EXPECT_EQ(TranslateCharsetInfo(reinterpret_cast<DWORD*>(test.charset), &info, TCI_SRCCHARSET),
                  test.known)
            << test.charset;
        EXPECT_EQ(info.ciACP, test.codePage) << test.charset;
    }
    CHARSETINFO info = {};
    // The loop has shown that 204 is known, so the refusal comes from the flag alone.
    EXPECT_FALSE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(204), &info, 2));
}

}  // namespace
