/*
 * Measures a timer's progress between reads: GetDelta returns the change since the last read and
 * moves the mark, while Reset moves the mark and returns the timer's value.
 */
#include "game/shell/timers/TimeSlider.h"

#include "game/shell/timers/ObjectReference.h"
#include "kavio/serial/ValueForms.h"

// pTimer is declared before nLastRead, so it is set when ReadTimer uses it.
CTimeSlider::CTimeSlider(ISingleTimer* timer) : pTimer(timer), nLastRead(ReadTimer()) {}

Milliseconds CTimeSlider::GetDelta() {
    const Milliseconds current = ReadTimer();
    const Milliseconds delta = current - nLastRead;
    nLastRead = current;
    return delta;
}

Milliseconds CTimeSlider::Reset() {
    nLastRead = ReadTimer();
    return nLastRead;
}

int CTimeSlider::Serialize(IStructureSaver* saver) {
    SerializeObjectReference(saver, CHUNK_TIMER, pTimer);
    SerializeChunk(saver, CHUNK_LAST_READ, nLastRead);
    return 0;
}

Milliseconds CTimeSlider::ReadTimer() const { return pTimer ? pTimer->GetValue() : 0; }
