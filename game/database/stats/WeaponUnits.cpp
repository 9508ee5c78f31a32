/*
 * Converts file floats to the game's integers; TruncToInt32 tests for out-of-range input before
 * casting, because casting such a float is undefined in C++.
 */
#include "game/database/stats/WeaponUnits.h"

#include <cmath>
#include <limits>

namespace {

constexpr float MILLISECONDS_PER_MINUTE = 60000.0f;

}  // namespace

int32_t TruncToInt32(float value) {
    if (std::isnan(value))
        return 0;
    // 2^31 is the first float above the int32 range; -2^31 is its lowest value.
    constexpr float LIMIT = 2147483648.0f;
    if (value >= LIMIT)
        return std::numeric_limits<int32_t>::max();
    if (value < -LIMIT)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

uint16_t TruncToLow16Bits(float value) {
    // 450 degrees gives 81920, whose low 16 bits are 16384, a quarter turn.
    return static_cast<uint16_t>(static_cast<uint32_t>(TruncToInt32(value)));
}

int32_t SecondsToMilliseconds(float seconds) { return TruncToInt32(seconds * MILLISECONDS_PER_SECOND); }

int32_t ShotInterval(float shotsPerMinute) {
    // The negated test also catches NaN, for which a comparison with `>` is false.
    if (!(shotsPerMinute > 0.0f))
        return std::numeric_limits<int32_t>::max();
    return TruncToInt32(MILLISECONDS_PER_MINUTE / shotsPerMinute);
}

uint16_t DegreesToAngle(float degrees) { return TruncToLow16Bits(degrees * ANGLE_UNITS_PER_DEGREE); }
