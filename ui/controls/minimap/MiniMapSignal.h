#pragma once
// A signal of the mini-map's overlay: a figure at a world point that grows,
// shrinks or pulses over its duration and then goes. Kept, and saved, as the
// 32 bytes below.

#include <cstdint>

struct SMiniMapSignal {
    // In world units.
    float x;
    float y;
    float radius;
    // Of the game timer's real time, in ms.
    int32_t startTime;
    int32_t duration;
    // 0 to 8: a circle, a polygon or a polygon turning the other way, each
    // growing, shrinking or shrinking to nothing at half time and growing
    // back.
    int32_t kind;
    // 16-bit 4-4-4-4 ARGB.
    uint16_t colour;
    uint16_t unused;
    // A polygon's sides, 2 to 16, and the whole turns it makes over the
    // duration.
    uint16_t sides;
    uint16_t turns;
};
static_assert(sizeof(SMiniMapSignal) == 32, "signals are saved 32 bytes each");
