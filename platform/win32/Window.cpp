/*
 * Imitates the Win32 window and message calls without a screen: windows are records in a map, and
 * showing, moving or titling one draws nothing. RegisterClassExA names a procedure,
 * CreateWindowExA ties a window to it, and posted messages wait in the queue of the window's
 * thread until GetMessageA or PeekMessageA takes them and DispatchMessageA calls the procedure.
 * SendMessageA skips the queue. The shared state sits in one SWindowing under a lock that is not
 * recursive, so code that holds it must not call a function that takes it.
 */
#include "platform/win32/Window.h"

#include <strings.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/Timers.h"

namespace {

struct SWindowClass {
    ATOM atom;
    std::string name;
    WNDPROC procedure;
};

struct SWindow {
    // Stays 0 for dialogs and their controls, which have no class, so a search by class name skips
    // them.
    ATOM atom = 0;
    std::string title;
    DWORD style = 0;
    RECT rect = {};
    bool visible = false;
    bool iconic = false;
    // A class window gets `procedure`, a dialog gets `dialogProcedure`, and a dialog's controls
    // get neither and fall to DefWindowProcA.
    WNDPROC procedure = nullptr;
    DLGPROC dialogProcedure = nullptr;
    DWORD thread = 0;
    HWND parent = nullptr;
    int controlId = 0;
};

struct SMessageQueue {
    std::deque<MSG> messages;
    // WM_QUIT is kept as a flag instead of a queued message, so messages posted after
    // PostQuitMessage still come out before it.
    bool quit = false;
    int exitCode = 0;
};

constexpr uintptr_t DESKTOP_WINDOW = 1;
// Handles are counted up from here, clear of null and of the desktop's 1, and are not reused, so a
// stale handle finds no window rather than a newer one.
constexpr uintptr_t FIRST_WINDOW = 0x10;
constexpr ATOM FIRST_ATOM = 0xC000;
constexpr uintptr_t LAST_INT_ATOM = 0xFFFF;
constexpr UINT WNDCLASSEXA_SIZE = 48;

// Everything the layer knows, behind one lock. Window procedures are always
// called with the lock released, since they call back into the layer.
struct SWindowing {
    std::mutex lock;
    std::condition_variable posted;
    std::vector<SWindowClass> classes;
    std::map<uintptr_t, SWindow> windows;
    uintptr_t nextWindow = FIRST_WINDOW;
    ATOM nextAtom = FIRST_ATOM;
    // Keyed by thread number; an entry appears when a thread first peeks, gets or quits, or is
    // first posted to. Map nodes stay put on insertion, so GetMessageA can keep a reference while
    // it waits.
    std::map<DWORD, SMessageQueue> queues;
    HWND foreground = nullptr;
    HCURSOR cursor = nullptr;
    std::map<std::string, SDialogResource> dialogs;
};

SWindowing& State() {
    // Built on first use, so static initialisers in other files may call into the layer whatever
    // order they run in.
    static SWindowing state;
    return state;
}

uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window); }
HWND Handle(uintptr_t key) { return reinterpret_cast<HWND>(key); }

// Null for a window that is not one. Call with the lock held.
SWindow* Find(SWindowing& state, HWND window) {
    // The desktop has no record and is not found here; callers that accept it test for its key
    // first.
    const auto found = state.windows.find(Key(window));
    return found != state.windows.end() ? &found->second : nullptr;
}

// Win32 lets a class name pointer carry an atom: 0xC000, the first atom given out, is at most
// 0xFFFF and so a number, while real strings lie higher. Null passes too, so callers test for it
// first.
bool IsIntAtom(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= LAST_INT_ATOM; }

// The class a name or atom names; null when none. Call with the lock held.
const SWindowClass* FindClass(const SWindowing& state, LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    for (const SWindowClass& windowClass : state.classes) {
        const bool match = IsIntAtom(name)
                               ? windowClass.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                               : ::strcasecmp(windowClass.name.c_str(), name) == 0;
        if (match)
            return &windowClass;
    }
    return nullptr;
}

