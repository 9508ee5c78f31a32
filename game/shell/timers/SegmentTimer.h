#pragma once
// The segment timer behind ISegmentTimer. Its length is never 0, so the grid
// arithmetic never divides by zero and every segment ends, and never more
// than MAX_LENGTH, so that the game's logic steps at least once a minute.

#include "game/shell/ISegmentTimer.h"
#include "kavio/IStructureSaver.h"

constexpr int CLASS_ID_SEGMENT_TIMER = 0x1001001F;

class CSegmentTimer : public CTRefCount<ISegmentTimer> {
public:
    // The longest segment: the game's logic runs in slices of 50 ms, and a
    // length beyond a minute is no game's but a damaged file's.
    static constexpr int MAX_LENGTH = 60 * 1000;

    Milliseconds GetValue() override { return nSegmentStart; }
    // The start of the segment that holds `value` on the grid of whole
    // lengths counted from 0.
    void SetValue(const Milliseconds& value) override;
    void SetLength(const int& length) override;
    int GetLength() override { return static_cast<int>(nLength); }
    bool Update(const Milliseconds& time) override;
    bool NextSegment() override;
    int GetSegment() override { return nSegment; }
    void SetSegment(int segment) override { nSegment = segment; }
    // Chunks 1 segment start, 2 last time, 3 length, 4 segment number. A
    // length that SetLength refuses, or none saved, keeps the length held.
    int Serialize(IStructureSaver* saver) override;

private:
    static constexpr Milliseconds INITIAL_TIME = 50;
    static constexpr ChunkID CHUNK_SEGMENT_START = 1;
    static constexpr ChunkID CHUNK_LAST_TIME = 2;
    static constexpr ChunkID CHUNK_LENGTH = 3;
    static constexpr ChunkID CHUNK_SEGMENT = 4;

    Milliseconds nSegmentStart = INITIAL_TIME;
    Milliseconds nLastTime = INITIAL_TIME;
    Milliseconds nLength = INITIAL_TIME;
    int nSegment = 0;
};
