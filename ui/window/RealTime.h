#pragma once
// The game timer's real time in milliseconds, which blinks, slides and timed
// controls run on; 0 while there is no game timer.

#include "base/KavioBinding.h"
#include "game/shell/IGameTimer.h"

inline unsigned RealTime() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    return timer != nullptr ? static_cast<unsigned>(timer->GetRealTime()) : 0;
}
