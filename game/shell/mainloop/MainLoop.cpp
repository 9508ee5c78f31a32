/*
 * Runs the program one frame per Step: due commands, console commands, game time, transceiver,
 * input, then the screens and, on request, a movie picture. Screens form a stack whose back is the
 * top one; input goes to the top alone, while stepping reaches the whole stack. Work for later
 * waits in a command queue, where a null or invalid command means the end of the run. The
 * constructor looks up most services once and keeps them, so they must be registered before the
 * main loop is created.
 */
#include "game/shell/mainloop/MainLoop.h"

#include <iterator>

#include "base/HeldOnce.h"
#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "base/Timer.h"
#include "base/share/ISharedManager.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IInterfaceCommand.h"
#include "game/shell/ISegmentTimer.h"
#include "game/shell/ITextManager.h"
#include "game/shell/mainloop/StreamByPath.h"
#include "game/shell/systems/GameSystems.h"
#include "gfx/IFontManager.h"
#include "gfx/IGFX.h"
#include "gfx/ITextureManager.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/ailogic/IAILogic.h"
#include "outside/image/IImage.h"
#include "outside/image/IImageProcessor.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "outside/screens/IInterface.h"
#include "platform/crash/CrashHandler.h"
#include "platform/win32/Files.h"
#include "platform/win32/Timers.h"
#include "sfx/ISFX.h"

namespace {

// The shared-resource managers that ClearResources empties, in its order.
constexpr int SINGLETON_ANIMATION_MANAGER = 0x10020002;
constexpr int SINGLETON_SOUND_MANAGER = 0x10090003;
constexpr int SINGLETON_MESH_MANAGER = 0x10030003;
constexpr int SINGLETON_SCENE_RESOURCES = 0x1006001B;
constexpr int CLEARED_MANAGERS[] = {
    SINGLETON_SCENE_RESOURCES, SINGLETON_ANIMATION_MANAGER, SINGLETON_SOUND_MANAGER,
    SINGLETON_FONT_MANAGER,    SINGLETON_MESH_MANAGER,      SINGLETON_TEXTURE_MANAGER,
};

// The game timer's pause reasons that silence the sound effects; the
// melody stops only for the second one.
constexpr int SOUND_PAUSE_REASONS[] = {0, 1, 3, 102};
constexpr int MUSIC_PAUSE_REASON = 1;

// Posted to the interface side when message processing is switched.
constexpr int MESSAGE_PROCESSING_SWITCHED = 0x7AB9;

// Gives both segment timers 20 segments for each 1000 ms of their time.
constexpr int SEGMENT_LENGTH_MS = 50;
constexpr DWORD CURRENT_FOLDER_BUFFER = 2048;

// Numbers the captured movie frames for the whole run.
int movieFrameCounter = 0;

ISingleton* Registry() { return GetKavioBinding().pSingleton; }

const char* GlobalVar(const char* name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    return vars != nullptr ? vars->GetVar(name) : nullptr;
}

}  // namespace

// The null name ends the table, and the loops that register and unregister the names stop at it,
// so new entries go above it.
const SCommandName MAIN_LOOP_COMMAND_NAMES[] = {
    {"save", 0x100001},
    {"load", 0x100002},
    {"screenshot", 0x100004},
    {"game_speed_inc", 0x100008},
    {"game_speed_dec", 0x100009},
    {"game_pause", 0x100010},
    {"mouse0_dblclk", 0x100020},
    {"begin_action1", 0x100021},
    {"end_action1", 0x100022},
    {"begin_action2", 0x100023},
    {"end_action2", 0x100024},
    {"mouse_button0_down", 0x110001},
    {"mouse_button0_up", 0x110002},
    {"mouse_button1_down", 0x110003},
    {"mouse_button1_up", 0x110004},
    {"mouse_button2_down", 0x110005},
    {"mouse_button2_up", 0x110006},
    {"numpad_enter", 0x11000a},
    {"switch_input", 0x11000b},
    {nullptr, 0},
};

