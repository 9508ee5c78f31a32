// The main loop's own commands: those the top screen passes on, and the
// console commands read once a frame.

#include <algorithm>
#include <iterator>

#include "base/KavioBinding.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/shell/commands/ICExitGame.h"
#include "game/shell/commands/ICLoad.h"
#include "game/shell/commands/ICSave.h"
#include "game/shell/mainloop/ConsoleCommands.h"
#include "game/shell/mainloop/MainLoop.h"
#include "game/shell/mainloop/MultiplayerNotice.h"
#include "game/shell/mainloop/Screenshot.h"
#include "gfx/IGFX.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "platform/crash/CrashHandler.h"

namespace {

constexpr int COMMAND_TOGGLE_WIREFRAME = 0x100000;
constexpr int COMMAND_QUICK_SAVE = 0x100001;
constexpr int COMMAND_QUICK_LOAD = 0x100002;
constexpr int COMMAND_EXIT_GAME = 0x100003;
constexpr int COMMAND_SCREENSHOT = 0x100004;
constexpr int COMMAND_RUN_CRASH_COMMANDS = 0x100007;
constexpr int COMMAND_GAME_PAUSE = 0x100010;
constexpr int COMMAND_SCREEN_CHANGED = 0x100013;
constexpr int COMMAND_USER_PAUSE = 0x100014;
constexpr int COMMAND_SWITCH_INPUT = 0x11000b;

constexpr const char* QUICK_SAVE_FILE = "quick.sav";

// The load code pauses a freshly loaded game with reason 0 as well, so the two values must stay
// equal for the user's toggle to name the same pause.
constexpr int USER_PAUSE_REASON = 0;

// The cursor modes that go with the mouse's two device modes.
constexpr int CURSOR_MODE_HARDWARE = 1;
constexpr int CURSOR_MODE_SOFTWARE = 2;

// Searched by IsFileWritingCommand. When a saved game is read, queued send commands that carry one
// of these codes are erased, so a new command that writes files has to be listed here too.
constexpr int FILE_WRITING_COMMANDS[] = {COMMAND_QUICK_SAVE, COMMAND_SCREENSHOT, COMMAND_RUN_CRASH_COMMANDS};

// Both last for the whole run, whatever main loop is current.
int screenshotCounter = 0;
// Starts true, so the first switch makes it false: the mouse's device mode is then set with true
// and the cursor gets CURSOR_MODE_HARDWARE. The second switch reverses both.
bool inputSwitched = true;

void ToggleTransceiverPause() {
    if (auto* transceiver = FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER))
        transceiver->TogglePause();
}

// Mouse and cursor take their modes from the same flag, which keeps them a matching pair. The flag
// flips even when either one is null.
void SwitchInput(IInput* input, ICursor* cursor) {
    inputSwitched = !inputSwitched;
    if (input != nullptr)
        input->SetDeviceMode(INPUT_DEVICE_MOUSE, !inputSwitched);
    if (cursor != nullptr)
        cursor->SetCursorMode(inputSwitched ? CURSOR_MODE_SOFTWARE : CURSOR_MODE_HARDWARE);
}

}  // namespace

bool CMainLoop::IsFileWritingCommand(int code) {
    return std::find(std::begin(FILE_WRITING_COMMANDS), std::end(FILE_WRITING_COMMANDS), code) !=
           std::end(FILE_WRITING_COMMANDS);
}

void CMainLoop::HandleCommand(const SMainLoopCommand& command) {
    switch (command.id) {
        case COMMAND_TOGGLE_WIREFRAME:
            // The flag flips even without graphics. It is saved with the game, and a load hands it
            // to the graphics again.
            bWireframe = !bWireframe;
            if (pGFX)
                pGFX->SetWireframe(bWireframe);
            break;
        case COMMAND_QUICK_SAVE:
            // Quick save and quick load pass the same file name, so a load names the file the last
            // quick save was given.
            Command(CLASS_ID_IC_SAVE, QUICK_SAVE_FILE);
            break;
        case COMMAND_QUICK_LOAD:
            Command(CLASS_ID_IC_LOAD, QUICK_SAVE_FILE);
            break;
        case COMMAND_EXIT_GAME:
            Command(CLASS_ID_IC_EXIT_GAME, nullptr);
            break;
        case COMMAND_SCREENSHOT:
            SaveScreenshot(pGFX, GetGameFolder(), screenshotCounter);
            break;
        case COMMAND_RUN_CRASH_COMMANDS:
            CrashHandlerRunCommands();
            break;
        case COMMAND_GAME_PAUSE:
            // Toggles the transceiver itself and leaves bUserPaused alone, unlike the user pause
            // below.
            ToggleTransceiverPause();
            break;
        case COMMAND_SCREEN_CHANGED:
            if (pScene)
                pScene->OnScreenChanged();
            // The cursor's bounds come from the graphics, so both must exist. The rectangle starts
            // zeroed and is read only after GetScreenRect.
            if (pGFX && pCursor) {
                RECT screen = {};
                pGFX->GetScreenRect(&screen);
                pCursor->SetScreenRect(screen.left, screen.top, screen.right, screen.bottom);
            }
            break;
        case COMMAND_USER_PAUSE:
            // Flipped first, because Pause takes the new state. A load leaves the flag true, so
            // the first user pause command after it calls Pause(false, 0) and asks for the game to
            // resume.
            bUserPaused = !bUserPaused;
            Pause(bUserPaused, USER_PAUSE_REASON);
            break;
        case COMMAND_MULTIPLAYER_NOTICE:
            HandleMultiplayerNotice(command.param, pInput, pScene);
            break;
        case COMMAND_SWITCH_INPUT:
            SwitchInput(pInput, pCursor);
            break;
        default:
            // The game-speed keys, the mouse buttons and the actions belong to
            // the screens; one that reaches here is dropped.
            break;
    }
}

void CMainLoop::ProcessConsoleCommands() { RunMainLoopConsoleCommands(); }
