// Reads arbitrary bytes as the game timer's part of a saved game: its own
// chunks and the timers and sliders of the object table, then runs the
// loaded timers.

#include <cstddef>
#include <cstdint>

#include "game/shell/ISegmentTimer.h"
#include "game/shell/ISingleTimer.h"
#include "kavio/serial/StructureSaver2.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/MemoryStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CRefPtr<CGameTimer> timer = InitedGameTimer();
    {
        CRefPtr<IStructureSaver> saver = new CStructureSaver2(MemoryStream(data, size), SSM_READ, nullptr,
                                                              CommonFactoryWithTimers(), nullptr);
        timer->Serialize(saver);
    }
    for (Milliseconds clock : {1000u, 1500u, 0xFFFFFFF0u, 40u})
        timer->Update(clock);
    timer->PauseGame(false, timer->GetPauseReason());
    timer->SetSpeed(timer->GetSpeed());
    for (ISegmentTimer* segments : {timer->GetSegmentTimer1(), timer->GetSegmentTimer2()}) {
        segments->Update(timer->GetGameTime());
        RunDueSegments(segments);
        segments->SetValue(segments->GetValue());
    }
    return 0;
}