CMainLoop::CMainLoop() {
    const char* autosave = GlobalVar("autosave");
    // The variable is multiplied by 1000: "300" gives 300000, and an unset variable gives 0.
    nAutosavePeriod = autosave != nullptr ? ParseInt(autosave) * 1000 : 0;
    nAutosaveCounter = 0;

    char folder[CURRENT_FOLDER_BUFFER] = {};
    const DWORD length = GetCurrentDirectoryA(CURRENT_FOLDER_BUFFER, folder);
    // When the buffer is too small the call returns the size it needs, so a length of 2048 or more
    // means that no folder was written.
    sGameFolder = length > 0 && length < CURRENT_FOLDER_BUFFER ? folder : "";
    if (sGameFolder.empty())
        sGameFolder = ".\\";
    // The folder ends in a backslash whatever its source, so that a file name can be appended
    // directly: "C:\Game" becomes "C:\Game\", while "C:\" stays as it is.
    if (sGameFolder.back() != '\\')
        sGameFolder += '\\';

    nNetValueA = -1;
    nNetValueB = 8889;

    pGFX = FindSingleton<IGFX>(SINGLETON_GFX);
    pInput = FindSingleton<IInput>(SINGLETON_INPUT);
    pScene = FindSingleton<IScene>(SINGLETON_SCENE);
    pSceneObject3 = FindSingleton<IRefCount>(CLASS_ID_SCENE_OBJECT_3);
    pCursor = FindSingleton<ICursor>(SINGLETON_CURSOR);

    // Needs pInput, so it follows the lookups above.
    RegisterCommandNames();
    CollectSharedManagers();

    pAILogic = FindSingleton<IAILogic>(SINGLETON_AI_LOGIC);

    if (IGameTimer* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER)) {
        for (ISegmentTimer* segments : {timer->GetSegmentTimer1(), timer->GetSegmentTimer2()}) {
            if (segments != nullptr)
                segments->SetLength(SEGMENT_LENGTH_MS);
        }
    }

    const char* guaranteeFPS = GlobalVar("GuaranteeFPS");
    // The value is used as the time step of one frame, not as a rate: "40" advances the game clock
    // by 40 ms per frame. -1 selects the real clock.
    nFixedFrameTime = guaranteeFPS != nullptr ? ParseInt(guaranteeFPS) : -1;
    nFixedGameTime = 0;
}

CMainLoop::~CMainLoop() {
    // Screens still open at the end are closed, top first, without being
    // deactivated: the program is going away, not switching screens.
    while (!vInterfaces.empty()) {
        // This reference keeps the screen alive through Close, although the stack has already let
        // go of it.
        CRefPtr<IInterface> top = vInterfaces.back();
        vInterfaces.pop_back();
        if (top)
            top->Close();
    }
    UnregisterCommandNames();
}

void CMainLoop::RegisterCommandNames() {
    pCommandNamesInput = pInput;
    // Takes back the names of an earlier call, so that calling this again does not register them
    // twice.
    UnregisterCommandNames();
    // Unregistering has just reset this pointer; without the second assignment no name would be
    // registered.
    pCommandNamesInput = pInput;
    pCommandNames = MAIN_LOOP_COMMAND_NAMES;
    if (!pCommandNamesInput)
        return;
    for (const SCommandName* entry = pCommandNames; entry->name != nullptr; ++entry)
        pCommandNamesInput->RegisterCommandName(entry->name, entry->code);
}

void CMainLoop::UnregisterCommandNames() {
    if (pCommandNames != nullptr && pCommandNamesInput) {
        for (const SCommandName* entry = pCommandNames; entry->name != nullptr; ++entry)
            pCommandNamesInput->UnregisterCommandName(entry->name);
    }
    // With the table forgotten, a second call does nothing.
    pCommandNames = nullptr;
    pCommandNamesInput.Reset();
}

void CMainLoop::CollectSharedManagers() {
    ISingleton* registry = Registry();
    if (registry == nullptr)
        return;
    IRefCount** objects = nullptr;
    int count = 0;
    registry->GetAll(&objects, &count);
    // The list lives in a temporary buffer that the next GetAll reuses, so
    // the managers are taken before anything else asks.
    std::vector<ISharedManager*> managers;
    for (int i = 0; i < count; ++i) {
        // Managers are recognised by their interface and not by a list of identifiers. One
        // registered after the main loop's creation is not collected.
        if (auto* manager = dynamic_cast<ISharedManager*>(objects[i]))
            managers.push_back(manager);
    }
    for (ISharedManager* manager : managers)
        vSharedManagers.emplace_back(manager);
}

