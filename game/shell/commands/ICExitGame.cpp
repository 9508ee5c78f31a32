#include "game/shell/commands/ICExitGame.h"

#include "base/KavioBinding.h"
#include "game/shell/IMainLoop.h"
#include "outside/screens/IInterface.h"
#include "sfx/ISFX.h"

namespace {

// The movie that closes the program, with no interface after it.
constexpr char EXIT_MOVIE_PARAM[] = "demo\\exit;-1";

}  // namespace

void CICExitGame::Exec(IMainLoop* mainLoop) {
    if (auto* sfx = FindSingleton<ISFX>(SINGLETON_SFX))
        sfx->StopStream(0);
    mainLoop->ClearInterfaces();
    mainLoop->Command(CLASS_ID_MOVIE_COMMAND, EXIT_MOVIE_PARAM);
}
