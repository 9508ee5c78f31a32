#pragma once
// Windows, window classes, message queues and dialogs, headless. Each thread
// has a real message queue: posted messages wait in it in order until the
// thread peeks or gets them, and DispatchMessageA calls the window procedure
// of the message's window. Windows are records in the process: they keep
// their class, title, style, rectangle, shown and minimised states, owner
// thread and children, and are never drawn. A dialog comes from a template
// that the program adds by name (AddDialogResource), as a resource would be
// compiled in; its controls are child windows found by their identifiers.
//
// Kept: window classes by name or atom, window procedures and DefWindowProcA's
// close handling, posting, peeking (with or without removal, filtered by
// window and message range), blocking GetMessageA, WM_QUIT delivered after
// the other posted messages, the foreground window, FindWindowA by class and
// title, and the activation of a top-level window that ShowWindow shows,
// restores or shows normally: it becomes the foreground window and it, the
// window it replaces and the application are told (WM_ACTIVATE,
// WM_ACTIVATEAPP). Dropped: painting, input devices and keyboard
// translation, sent messages between threads (SendMessageA calls the
// procedure at once), icons and cursors (null), windows of other processes
// (FindWindowA finds this process's windows only), the other messages that
// Windows itself generates when a window is shown, activated or moved.

#include <cstdint>
#include <vector>

#include "platform/win32/Types.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = WORD;
using HICON = struct HICON__*;
using HCURSOR = HICON;
using HBRUSH = struct HBRUSH__*;
using HMENU = struct HMENU__*;
using HGDIOBJ = void*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using DLGPROC = intptr_t (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct CHARSETINFO {
    UINT ciCharset;
    UINT ciACP;
    FONTSIGNATURE fs;
};

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE's low word.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND's commands.
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_POWERBROADCAST's events.
constexpr WPARAM PBT_APMQUERYSUSPEND = 0x0000;
constexpr WPARAM PBT_APMRESUMESUSPEND = 0x0007;

// WM_NCHITTEST's answer for the client area.
constexpr LRESULT HTCLIENT = 1;

// Class and window styles.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;

// SetWindowPos's place in the stacking order and flag.
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// ShowWindow's commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;

// PeekMessageA's removal flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// GetSystemMetrics's indices.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// GetStockObject's brush.
constexpr int NULL_BRUSH = 5;

// TranslateCharsetInfo's flag: the first argument holds the character set.
constexpr DWORD TCI_SRCCHARSET = 1;

// The size of the headless screen.
constexpr int HEADLESS_SCREEN_WIDTH = 1024;
constexpr int HEADLESS_SCREEN_HEIGHT = 768;

constexpr WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
// A class atom passed where a class name goes.
inline LPCSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom)); }
// A message's packed position or pair of words.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// The calling thread's identifier, never 0.
DWORD GetCurrentThreadId();

// 0 when the structure is null or of the wrong size, the name is missing or
// a class of that name (compared without regard to ASCII case) exists.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// The class is named or given as MAKEINTATOM. Null for an unknown class or a
// parent that is no window. The procedure receives WM_CREATE before the
// handle is returned. The window is owned by the calling thread.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
// Sends WM_DESTROY, then forgets the window and its children; messages
// still queued for them are dropped. FALSE for no window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The first window of the class (name or atom; null: any) and title (null:
// any), compared exactly; null when none.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
// Whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Moves and sizes the window as MoveWindow does, and shows it with
// SWP_SHOWWINDOW; there is no stacking order to change. FALSE for no window.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SetWindowTextA(HWND window, LPCSTR text);
// The length copied, the text cut to the buffer with its zero.
int GetWindowTextA(HWND window, LPSTR text, int size);
HWND GetDesktopWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
BOOL BringWindowToTop(HWND window);
// The window itself: no popups are owned.
HWND GetLastActivePopup(HWND window);
// The thread that created the window, 0 for no window; the process is this one.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// Queues the message for the window's thread (the calling thread's own
// queue for a null window); FALSE for a window that is not one.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once; 0 for no window.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT is delivered once the calling thread's queue holds nothing else.
void PostQuitMessage(int exitCode);
// The calling thread's first message that matches (window null: any; range
// 0, 0: all); FALSE at once when none does.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag);
// Waits for a matching message and removes it; 0 for WM_QUIT.
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// No keyboard messages: nothing to translate, FALSE.
BOOL TranslateMessage(const MSG* message);
// The window procedure's result; 0 for a message without a window.
LRESULT DispatchMessageA(const MSG* message);
// WM_CLOSE destroys the window; WM_NCHITTEST answers HTCLIENT; every other
// message 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// No cursor is shown: the previous cursor handed in, first null.
HCURSOR SetCursor(HCURSOR cursor);
// TRUE; nothing is clipped.
BOOL ClipCursor(const RECT* rect);
// No icon resources: null.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// A handle that stands for the stock object; null for an unknown index.
HGDIOBJ GetStockObject(int index);
// The headless screen's size for SM_CXSCREEN and SM_CYSCREEN, else 0.
int GetSystemMetrics(int index);
// With TCI_SRCCHARSET the pointer's value is the character set; fills the
// set and its ANSI code page. FALSE for another flag or an unknown set.
BOOL TranslateCharsetInfo(DWORD* source, CHARSETINFO* info, DWORD flags);

// A dialog as a resource holds it: its size in dialog units and the
// identifiers of its controls.
struct SDialogResource {
    int width;
    int height;
    std::vector<int> controls;
};
// Makes the template available to CreateDialogParamA under the name.
void AddDialogResource(LPCSTR name, const SDialogResource& resource);
// A hidden dialog of the named template with a child window per control;
// the procedure receives WM_INITDIALOG with the parameter before the handle
// is returned. Null for an unknown template.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                        LPARAM initParam);
// The dialog's control of that identifier, or null.
HWND GetDlgItem(HWND dialog, int controlId);