void CMainLoop::SetNetValues(int a, int b) {
    nNetValueA = a;
    nNetValueB = b;
}

const char* CMainLoop::GetGameFolder() { return sGameFolder.c_str(); }

void CMainLoop::AddCommand(IInterfaceCommand* command) { vCommands.emplace_back(command); }

void CMainLoop::Command(int classId, const char* param) {
    // The null command queued here ends the run when RunDelayedCommands reaches it.
    if (classId == -1) {
        AddCommand(nullptr);
        return;
    }
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    IObjectFactory* factory = sls != nullptr ? sls->GetFactory() : nullptr;
    if (factory == nullptr)
        return;
    CRefPtr<IRefCount> object = factory->CreateObject(classId);
    // A class that is no interface command is dropped with its object.
    CRefPtr<IInterfaceCommand> command = dynamic_cast<IInterfaceCommand*>(object.Get());
    if (!command)
        return;
    // Configured before it is queued, because the queue asks the command for its validity and its
    // time.
    command->Configure(param);
    AddCommand(command);
}

void CMainLoop::ClearInterfaces() {
    while (!vInterfaces.empty())
        CloseTop();
    if (pScene)
        pScene->OnInterfacesCleared();
    if (pCursor)
        pCursor->OnInterfacesCleared();
}

void CMainLoop::CloseTop() {
    // The stack must not be empty here; both callers check that first. The local reference keeps
    // the screen alive while it closes.
    CRefPtr<IInterface> top = vInterfaces.back();
    if (top) {
        top->Activate(false);
        top->Close();
    }
    // A screen may change the stack while it closes; the one closed is the
    // one removed.
    for (auto it = vInterfaces.rbegin(); it != vInterfaces.rend(); ++it) {
        if (it->Get() == top.Get()) {
            // A reverse iterator's base is one element past the one it names, hence the step. With
            // A, B, C on the stack and the iterator at C, its own base is the end, and the base of
            // the next one is C. A null screen is found in the same way, so ClearInterfaces makes
            // progress on it too.
            vInterfaces.erase(std::next(it).base());
            break;
        }
    }
}

void CMainLoop::SetInterface(IInterface* screen) {
    ClearInterfaces();
    vInterfaces.emplace_back(screen);
    if (screen != nullptr)
        screen->Activate(true);
}

void CMainLoop::PushInterface(IInterface* screen) {
    // The covered screen is deactivated but stays on the stack, so StepInterfaces goes on stepping
    // it.
    if (IInterface* top = GetTopInterface())
        top->Activate(false);
    vInterfaces.emplace_back(screen);
    if (screen != nullptr)
        screen->Activate(true);
}

void CMainLoop::PopInterface() {
    if (!vInterfaces.empty()) {
        CloseTop();
        if (IInterface* next = GetTopInterface())
            next->Activate(true);
    }
    // Runs even when no screen is left, to release the resources that nothing refers to after the
    // closing.
    ClearResources(false);
}

IInterface* CMainLoop::GetTopInterface() { return vInterfaces.empty() ? nullptr : vInterfaces.back().Get(); }

void CMainLoop::Pause(bool pause, int reason) {
    IGameTimer* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer == nullptr)
        return;
    timer->PauseGame(pause, reason);
    ISFX* sound = FindSingleton<ISFX>(SINGLETON_SFX);
    if (sound == nullptr)
        return;
    // The sound state is worked out from all the reasons the timer still holds, not from the
    // argument, because several can be active at once. If reasons 0 and 1 are set and 1 is lifted,
    // the melody resumes while the effects stay paused for 0.
    bool soundPaused = false;
    for (const int soundReason : SOUND_PAUSE_REASONS)
        soundPaused = soundPaused || timer->IsPausedBy(soundReason);
    sound->PauseAll(soundPaused);
    sound->PauseStream(timer->IsPausedBy(MUSIC_PAUSE_REASON));
}

bool CMainLoop::IsUserPaused() { return bUserPaused; }

