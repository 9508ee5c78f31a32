/*
 * Runs the game's main window, its splash dialog and the message pump on one shared state, reached
 * through State(). CreateMainWindow fills in the window that ShowMainWindow and SetAppActive work
 * on. PumpMessages takes messages off the queue and dispatches them to MainWindowProc, which turns
 * activation into the active flag and gamma, mouse messages into input events, and a close into a
 * quit message. The pump turns that message into a flag, which callers poll through
 * IsQuitRequested and reset through ClearQuitRequest.
 */
#include "game/shell/window/MainWindow.h"

#include <string>

#include "base/KavioBinding.h"
#include "game/shell/systems/GameSystems.h"
#include "outside/input/IInput.h"
#include "outside/scene/ICursor.h"
#include "platform/win32/EndSignals.h"
#include "platform/win32/Timers.h"

namespace {

constexpr int ICON_ID = 102;
constexpr char SPLASH_DIALOG[] = "IDD_SPLASH_SCREEN";
constexpr int SPLASH_BITMAP_CONTROL = 1001;
constexpr int SPLASH_WIDTH = 600;
constexpr int SPLASH_HEIGHT = 352;
// The splash dialog as the program's resources hold it: its size in dialog
// units and its hidden OK and Cancel buttons beside the bitmap.
const SDialogResource SPLASH_RESOURCE = {400, 217, {1, 2, SPLASH_BITMAP_CONTROL}};

constexpr LONG MIN_TRACK_SIZE = 100;

// The input module's mouse codes.
constexpr int MOUSE_LEFT = 12;
constexpr int MOUSE_RIGHT = 13;
constexpr int MOUSE_MIDDLE = 14;
// A flag added to a button's code: a left double click is 12 | 0x4000 = 0x400C.
constexpr int MOUSE_DOUBLE_CLICK = 0x4000;
constexpr int BUTTON_DOWN = 128;
constexpr int BUTTON_UP = 0;

constexpr uint32_t POSITION_FLAG = 0x40000000;
constexpr uint32_t POSITION_MASK = 0x7FFF;
constexpr int POSITION_Y_SHIFT = 15;

// A null window or splash means that it does not exist yet; a classAtom of 0 means that no
// registration has succeeded.
struct SMainWindowState {
    std::string title = " Ostenval Game";
    std::string className = "TAMSEL_RTS_ENGINE";
    HINSTANCE instance = nullptr;
    ATOM classAtom = 0;
    HWND window = nullptr;
    bool active = false;
    bool quitRequested = false;
    HWND splash = nullptr;
    int wheelTotal = 0;
};

SMainWindowState& State() {
    static SMainWindowState state;
    return state;
}

ATOM RegisterMainWindowClass() {
    SMainWindowState& state = State();
    // CS_DBLCLKS is what makes Windows send the double-click messages that MouseButton maps. The
    // null brush leaves the background unpainted, and without a class cursor the pointer is left
    // to the WM_SETCURSOR handling.
    const WNDCLASSEXA windowClass = {48,
                                     CS_DBLCLKS,
                                     MainWindowProc,
                                     0,
                                     0,
                                     state.instance,
                                     LoadIconA(state.instance, MAKEINTATOM(ICON_ID)),
                                     nullptr,
                                     static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)),
                                     nullptr,
                                     state.className.c_str(),
                                     LoadIconA(state.instance, MAKEINTATOM(ICON_ID))};
    return RegisterClassExA(&windowClass);
}

// The class by its atom, or by its name when it was registered before.
LPCSTR MainWindowClass() {
    const SMainWindowState& state = State();
    return state.classAtom != 0 ? MAKEINTATOM(state.classAtom) : state.className.c_str();
}

// True when no window of the class and title exists; otherwise brings that
// one forward (unless it is already in front and not minimised) and false.
bool ActivatePreviousInstance(LPCSTR windowClass, const char* title) {
    HWND previous = FindWindowA(windowClass, title);
    if (previous == nullptr)
        return true;
    HWND foreground = GetForegroundWindow();
    // When the foreground window belongs to the same thread as the one found, that program is
    // already in front, and only a minimised window still needs restoring.
    if (foreground != nullptr &&
        GetWindowThreadProcessId(foreground, nullptr) == GetWindowThreadProcessId(previous, nullptr) &&
        !IsIconic(previous))
        return false;
    // This is the popup last active in that window, such as an open dialog, or the window itself
    // if it has none.
    HWND popup = GetLastActivePopup(previous);
    if (IsIconic(popup))
        ShowWindow(popup, SW_RESTORE);
    BringWindowToTop(popup);
    SetForegroundWindow(popup);
    return false;
}

