#pragma once
// Roughening an outline, so that the generator's areas do not meet along
// straight lines: pass after pass, every segment longer than a minimum
// length gains a point near its middle, pushed off the segment while the
// segment is not longer than a maximum length, left on it when it is (the
// pieces are examined again in the next pass). Every random decision draws
// from the random generator (singleton -3) in a fixed order, so a map is
// rebuilt from its seed: one draw a pass, two a segment that gains a point.

#include <cstddef>
#include <vector>

#include "base/Vectors.h"

// The most points an outline may grow to: a map's outlines need a few
// thousand, while a minimum length of 0 would double them every pass.
constexpr size_t MAX_ROUGHENED_POINTS = size_t{1} << 20;

// How far a new point is pushed off its segment, in parts of its length.
struct SDisplacementRange {
    float minimum = 0;
    float maximum = 0;
};

// Writes the roughened points (a polygon when closed, else an open polyline)
// into output; the new point of a segment lies between margin and 1 − margin
// of its length. Passes ≤ 0 copy the points; fewer than two points, or no
// random generator, leave the output untouched. False, with the output
// untouched, without a random generator or when a pass would make more than
// MAX_ROUGHENED_POINTS points.
bool RoughenPolygon(const std::vector<CVec2>& points, int passes, float margin,
                    const SDisplacementRange& displacement, std::vector<CVec2>& output, float minLength,
                    float maxLength, bool closed);
