// Writes the starting corpus of the saved-timers fuzz target into the folder
// given as the only argument: a game timer saved running, paused and sped up,
// and one fresh from Init.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/shell/ISegmentTimer.h"
#include "game/shell/ISingleTimer.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/SaverTestSupport.h"

namespace {

Bytes Saved(CGameTimer* timer) {
    return Save([&](IStructureSaver* saver) { timer->Serialize(saver); }, CommonFactoryWithTimers());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CRefPtr<CGameTimer> timer = InitedGameTimer();
    WriteSeed(folder, "fresh", Saved(timer));

    timer->Update(1000);
    timer->SetSpeed(-2);
    timer->GetRealTimer()->SetFixedRate(25.0f);
    timer->GetSegmentTimer1()->SetLength(20);
    timer->Update(1301);
    timer->PauseGame(true, 3);
    timer->PauseGame(true, 100);
    timer->PauseAbs(true, 5);
    WriteSeed(folder, "paused", Saved(timer));
    return 0;
}
