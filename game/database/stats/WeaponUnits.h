#pragma once
// The units the game runs in, and the conversions from the units of the
// description files: tiles become points, seconds and shots per minute become
// whole milliseconds, degrees become 1/65536 of a turn. Weapons and the
// buildings that carry them share them.

#include <cstdint>

constexpr float POINTS_PER_TILE = 32.0f;
constexpr float MILLISECONDS_PER_SECOND = 1000.0f;
// 65536 / 360.
constexpr float ANGLE_UNITS_PER_DEGREE = 182.04445f;

// A value the file gives as a float and the game uses as a whole number once
// PostLoad has converted it.
template <class T>
struct SConvertedValue {
    float file;
    T game = 0;
};

// Toward zero, held to the int32 range; not a number gives 0. The file may
// hold any float, and a float beyond the range has no int32 of its own.
int32_t TruncToInt32(float value);

// The low 16 bits of TruncToInt32: angles in 1/65536 of a turn wrap.
uint16_t TruncToLow16Bits(float value);

// Seconds into whole milliseconds, toward zero.
int32_t SecondsToMilliseconds(float seconds);

// Shots per minute into whole milliseconds between shots. A rate that is no
// positive number (0, negative, not a number) never fires again: the longest
// wait an int32 holds, the limit of the division as the rate falls to 0.
int32_t ShotInterval(float shotsPerMinute);

// Degrees into 1/65536 of a turn, toward zero; the low 16 bits are the angle.
uint16_t DegreesToAngle(float degrees);
