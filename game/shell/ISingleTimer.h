#pragma once
// A timer that follows a clock given to it at every update: it adds the clock
// time passed since the last update, multiplied by its scale, or a fixed step
// per update in fixed-rate mode. While paused it adds nothing, and the clock
// time passed meanwhile is lost. Fractions of a millisecond are carried over
// to the next update.

#include "game/shell/IBaseTimer.h"

class ITimeSlider;

class ISingleTimer : public IBaseTimer {
public:
    // Starts over at 50 ms, and the next update only records the clock.
    virtual void Init() = 0;
    virtual void SetPause(bool pause) = 0;
    // A new slider on this timer (count 0), starting at its current value.
    virtual ITimeSlider* CreateSlider() = 0;
    virtual void Update(const Milliseconds& clock) = 0;
    virtual bool IsPaused() = 0;
    // Frames per second of the fixed-rate mode, each update adding 1000 / fps
    // milliseconds (times the scale); 0, or 1000 and more, turns it off.
    virtual void SetFixedRate(float fps) = 0;
    virtual float GetFixedRate() = 0;
    virtual void SetScale(float scale) = 0;

protected:
    ~ISingleTimer() = default;
};
