#pragma once
// Cuts a time into segments of a fixed length, so that game logic runs in
// equal slices whatever the frame rate. Its value is the start of the current
// segment, always on the grid of whole lengths when set. The owner updates it
// with the time, then calls NextSegment while it answers true, running one
// slice each time.

#include "game/shell/IBaseTimer.h"

class ISegmentTimer : public IBaseTimer {
public:
    // A length of 0 or less is refused and the length stays as it was: a
    // segment that never ends would keep NextSegment answering true for
    // ever. An implementation may refuse lengths beyond a limit of its own.
    virtual void SetLength(const int& length) = 0;
    virtual int GetLength() = 0;
    // A time before the segment start first moves the start down onto the
    // grid below the time. True when a whole length has passed since the start.
    virtual bool Update(const Milliseconds& time) = 0;
    // False while the last updated time is within the current segment;
    // otherwise moves to the next segment and answers true.
    virtual bool NextSegment() = 0;
    // The number of segments started.
    virtual int GetSegment() = 0;
    virtual void SetSegment(int segment) = 0;

protected:
    ~ISegmentTimer() = default;
};