void SendMouseEvent(int code, int state, LPARAM lParam) {
    auto* input = FindSingleton<IInput>(SINGLETON_INPUT);
    // Events are dropped while the input module is absent or its mouse is disabled.
    if (input == nullptr || !input->IsDeviceEnabled(INPUT_DEVICE_MOUSE))
        return;
    input->AddMouseEvent(INPUT_DEVICE_MOUSE, code, state, timeGetTime(), PackMousePosition(lParam));
}

// The button's code and state for a mouse button message; false for another message.
bool MouseButton(UINT message, int* code, int* state) {
    // Windows sends a double-click message in place of the second button-down, so it counts as a
    // press here; the release that follows carries the plain code.
    static constexpr struct {
        UINT message;
        int code;
        int state;
    } buttons[] = {
        {WM_LBUTTONDOWN, MOUSE_LEFT, BUTTON_DOWN},
        {WM_LBUTTONUP, MOUSE_LEFT, BUTTON_UP},
        {WM_LBUTTONDBLCLK, MOUSE_LEFT | MOUSE_DOUBLE_CLICK, BUTTON_DOWN},
        {WM_RBUTTONDOWN, MOUSE_RIGHT, BUTTON_DOWN},
        {WM_RBUTTONUP, MOUSE_RIGHT, BUTTON_UP},
        {WM_RBUTTONDBLCLK, MOUSE_RIGHT | MOUSE_DOUBLE_CLICK, BUTTON_DOWN},
        {WM_MBUTTONDOWN, MOUSE_MIDDLE, BUTTON_DOWN},
        {WM_MBUTTONUP, MOUSE_MIDDLE, BUTTON_UP},
        {WM_MBUTTONDBLCLK, MOUSE_MIDDLE | MOUSE_DOUBLE_CLICK, BUTTON_DOWN},
    };
    for (const auto& button : buttons) {
        if (button.message == message) {
            *code = button.code;
            *state = button.state;
            return true;
        }
    }
    return false;
}

bool IsSwallowedSystemCommand(WPARAM command) {
    return command == SC_SIZE || command == SC_MOVE || command == SC_MAXIMIZE || command == SC_KEYMENU ||
           command == SC_SCREENSAVE || command == SC_MONITORPOWER;
}

void OnActivate(WPARAM wParam) {
    // The low word holds the activation kind; the high word tells whether the window is minimised
    // and must not enter the comparison.
    switch (LOWORD(wParam)) {
        case WA_INACTIVE:
            SetAppActive(false);
            ApplyGamma(false);
            // Frees the pointer to move over the whole desktop while another program is in front.
            ClipCursor(nullptr);
            break;
        case WA_ACTIVE:
        case WA_CLICKACTIVE:
            SetAppActive(true);
            ApplyGamma(true);
            break;
        default:
            break;
    }
}

void OnInputLanguageChange(WPARAM wParam) {
    CHARSETINFO charset = {};
    // wParam is the character set number itself, not an address: with TCI_SRCCHARSET the function
    // takes the value through its pointer parameter.
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(wParam), &charset, TCI_SRCCHARSET))
        return;
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->SetCodePage(static_cast<int>(charset.ciACP));
}

void OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    SMainWindowState& state = State();
    // The high word is signed, and one full notch is 120: 0xFF88 becomes -120, a notch back. The
    // event carries the running total, so two notches forward and one back send 120, 240, 120.
    const auto notches = static_cast<int16_t>(HIWORD(wParam));
    // A running total that wraps rather than overflows.
    state.wheelTotal =
        static_cast<int>(static_cast<uint32_t>(state.wheelTotal) + static_cast<uint32_t>(notches));
    SendMouseEvent(INPUT_CODE_MOUSE_WHEEL, state.wheelTotal, lParam);
}

intptr_t SplashDialogProc(HWND dialog, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (message != WM_INITDIALOG)
        return 0;
    // Centres the dialog in pixels, overriding the size in its resource: on a 1920 by 1080 screen
    // its corner is at 660, 364.
    MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - SPLASH_WIDTH) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - SPLASH_HEIGHT) / 2, SPLASH_WIDTH, SPLASH_HEIGHT, FALSE);
    HWND bitmap = GetDlgItem(dialog, SPLASH_BITMAP_CONTROL);
    if (IsWindow(bitmap))
        MoveWindow(bitmap, 0, 0, SPLASH_WIDTH, SPLASH_HEIGHT, FALSE);
    // For WM_INITDIALOG a nonzero result lets the system set the default focus; the 0 above leaves
    // other messages to the default dialog handling.
    return 1;
}

}  // namespace

