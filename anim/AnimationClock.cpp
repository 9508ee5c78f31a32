#include "anim/AnimationClock.h"

#include <cmath>

namespace {

constexpr ChunkID CHUNK_CLOCK_LAST_UPDATE_TIME = 1;
constexpr ChunkID CHUNK_CLOCK_ELAPSED_TIME = 2;
constexpr ChunkID CHUNK_CLOCK_SPEED = 3;
constexpr ChunkID CHUNK_CLOCK_FRACTION = 4;

// Beyond this the step is no longer a count of time units (an infinite or
// absurd speed); such a step is dropped rather than made up.
constexpr float MAX_WHOLE_STEP = 9.0e18f;

}  // namespace

void StartClock(SAnimationTime& clock, uint32_t time) {
    clock.lastUpdateTime = time;
    clock.elapsedTime = 0;
    clock.fraction = 0.0f;
}

void AdvanceClock(SAnimationTime& clock, uint32_t time) {
    // Unsigned, so a caller's clock that wrapped around still steps forward.
    const uint32_t step = clock.lastUpdateTime != 0 ? time - clock.lastUpdateTime : 0;
    clock.lastUpdateTime = time;
    const float value = static_cast<float>(step) * clock.speed + clock.fraction;
    // In the current rounding mode: halves go to the even neighbour.
    const float whole = std::nearbyint(value);
    if (!(std::fabs(whole) <= MAX_WHOLE_STEP)) {
        clock.fraction = 0.0f;
        return;
    }
    // The elapsed time wraps around like the caller's clock.
    const auto elapsed =
        static_cast<uint32_t>(clock.elapsedTime) + static_cast<uint32_t>(static_cast<int64_t>(whole));
    clock.elapsedTime = static_cast<int32_t>(elapsed);
    clock.fraction = value - whole;
}

void SerializeClock(IStructureSaver* saver, SAnimationTime& clock) {
    saver->DataChunk(CHUNK_CLOCK_LAST_UPDATE_TIME, &clock.lastUpdateTime, sizeof(clock.lastUpdateTime));
    saver->DataChunk(CHUNK_CLOCK_ELAPSED_TIME, &clock.elapsedTime, sizeof(clock.elapsedTime));
    saver->DataChunk(CHUNK_CLOCK_SPEED, &clock.speed, sizeof(clock.speed));
    saver->DataChunk(CHUNK_CLOCK_FRACTION, &clock.fraction, sizeof(clock.fraction));
}