bool Matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    if (window != nullptr && message.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

// The first matching message of the queue, removed when asked; WM_QUIT only
// once nothing else is queued. Call with the lock held.
bool Take(SMessageQueue& queue, MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    const auto found = std::find_if(queue.messages.begin(), queue.messages.end(), [&](const MSG& queued) {
        return Matches(queued, window, filterMin, filterMax);
    });
    if (found != queue.messages.end()) {
        *message = *found;
        if (remove)
            queue.messages.erase(found);
        return true;
    }
    // WM_QUIT ignores the message filter, but it is held back by a queued message, even one the
    // filter skips, and by a call limited to one window.
    if (!queue.quit || !queue.messages.empty() || window != nullptr)
        return false;
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.exitCode), 0, timeGetTime(), {}};
    if (remove)
        queue.quit = false;
    return true;
}

// Calls the window's procedure; a dialog's procedure answering 0 leaves the
// message to the default handling.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    DLGPROC dialogProcedure = nullptr;
    {
        // Copies both procedures out and drops the lock before calling: the procedure may call
        // back in, or destroy the window and with it the record.
        SWindowing& state = State();
        std::lock_guard guard(state.lock);
        const SWindow* found = Find(state, window);
        if (found == nullptr)
            return 0;
        procedure = found->procedure;
        dialogProcedure = found->dialogProcedure;
    }
    if (dialogProcedure != nullptr) {
        const intptr_t handled = dialogProcedure(window, message, wParam, lParam);
        return handled != 0 ? handled : DefWindowProcA(window, message, wParam, lParam);
    }
    return procedure != nullptr ? procedure(window, message, wParam, lParam)
                                : DefWindowProcA(window, message, wParam, lParam);
}

// `use` of the window's record, under the lock; `otherwise` for a window
// that is not one.
template <class R, class F>
R WithWindow(HWND window, R otherwise, F use) {
    // `use` runs with the lock held, so it may touch State() directly but must not call IsWindow,
    // SendMessageA or others that lock. It should return a copy, as the record can change once the
    // lock is released.
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    SWindow* found = Find(state, window);
    return found != nullptr ? use(*found) : otherwise;
}

// What Windows sends when a window it shows becomes the active one: the
// window that was active hears that it no longer is, the application hears
// that it has become active when none of its windows was, and the window
// hears that it is. The game runs its frames at full speed only while its
// window is active.
void TellActivation(HWND window, HWND previous) {
    // With A active, showing B sends A WM_ACTIVATE with WA_INACTIVE, then B WM_ACTIVATE with
    // WA_ACTIVE. With no window active, B hears WM_ACTIVATEAPP and then WM_ACTIVATE. Call this
    // without the lock.
    if (previous != nullptr && IsWindow(previous))
        SendMessageA(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    else
        SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
}

// Adds a window record and gives its handle. Call with the lock held.
HWND AddWindow(SWindowing& state, SWindow window) {
    const uintptr_t key = state.nextWindow++;
    state.windows.emplace(key, std::move(window));
    return Handle(key);
}

}  // namespace

DWORD GetCurrentThreadId() {
    // Numbers threads from 1 in the order in which they first ask, so 0 stays free for
    // GetWindowThreadProcessId to mean no window. It takes no lock of the layer, so callers may
    // hold it.
    static std::atomic<DWORD> nextThread{1};
    thread_local const DWORD thread = nextThread++;
    return thread;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != WNDCLASSEXA_SIZE ||
        windowClass->lpszClassName == nullptr || IsIntAtom(windowClass->lpszClassName))
        return 0;
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    if (FindClass(state, windowClass->lpszClassName) != nullptr)
        return 0;
    const ATOM atom = state.nextAtom++;
    state.classes.push_back({atom, windowClass->lpszClassName, windowClass->lpfnWndProc});
    return atom;
}