bool CreateMainWindow(HINSTANCE instance, const char* title, const char* className, int width, int height) {
    SMainWindowState& state = State();
    state.title = title;
    state.className = className;
    state.instance = instance;
    state.classAtom = RegisterMainWindowClass();
    // The search runs before this program creates its own window, which would otherwise be found
    // as the previous one.
    if (!ActivatePreviousInstance(MainWindowClass(), state.title.c_str()))
        return false;
    // Messages reach MainWindowProc before this call returns and so before state.window is set.
    // The window has no WS_VISIBLE style and stays hidden until it is shown.
    state.window = CreateWindowExA(0, MainWindowClass(), state.title.c_str(), WS_POPUP, 0, 0, width, height,
                                   nullptr, nullptr, instance, nullptr);
    SetCursor(nullptr);
    return true;
}

void ShowMainWindow(bool show) {
    HWND window = State().window;
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    UpdateWindow(window);
}

void SetAppActive(bool active) {
    SMainWindowState& state = State();
    // ShowWindow can send activation messages that enter this function again through
    // MainWindowProc; the flag is already set by then.
    state.active = active;
    ShowWindow(state.window, active ? SW_RESTORE : SW_MINIMIZE);
}

void PumpMessages() {
    // The system's request to end closes the window, as its close box does.
    if (TakeEndSignal())
        PostMessageA(State().window, WM_CLOSE, 0, 0);
    MSG message = {};
    // Looking without removing ensures that GetMessageA is called only when something is queued,
    // so the pump does not block the caller's frame.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        // GetMessageA returns 0 for WM_QUIT, which has no window to be dispatched to. The loop
        // goes on until the queue is empty.
        if (!GetMessageA(&message, nullptr, 0, 0)) {
            State().quitRequested = true;
            continue;
        }
        if (message.message == WM_ACTIVATEAPP)
            SetAppActive(message.wParam != 0);
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool IsAppActive() { return State().active; }

bool IsQuitRequested() { return State().quitRequested; }

void ClearQuitRequest() { State().quitRequested = false; }

HWND GetMainWindow() { return State().window; }

void ShowSplashScreen(HINSTANCE instance, bool show) {
    SMainWindowState& state = State();
    if (!show) {
        if (state.splash != nullptr) {
            // The dialog is modeless, so it is ended with DestroyWindow. Clearing the handle lets
            // a later show create it anew.
            DestroyWindow(state.splash);
            state.splash = nullptr;
        }
        return;
    }
    if (state.splash == nullptr) {
        // The description is added before CreateDialogParamA looks the dialog up by name.
        AddDialogResource(SPLASH_DIALOG, SPLASH_RESOURCE);
        state.splash = CreateDialogParamA(instance, SPLASH_DIALOG, GetDesktopWindow(), SplashDialogProc, 0);
        SetWindowTextA(state.splash, state.title.c_str());
    }
    ShowWindow(state.splash, SW_SHOW);
    UpdateWindow(state.splash);
}

HWND GetSplashScreen() { return State().splash; }

// Packs x into bits 0 to 14 and y into bits 15 to 29, with the flag in bit 30, so the result is
// never negative. For x 100 and y 200 it is 0x40640064.
int PackMousePosition(LPARAM lParam) {
    const uint32_t x = LOWORD(static_cast<uintptr_t>(lParam)) & POSITION_MASK;
    const uint32_t y = HIWORD(static_cast<uintptr_t>(lParam)) & POSITION_MASK;
    return static_cast<int>(POSITION_FLAG | (y << POSITION_Y_SHIFT) | x);
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int code = 0;
    int buttonState = 0;
    // Cases that break also get the default handling at the end; those that return keep the
    // message from it.
    switch (message) {
        case WM_ACTIVATE:
            OnActivate(wParam);
            break;
        case WM_CLOSE:
            // Returning without DefWindowProcA, which would destroy the window, keeps it alive
            // until the program acts on the quit request.
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATEAPP:
            SetAppActive(wParam != 0);
            break;
        case WM_SETCURSOR:
            if (AreGameSystemsRunning()) {
                if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
                    cursor->OnSetCursor();
            }
            break;
        case WM_GETMINMAXINFO:
            if (auto* limits = reinterpret_cast<MINMAXINFO*>(lParam))
                limits->ptMinTrackSize = POINT{MIN_TRACK_SIZE, MIN_TRACK_SIZE};
            break;
        case WM_INPUTLANGCHANGE:
            OnInputLanguageChange(wParam);
            break;
        case WM_SYSCOMMAND:
            if (IsSwallowedSystemCommand(wParam))
                return 1;
            break;
        case WM_MOUSEWHEEL:
            OnMouseWheel(wParam, lParam);
            break;
        case WM_POWERBROADCAST:
            if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND)
                return 1;
            break;
        case WM_NCHITTEST:
            // 1 is HTCLIENT: the whole window counts as client area, so mouse buttons arrive as
            // the client messages that MouseButton knows.
            return 1;
        default:
            if (MouseButton(message, &code, &buttonState))
                SendMouseEvent(code, buttonState, lParam);
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
