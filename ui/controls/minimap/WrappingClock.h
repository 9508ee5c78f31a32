#pragma once
// Lives on the game timer's real time, as the mini-map's markers and signals
// keep them. The timer's milliseconds wrap after 2^32 and a start holds the
// same 32 bits in a signed field, so only the time since the start counts: a
// start up to half the clock's range back has passed, one further back is
// still to come, and a life that spans the wrap or the sign bit goes on.

#include <cstdint>

// Milliseconds from `start` to `now` along the wrapping clock.
inline uint32_t TimeSince(uint32_t now, int32_t start) { return now - static_cast<uint32_t>(start); }

inline bool HasStartedAt(uint32_t now, int32_t start) { return TimeSince(now, start) <= INT32_MAX; }

// Started and more than `length` ms ago; a negative length is over as soon
// as it starts.
inline bool HasLastedBeyond(uint32_t now, int32_t start, int32_t length) {
    return HasStartedAt(now, start) && int64_t{TimeSince(now, start)} > length;
}
