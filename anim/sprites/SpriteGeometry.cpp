/*
 * Converts between float and 16-bit pixel coordinates, and supplies the centre test and the offset
 * report for hit checks.
 */
#include "anim/sprites/SpriteGeometry.h"

#include <cmath>
#include <limits>

int16_t TruncateToPixel(float value) {
    // A NaN compares false with both limits below, so without this test it would reach the cast,
    // whose result is undefined for it.
    if (std::isnan(value))
        return 0;
    constexpr float LOWEST = std::numeric_limits<int16_t>::min();
    constexpr float HIGHEST = std::numeric_limits<int16_t>::max();
    if (value <= LOWEST)
        return std::numeric_limits<int16_t>::min();
    if (value >= HIGHEST)
        return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value);
}

CTRect<float> ToFloatRect(const CTRect<int16_t>& pixels) {
    return {static_cast<float>(pixels.x1), static_cast<float>(pixels.y1), static_cast<float>(pixels.x2),
            static_cast<float>(pixels.y2)};
}

bool IsCentreInside(const CTRect<float>& bounds, const CVec2& position, const CTRect<float>& rectangle) {
    // The bounds are relative to the position: x1 = 10, x2 = 20 and position.x = 100 give a centre
    // of 115.
    const float x = (bounds.x1 + bounds.x2) * 0.5f + position.x;
    const float y = (bounds.y1 + bounds.y2) * 0.5f + position.y;
    return rectangle.x1 <= x && x <= rectangle.x2 && rectangle.y1 <= y && y <= rectangle.y2;
}

bool ReportHit(bool hit, const CVec2& position, const CVec2& point, CVec2* offset) {
    if (hit && offset != nullptr)
        *offset = {position.x - point.x, position.y - point.y};
    return hit;
}
