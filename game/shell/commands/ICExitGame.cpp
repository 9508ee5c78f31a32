#include "game/shell/commands/ICExitGame.h"

#include "base/KavioBinding.h"
#include "game/shell/IMainLoop.h"
#include "sfx/ISFX.h"

namespace {

// The interface side's screen that closes the program, and what it shows.
constexpr int CLASS_ID_EXIT_SCREEN = 0x100E00C8;
constexpr char EXIT_SCREEN_PARAM[] = "demo\\exit;-1";

}  // namespace

void CICExitGame::Exec(IMainLoop* mainLoop) {
    if (auto* sfx = FindSingleton<ISFX>(SINGLETON_SFX))
        sfx->StopStream(0);
    mainLoop->ClearInterfaces();
    mainLoop->Command(CLASS_ID_EXIT_SCREEN, EXIT_SCREEN_PARAM);
}