void CMainLoop::EnableMessageProcessing(bool enable) {
    // Step reads this flag each frame to choose between dispatching the input and dropping it.
    bMessageProcessingDisabled = !enable;
    if (pCursor) {
        pCursor->SetInputDisabled(!enable);
        pCursor->SetCursorCode(enable ? CURSOR_CODE_NORMAL : CURSOR_CODE_BUSY);
    }
    if (pInput)
        pInput->PostMessage(MESSAGE_PROCESSING_SWITCHED, 0);
}

void CMainLoop::ClearResources(bool all) {
    if (all && pGFX)
        pGFX->ClearCache();
    const int mode = all ? SHARED_CLEAR_ALL : SHARED_CLEAR_UNREFERENCED;
    for (const int id : CLEARED_MANAGERS) {
        if (auto* manager = FindSingleton<ISharedManager>(id))
            manager->Clear(mode, 0, 0);
    }
    // The texts are asked to drop only unreferenced entries, even in a full clear.
    if (auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER))
        texts->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0);
    if (!all)
        return;
    // A full clear has emptied the font manager as well, so the default font is fetched anew and
    // handed to the graphics.
    auto* fonts = FindSingleton<IFontManager>(SINGLETON_FONT_MANAGER);
    if (fonts != nullptr && pGFX)
        pGFX->SetFont(fonts->GetFont(DEFAULT_FONT));
}

void CMainLoop::StoreScenarioTracker() {
    // A tracker already held is not replaced: repeated calls keep the first one until it is
    // restored.
    if (!pHeldScenarioTracker)
        pHeldScenarioTracker = FindSingleton<IRefCount>(SINGLETON_SCENARIO_TRACKER);
}

void CMainLoop::RestoreScenarioTracker() {
    ISingleton* registry = Registry();
    if (!pHeldScenarioTracker || registry == nullptr)
        return;
    // Another tracker may hold the identifier by now, so it is removed before the held one is
    // registered.
    registry->Remove(SINGLETON_SCENARIO_TRACKER);
    registry->Register(SINGLETON_SCENARIO_TRACKER, pHeldScenarioTracker);
    // Letting go here allows the next StoreScenarioTracker to take a tracker again.
    pHeldScenarioTracker.Reset();
}

bool CMainLoop::SerializeConfig(bool load, int /*reserved*/) { return LoadSaveConfig(load); }

// Delayed commands are compared with this clock, so their times must be timeGetTime milliseconds
// as well.
DWORD CMainLoop::ReadClock() { return timeGetTime(); }

bool CMainLoop::Step(bool active) {
    const DWORD now = ReadClock();
    if (!RunDelayedCommands(now))
        return false;
    // Tested after the commands have run, since one of them may open the first screen; tested
    // earlier, a run that starts with an empty stack would end at once.
    if (vInterfaces.empty()) {
        CrashHandlerEndRun();
        return false;
    }
    ProcessConsoleCommands();
    UpdateGameTime();
    RunTransceiverSegment();
    if (bMessageProcessingDisabled)
        DropInput();
    else
        DispatchInput();
    StepInterfaces(active);
    if (active && GlobalVar("MovieDir") != nullptr)
        CaptureMovieFrame();
    return true;
}

bool CMainLoop::RunDelayedCommands(DWORD now) {
    // Early commands are set aside here so that the loop can run until the queue is empty. If the
    // run ends inside the loop, they are dropped with this list.
    CCommandQueue notDue;
    while (!vCommands.empty()) {
        // Taken off the queue before it runs, because Exec may queue further commands. Those are
        // reached in this same pass, so a command that queues itself again must ask for a later
        // time or the loop would not end.
        CRefPtr<IInterfaceCommand> command = std::move(vCommands.front());
        vCommands.pop_front();
        if (!command || command->IsValid() == 0) {
            CrashHandlerEndRun();
            ClearInterfaces();
            return false;
        }
        // At 1000, a command for 1000 runs and one for 1001 waits.
        if (command->GetTime() > now)
            notDue.push_back(std::move(command));
        else
            command->Exec(this);
    }
    // The queue is empty at this point, so the waiting commands keep their order for the next
    // frame.
    vCommands.splice(vCommands.end(), notDue);
    return true;
}

