/*
 * Cuts a running time into equal segments: Update records the time and reports whether a segment
 * is due, and NextSegment consumes one per call until it returns false.
 */
#include "game/shell/timers/SegmentTimer.h"

#include <cstdint>

#include "kavio/serial/ValueForms.h"

// With a length of 50, a value of 130 gives 130 - 30 = 100.
void CSegmentTimer::SetValue(const Milliseconds& value) { nSegmentStart = value - value % nLength; }

void CSegmentTimer::SetLength(const int& length) {
    if (length > 0 && length <= MAX_LENGTH)
        nLength = static_cast<Milliseconds>(length);
}

bool CSegmentTimer::Update(const Milliseconds& time) {
    // Without this step a time before the start would make the unsigned difference below wrap to a
    // huge value.
    if (time < nSegmentStart)
        SetValue(time);
    nLastTime = time;
    return time - nSegmentStart >= nLength;
}

bool CSegmentTimer::NextSegment() {
    if (nLastTime - nSegmentStart < nLength)
        return false;
    nSegmentStart += nLength;
    // The count wraps at its top, as the times do, rather than overflow: a
    // loaded game may start it anywhere.
    nSegment = static_cast<int>(static_cast<uint32_t>(nSegment) + 1u);
    return true;
}

int CSegmentTimer::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_SEGMENT_START, nSegmentStart);
    SerializeChunk(saver, CHUNK_LAST_TIME, nLastTime);
    Milliseconds length = nLength;
    SerializeChunk(saver, CHUNK_LENGTH, length);
    SetLength(static_cast<int>(length));
    SerializeChunk(saver, CHUNK_SEGMENT, nSegment);
    return 0;
}
