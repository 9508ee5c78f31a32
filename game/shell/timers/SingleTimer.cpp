#include "game/shell/timers/SingleTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/shell/timers/TimeSlider.h"
#include "kavio/serial/ValueForms.h"

namespace {

// Whole milliseconds as a step of 32-bit time, which wraps. A scale loaded
// from a damaged save may be anything: what is no number adds nothing.
Milliseconds WrapToMilliseconds(long double whole) {
    if (!std::isfinite(whole))
        return 0;
    return static_cast<Milliseconds>(static_cast<int64_t>(std::fmod(whole, 4294967296.0L)));
}

}  // namespace

void CSingleTimer::Init() {
    nLastClock = 0;
    nValue = INITIAL_VALUE;
}

ITimeSlider* CSingleTimer::CreateSlider() { return new CTimeSlider(this); }

void CSingleTimer::Update(const Milliseconds& clock) {
    const Milliseconds elapsed = nLastClock != 0 ? clock - nLastClock : 0;
    nLastClock = clock;
    if (bPaused)
        return;
    const long double scaled = static_cast<long double>(elapsed) * fScale + fRemainder;
    const long double whole = std::trunc(scaled);
    fRemainder = static_cast<float>(scaled - whole);
    if (nFixedStep > 0)
        nValue += WrapToMilliseconds(std::trunc(static_cast<long double>(nFixedStep) * fScale));
    else
        nValue += WrapToMilliseconds(whole);
}

void CSingleTimer::SetFixedRate(float fps) {
    fFixedRate = fps;
    // A rate so low that its step passes any int keeps the longest step.
    nFixedStep = fps > 0.0f && fps < 1000.0f ? static_cast<int>(std::min(1000.0 / fps, double{INT_MAX})) : 0;
}

int CSingleTimer::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_VALUE, nValue);
    SerializeChunk(saver, CHUNK_PAUSED, bPaused);
    SerializeChunk(saver, CHUNK_SCALE, fScale);
    SerializeChunk(saver, CHUNK_REMAINDER, fRemainder);
    SerializeChunk(saver, CHUNK_FIXED_RATE, fFixedRate);
    SerializeChunk(saver, CHUNK_FIXED_STEP, nFixedStep);
    if (saver->IsReading())
        nLastClock = 0;
    return 0;
}