void CMainLoop::UpdateGameTime() {
    IGameTimer* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer == nullptr)
        return;
    Milliseconds clock = 0;
    if (nFixedFrameTime == -1) {
        uint64_t stamp = 0;
        // Ticks worth 2.5 seconds give 2500. The value passes through int64_t because converting a
        // floating value straight to an integer type too small for it is undefined.
        clock = static_cast<Milliseconds>(
            static_cast<int64_t>(TicksToSeconds(static_cast<int64_t>(GetTicks(&stamp))) * 1000.0));
    } else {
        // With a step of 40 the timer sees 40, 80, 120 and so on, however long a frame really
        // takes.
        nFixedGameTime += nFixedFrameTime;
        clock = static_cast<Milliseconds>(nFixedGameTime);
    }
    timer->Update(clock);
}

void CMainLoop::RunTransceiverSegment() {
    if (auto* transceiver = FindSingleton<ITransceiver>(Registry(), SINGLETON_TRANSCEIVER))
        transceiver->Segment();
}

void CMainLoop::DropInput() {
    if (!pInput)
        return;
    SInputMessage message = {};
    // Both queues are read to their end so that input given while processing is off does not reach
    // a screen once it is switched on again.
    while (pInput->GetMessage(message)) {
    }
    SMainLoopCommand command = {-1, 0};
    while (pInput->GetCommand(command)) {
    }
}

void CMainLoop::DispatchInput() {
    if (!pInput)
        return;
    // The top screen is asked again before every call: a screen pushed by
    // one message or command receives the ones that follow.
    SInputMessage message = {};
    while (pInput->GetMessage(message)) {
        if (IInterface* top = GetTopInterface())
            top->ProcessMessage(message);
    }
    SMainLoopCommand command = {-1, 0};
    while (pInput->GetCommand(command)) {
        if (IInterface* top = GetTopInterface())
            top->ProcessCommand(command);
        // The screen may have left commands for the main loop to handle; they are taken before the
        // next one is read, which keeps them in order.
        DrainUnhandledCommands(command);
    }
    // Once the queue is empty, the top screen gets one more call per frame with the identifier -1,
    // and its leftover commands are drained if it answers true.
    command.id = -1;
    IInterface* top = GetTopInterface();
    if (top != nullptr && top->ProcessCommand(command))
        DrainUnhandledCommands(command);
}

void CMainLoop::DrainUnhandledCommands(SMainLoopCommand& command) {
    // HandleCommand may change the stack, so the top screen is looked up again after each command.
    // GetCommand overwrites the caller's command, whose earlier content is lost.
    for (IInterface* top = GetTopInterface(); top != nullptr && top->GetCommand(command);
         top = GetTopInterface())
        HandleCommand(command);
}

void CMainLoop::StepInterfaces(bool active) {
    // A screen may open or close screens while it steps; every screen on
    // the stack at the start keeps a reference until all are stepped.
    const CTHeldOnce<IInterface> screens({vInterfaces.rbegin(), vInterfaces.rend()});
    for (IInterface* screen : screens.Entries()) {
        if (screen != nullptr)
            screen->Step(active);
    }
}

void CMainLoop::CaptureMovieFrame() {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    if (images == nullptr || !pGFX)
        return;
    // Created for the first captured frame and reused for the later ones.
    if (!pMovieImage) {
        RECT screen = {};
        pGFX->GetScreenRect(&screen);
        pMovieImage = images->CreateImage(screen.right - screen.left, screen.bottom - screen.top);
    }
    // Leaving here does not use up a frame number, so a failed screenshot makes no gap in the
    // numbering.
    if (!pMovieImage || !pGFX->TakeScreenshot(pMovieImage))
        return;
    const char* movieDir = GlobalVar("MovieDir");
    // No separator is added, so the variable must end in one: "C:\movie\" and counter 7 give
    // "C:\movie\shot0007.tga". From 10000 on the number simply grows wider.
    const std::string path =
        FormatString("%sshot%.4d.tga", movieDir != nullptr ? movieDir : "", movieFrameCounter);
    CRefPtr<IDataStream> stream = CreateStreamByPath(path.c_str());
    if (stream)
        images->SaveTGA(stream, pMovieImage);
    ++movieFrameCounter;
}
