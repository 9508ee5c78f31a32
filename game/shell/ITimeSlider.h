#pragma once
// A reader of one single timer that measures the time passed between its
// readings.

#include "game/shell/IBaseTimer.h"

class ITimeSlider : public IRefCount {
public:
    // The timer's value minus the value last read, which the current one
    // then becomes.
    virtual Milliseconds GetDelta() = 0;
    // Reads the timer's value, remembers it as the last read and returns it.
    virtual Milliseconds Reset() = 0;

protected:
    ~ITimeSlider() = default;
};
