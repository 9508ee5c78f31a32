// The console's life: construction, the frame's work on the console
// buffer's channels, and the slide in and out.

#include "ui/console/UIConsole.h"

#include "base/KavioBinding.h"
#include "kavio/IConsoleBuffer.h"
#include "outside/input/IInput.h"
#include "ui/console/ConsoleScriptFunctions.h"
#include "ui/window/MultipleWindow.h"
#include "ui/window/RealTime.h"

namespace {

// To the parent when the console opens and closes its line.
constexpr int32_t UI_NOTIFY_CONSOLE_OPENED = 0x200100;
constexpr int32_t UI_NOTIFY_CONSOLE_CLOSED = 0x200101;

// The console whose step runs a command now.
CUIConsole*& RunningConsoleSlot() {
    static CUIConsole* running = nullptr;
    return running;
}

// Where a slide that turns round starts: its own start moved so that it
// begins from where the other slide has got to.
unsigned TurnedStart(unsigned now, unsigned otherStart) {
    return now - otherStart >= CUIConsole::SLIDE_TIME ? now : 2 * now - CUIConsole::SLIDE_TIME - otherStart;
}

}  // namespace

CUIConsole::CUIConsole() : pScript(std::make_unique<CLuaScript>(0)) {
    // Registered already here, so that a console works before its first read.
    pScript->RegisterFunctions(ConsoleScriptFunctions());
    for (const luaL_Reg* function = ConsoleScriptFunctions(); function->name != nullptr; ++function)
        mKnownCommands.insert(function->name);
    CSimpleWindow::ShowWindow(VISIBLE_HIDDEN);
}

CUIConsole::~CUIConsole() {
    mKnownCommands.clear();
    pScript.reset();
    vListeners.clear();
    sInput.clear();
    vConsoleCommands.clear();
    vConsoleStrings.clear();
}

void CUIConsole::InitCommandScript() {
    pScript->Init();
    pScript->RegisterFunctions(ConsoleScriptFunctions());
}

bool CUIConsole::IsSliding() { return bAnimating; }

void CUIConsole::AddListener(IRefCount* listener) {
    if (listener != nullptr)
        vListeners.emplace_back(listener);
}

bool CUIConsole::IsVisible() {
    if (bAnimating && nHideTime != 0)
        return false;
    return CSimpleWindow::IsVisible();
}

void CUIConsole::Reposition(const CTRect<float>* parent) {
    if (parent == nullptr)
        return;
    oScreenRect.x1 = parent->x1;
    oScreenRect.x2 = parent->x2;
    FitSubRectsToWindow();
}

void CUIConsole::AddConsoleString(const std::wstring& text, DWORD color) {
    vConsoleStrings.push_back({text, color});
    if (vConsoleStrings.size() <= MAX_CONSOLE_STRINGS)
        return;
    while (vConsoleStrings.size() > MAX_CONSOLE_STRINGS)
        vConsoleStrings.pop_front();
    // The view keeps to lines that are still there.
    const int newest = static_cast<int>(vConsoleStrings.size()) - 1;
    if (nBeginString > newest)
        nBeginString = newest;
}

void CUIConsole::TakeFeedback(IConsoleBuffer* buffer) {
    DWORD color = 0;
    while (const wchar_t* line = buffer->ReadW(CHANNEL_FEEDBACK, &color))
        AddConsoleString(line, color);
}

bool CUIConsole::Update(const unsigned* time) {
    if (time == nullptr)
        return false;
    const unsigned now = *time;
    if (now - nLastAnim > CURSOR_BLINK) {
        nLastAnim = now;
        bShowCursor = !bShowCursor;
    }
    if (auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER)) {
        TakeFeedback(buffer);
        RunQueuedCommands(buffer);
    }
    return bAnimating && Slide(now);
}

CUIConsole* CUIConsole::GetRunningConsole() { return RunningConsoleSlot(); }

bool CUIConsole::StartCommandFile(const SCommandFileID& file) { return mRunFiles.insert(file).second; }

void CUIConsole::RunQueuedCommands(IConsoleBuffer* buffer) {
    // Restored however the step ends: "CallAssert()" throws out of it.
    struct SRunningScope {
        CUIConsole* outer = RunningConsoleSlot();
        explicit SRunningScope(CUIConsole* console) { RunningConsoleSlot() = console; }
        ~SRunningScope() { RunningConsoleSlot() = outer; }
    } scope(this);
    DWORD color = 0;
    for (size_t run = 0; run < MAX_COMMANDS_PER_STEP; ++run) {
        const wchar_t* line = buffer->ReadW(CHANNEL_COMMANDS, &color);
        if (line == nullptr) {
            mRunFiles.clear();
            return;
        }
        // The buffer's text lasts only until its next read.
        const std::wstring command = line;
        vConsoleCommands.push_back(command);
        AddConsoleString(command, color);
        RunCommand(command);
        TakeFeedback(buffer);
    }
}

bool CUIConsole::Slide(unsigned now) {
    const unsigned sinceShow = now - nShowTime;
    const unsigned sinceHide = now - nHideTime;
    if (sinceShow < SLIDE_TIME) {
        const auto shown = static_cast<int>(sinceShow * SLIDE_HEIGHT / SLIDE_TIME);
        MoveTop(static_cast<float>(shown - SLIDE_HEIGHT));
    } else if (nHideTime == 0) {
        bAnimating = false;
        MoveTop(0);
    } else if (sinceHide < SLIDE_TIME) {
        const auto bottom = static_cast<int>(SLIDE_HEIGHT - sinceHide * SLIDE_HEIGHT / SLIDE_TIME);
        MoveTop(static_cast<float>(bottom - SLIDE_HEIGHT));
    } else if (nShowTime != 0) {
        return false;
    } else {
        bAnimating = false;
        MoveTop(-SLIDE_HEIGHT);
        CSimpleWindow::ShowWindow(VISIBLE_HIDDEN);
        // Queued, not handled now: the parent parks the console at its next message.
        if (auto* parent = dynamic_cast<CMultipleWindow*>(GetParent()))
            parent->QueueMessage({CMultipleWindow::COMMAND_SHOW, nElementID, VISIBLE_PARKED});
        if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
            input->PostMessage(0, 0);
    }
    return true;
}

void CUIConsole::MoveTop(float top) {
    oScreenRect.y1 = top;
    oScreenRect.y2 = top + SLIDE_HEIGHT;
    FitSubRectsToWindow();
}

void CUIConsole::ShowWindow(int visibleFlag) {
    const unsigned now = RealTime();
    if (visibleFlag != VISIBLE_HIDDEN && visibleFlag != VISIBLE_PARKED) {
        nShowTime = TurnedStart(now, nHideTime);
        nHideTime = 0;
        bAnimating = true;
        Notify(UI_NOTIFY_CONSOLE_OPENED, 0);
        SetFocus(true);
        CSimpleWindow::ShowWindow(visibleFlag);
        return;
    }
    SetFocus(false);
    if (!IsVisible()) {
        CSimpleWindow::ShowWindow(visibleFlag);
        return;
    }
    nHideTime = TurnedStart(now, nShowTime);
    nShowTime = 0;
    bAnimating = true;
    Notify(UI_NOTIFY_CONSOLE_CLOSED, 0);
}
