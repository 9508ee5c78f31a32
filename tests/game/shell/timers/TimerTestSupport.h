#pragma once
// The timer classes in the common object factory, as the program's own
// factory puts them there at start-up, and helpers of the timer tests.

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "game/shell/timers/GameTimer.h"
#include "game/shell/timers/SegmentTimer.h"
#include "game/shell/timers/SingleTimer.h"
#include "game/shell/timers/TimeSlider.h"
#include "kavio/ISaveLoadSystem.h"

class CTimerClasses : public CBasicObjectFactory {
public:
    CTimerClasses() {
        RegisterType<CSingleTimer>(CLASS_ID_SINGLE_TIMER);
        RegisterType<CSegmentTimer>(CLASS_ID_SEGMENT_TIMER);
        RegisterType<CGameTimer>(CLASS_ID_GAME_TIMER);
        RegisterType<CTimeSlider>(CLASS_ID_TIME_SLIDER);
    }
};

// The common factory, holding the timer classes.
inline IObjectFactory* CommonFactoryWithTimers() {
    static CTimerClasses timerClasses;
    static const bool added = (GetKavioBinding().pSLS->AddFactory(&timerClasses), true);
    (void)added;
    return GetKavioBinding().pSLS->GetFactory();
}

// A game timer after Init, held by the caller.
inline CRefPtr<CGameTimer> InitedGameTimer() {
    CommonFactoryWithTimers();
    CRefPtr<CGameTimer> timer = new CGameTimer;
    timer->Init();
    return timer;
}

// Runs the segments due, as the command transceiver does, and counts them;
// stops at `limit`, so that a segment that never ends fails instead of hanging.
inline int RunDueSegments(ISegmentTimer* timer, int limit = 1000) {
    int run = 0;
    while (run < limit && timer->NextSegment())
        ++run;
    return run;
}