HWND CreateWindowExA(DWORD /*exStyle*/, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU /*menu*/, HINSTANCE /*instance*/,
                     LPVOID /*parameter*/) {
    HWND created = nullptr;
    {
        SWindowing& state = State();
        std::lock_guard guard(state.lock);
        const SWindowClass* windowClass = FindClass(state, className);
        if (windowClass == nullptr)
            return nullptr;
        if (parent != nullptr && Key(parent) != DESKTOP_WINDOW && Find(state, parent) == nullptr)
            return nullptr;
        SWindow window;
        window.atom = windowClass->atom;
        window.title = windowName != nullptr ? windowName : "";
        window.style = style;
        window.rect = RECT{x, y, x + width, y + height};
        window.visible = (style & WS_VISIBLE) != 0;
        window.procedure = windowClass->procedure;
        window.thread = GetCurrentThreadId();
        window.parent = parent;
        created = AddWindow(state, std::move(window));
    }
    // Sent once the record is stored and the lock released, so the procedure can already use the
    // handle, for instance to set the title.
    CallProcedure(created, WM_CREATE, 0, 0);
    return created;
}

BOOL DestroyWindow(HWND window) {
    if (!IsWindow(window) || Key(window) == DESKTOP_WINDOW)
        return FALSE;
    // The record is still there during WM_DESTROY, so the procedure can query its window; the lock
    // is taken only afterwards.
    CallProcedure(window, WM_DESTROY, 0, 0);
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    std::vector<HWND> gone = {window};
    // Gathers descendants level by level: `gone` grows while it is walked, which is why it is
    // indexed. A dialog's controls are found in the first pass, their own children in later ones.
    // Erasing waits until the walk over the map is finished.
    for (size_t i = 0; i < gone.size(); ++i) {
        for (const auto& [key, record] : state.windows) {
            if (record.parent == gone[i])
                gone.push_back(Handle(key));
        }
    }
    for (HWND each : gone) {
        state.windows.erase(Key(each));
        if (state.foreground == each)
            state.foreground = nullptr;
        // Drops what is still queued for the window, in whichever thread's queue, so it is not
        // dispatched later to a handle without a record.
        for (auto& [thread, queue] : state.queues)
            std::erase_if(queue.messages, [each](const MSG& message) { return message.hwnd == each; });
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    if (Key(window) == DESKTOP_WINDOW)
        return TRUE;
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    return Find(state, window) != nullptr ? TRUE : FALSE;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    const SWindowClass* windowClass = nullptr;
    if (className != nullptr) {
        windowClass = FindClass(state, className);
        if (windowClass == nullptr)
            return nullptr;
    }
    // The map is ordered by handle and handles count up, so the oldest match wins. A null class or
    // title leaves that test out; titles must match exactly, case included.
    for (const auto& [key, record] : state.windows) {
        if (windowClass != nullptr && record.atom != windowClass->atom)
            continue;
        if (windowName != nullptr && record.title != windowName)
            continue;
        return Handle(key);
    }
    return nullptr;
}

BOOL ShowWindow(HWND window, int command) {
    const bool activating = command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE;
    // Filled only when this call changes the active window. The optional tells no change apart
    // from a change where no window was active before, which holds null.
    std::optional<HWND> previous;
    const BOOL wasVisible = WithWindow(window, FALSE, [&](SWindow& found) {
        const BOOL visible = found.visible ? TRUE : FALSE;
        found.visible = command != SW_HIDE;
        if (command == SW_MINIMIZE)
            found.iconic = true;
        else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
            found.iconic = false;
        // A window inside another does not become the active one by being shown, and neither does
        // a dialog created with a parent.
        const bool topLevel = found.parent == nullptr || Key(found.parent) == DESKTOP_WINDOW;
        if (activating && topLevel && State().foreground != window)
            previous = std::exchange(State().foreground, window);
        return visible;
    });
    // Comes after WithWindow has released the lock, since the procedures called from here may call
    // back in.
    if (previous)
        TellActivation(window, *previous);
    return wasVisible;
}

BOOL UpdateWindow(HWND window) { return IsWindow(window); }

BOOL IsWindowVisible(HWND window) {
    return WithWindow(window, FALSE, [](const SWindow& found) { return found.visible ? TRUE : FALSE; });
}

BOOL IsIconic(HWND window) {
    return WithWindow(window, FALSE, [](const SWindow& found) { return found.iconic ? TRUE : FALSE; });
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL /*repaint*/) {
    return WithWindow(window, FALSE, [&](SWindow& found) {
        found.rect = RECT{x, y, x + width, y + height};
        return TRUE;
    });
}

BOOL SetWindowPos(HWND window, HWND /*insertAfter*/, int x, int y, int width, int height, UINT flags) {
    return WithWindow(window, FALSE, [&](SWindow& found) {
        found.rect = RECT{x, y, x + width, y + height};
        if ((flags & SWP_SHOWWINDOW) != 0)
            found.visible = true;
        return TRUE;
    });
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    if (Key(window) == DESKTOP_WINDOW) {
        *rect = RECT{0, 0, HEADLESS_SCREEN_WIDTH, HEADLESS_SCREEN_HEIGHT};
        return TRUE;
    }
    return WithWindow(window, FALSE, [rect](const SWindow& found) {
        *rect = found.rect;
        return TRUE;
    });
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    return WithWindow(window, FALSE, [text](SWindow& found) {
        found.title = text != nullptr ? text : "";
        return TRUE;
    });
}

int GetWindowTextA(HWND window, LPSTR text, int size) {
    if (text == nullptr || size <= 0)
        return 0;
    // The title is copied under the lock and cut outside it. `size` counts the closing zero: the
    // title "Window" with size 4 gives "Win" and returns 3.
    const std::string title =
        WithWindow(window, std::string(), [](const SWindow& found) { return found.title; });
    const size_t copied = std::min(title.size(), static_cast<size_t>(size - 1));
    std::memcpy(text, title.data(), copied);
    text[copied] = '\0';
    return static_cast<int>(copied);
}

HWND GetDesktopWindow() { return Handle(DESKTOP_WINDOW); }

HWND GetForegroundWindow() {
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    return state.foreground;
}

BOOL SetForegroundWindow(HWND window) {
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    if (Find(state, window) == nullptr)
        return FALSE;
    state.foreground = window;
    return TRUE;
}

BOOL BringWindowToTop(HWND window) { return IsWindow(window); }

HWND GetLastActivePopup(HWND window) { return window; }

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
    // The process number is a fixed 1, written only for an existing window; otherwise processId
    // stays untouched and the result is 0.
    return WithWindow(window, DWORD{0}, [processId](const SWindow& found) {
        if (processId != nullptr)
            *processId = 1;
        return found.thread;
    });
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SWindowing& state = State();
    {
        std::lock_guard guard(state.lock);
        // Without a window the message goes to the caller's own queue, and DispatchMessageA later
        // drops it for want of a procedure.
        DWORD thread = GetCurrentThreadId();
        if (window != nullptr) {
            const SWindow* found = Find(state, window);
            if (found == nullptr)
                return FALSE;
            thread = found->thread;
        }
        state.queues[thread].messages.push_back(MSG{window, message, wParam, lParam, timeGetTime(), {}});
    }
    // One condition variable serves all threads, so all waiters are woken and each looks in its
    // own queue again.
    state.posted.notify_all();
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs the procedure at once on the calling thread, whichever thread owns the window, and
    // returns its answer.
    return CallProcedure(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    SWindowing& state = State();
    {
        std::lock_guard guard(state.lock);
        SMessageQueue& queue = state.queues[GetCurrentThreadId()];
        queue.quit = true;
        queue.exitCode = exitCode;
    }
    state.posted.notify_all();
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    SMessageQueue& queue = state.queues[GetCurrentThreadId()];
    return Take(queue, message, window, filterMin, filterMax, (removeFlag & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    SWindowing& state = State();
    std::unique_lock guard(state.lock);
    SMessageQueue& queue = state.queues[GetCurrentThreadId()];
    // The predicate itself takes the message, under the lock. It runs before the first sleep and
    // after each wake, and its first success ends the wait, so one call removes one message.
    state.posted.wait(guard, [&] { return Take(queue, message, window, filterMin, filterMax, true); });
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* /*message*/) { return FALSE; }

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    return CallProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    switch (message) {
        case WM_CLOSE:
            // DestroyWindow calls the procedure again with WM_DESTROY, so the lock must be free
            // here.
            DestroyWindow(window);
            return 0;
        case WM_NCHITTEST:
            return HTCLIENT;
        default:
            return 0;
    }
}

HCURSOR SetCursor(HCURSOR cursor) {
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    return std::exchange(state.cursor, cursor);
}

BOOL ClipCursor(const RECT* /*rect*/) { return TRUE; }

HICON LoadIconA(HINSTANCE /*instance*/, LPCSTR /*name*/) { return nullptr; }

HGDIOBJ GetStockObject(int index) {
    static int nullBrush;
    return index == NULL_BRUSH ? &nullBrush : nullptr;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return HEADLESS_SCREEN_WIDTH;
        case SM_CYSCREEN:
            return HEADLESS_SCREEN_HEIGHT;
        default:
            return 0;
    }
}

BOOL TranslateCharsetInfo(DWORD* source, CHARSETINFO* info, DWORD flags) {
    // Character sets and their ANSI code pages.
    static constexpr struct {
        UINT charset;
        UINT codePage;
    } CHARSETS[] = {{0, 1252},   {128, 932},  {129, 949},  {134, 936},  {136, 950},
                    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
                    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
    if (flags != TCI_SRCCHARSET || info == nullptr)
        return FALSE;
    // With TCI_SRCCHARSET the pointer's value is itself the character set: 204 finds code page
    // 1251. A set that is not in the table leaves `info` untouched.
    const auto charset = static_cast<UINT>(reinterpret_cast<uintptr_t>(source));
    for (const auto& known : CHARSETS) {
        if (known.charset == charset) {
            *info = CHARSETINFO{known.charset, known.codePage, {}};
            return TRUE;
        }
    }
    return FALSE;
}

void AddDialogResource(LPCSTR name, const SDialogResource& resource) {
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    // Replaces a resource already held under this name. Case matters here, unlike in class names,
    // and dialogs already created keep their windows.
    state.dialogs[name] = resource;
}

HWND CreateDialogParamA(HINSTANCE /*instance*/, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                        LPARAM initParam) {
    HWND dialog = nullptr;
    {
        SWindowing& state = State();
        std::lock_guard guard(state.lock);
        const auto found = templateName != nullptr ? state.dialogs.find(templateName) : state.dialogs.end();
        if (found == state.dialogs.end())
            return nullptr;
        const DWORD thread = GetCurrentThreadId();
        SWindow window;
        window.style = WS_POPUP;
        window.rect = RECT{0, 0, found->second.width, found->second.height};
        window.dialogProcedure = dialogProc;
        window.thread = thread;
        window.parent = parent;
        dialog = AddWindow(state, std::move(window));
        // Controls are added under the same lock as the dialog, so WM_INITDIALOG finds them all
        // through GetDlgItem. Their handles follow directly on the dialog's: a dialog at 0x20 with
        // two controls has them at 0x21 and 0x22.
        for (int control : found->second.controls) {
            SWindow child;
            child.style = WS_CHILD;
            child.thread = thread;
            child.parent = dialog;
            child.controlId = control;
            AddWindow(state, std::move(child));
        }
    }
    CallProcedure(dialog, WM_INITDIALOG, 0, initParam);
    return dialog;
}

HWND GetDlgItem(HWND dialog, int controlId) {
    SWindowing& state = State();
    std::lock_guard guard(state.lock);
    for (const auto& [key, record] : state.windows) {
        if (record.parent == dialog && record.controlId == controlId)
            return Handle(key);
    }
    return nullptr;
}
