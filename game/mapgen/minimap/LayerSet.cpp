#include "game/mapgen/minimap/LayerSet.h"

#include <algorithm>
#include <cmath>

float GetMiniMapStripePixel() { return 32.0f * std::sqrt(2.0f) / 2.0f; }

bool TruncToCell(float value, int& cell) {
    // Both bounds are exact in float; the range is tested before the cast so
    // that no out-of-range conversion happens.
    const float truncated = std::trunc(value);
    if (!(truncated >= -2147483648.0f && truncated < 2147483648.0f))
        return false;
    cell = static_cast<int>(truncated);
    return true;
}

SPointsBounds GetPointsBounds(const std::vector<CVec3>& points) {
    if (points.empty())
        return {{0.0f, 0.0f}, {0.0f, 0.0f}};
    SPointsBounds bounds = {{points[0].x, points[0].y}, {points[0].x, points[0].y}};
    for (const CVec3& point : points) {
        bounds.low = {std::min(bounds.low.x, point.x), std::min(bounds.low.y, point.y)};
        bounds.high = {std::max(bounds.high.x, point.x), std::max(bounds.high.y, point.y)};
    }
    return bounds;
}
