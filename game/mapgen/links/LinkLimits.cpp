/*
 * Holds a link's numbers, and the path built from them, to fixed limits and the map's size. Each
 * check stops at the first breach and returns its reason; an empty string means that all of them
 * passed.
 */
#include "game/mapgen/links/LinkLimits.h"

#include <cmath>

#include "base/StringFormat.h"

namespace {

// Refuses NaN too, which fails every comparison.
bool IsWithin(float value, float low, float high) { return value >= low && value <= high; }

}  // namespace

std::string CheckLinkShape(const SRMGraphLink& link, float mapReach) {
    // Low values pass here, because AddGraphLinks raises Parts to at least 8.
    if (link.Parts > MAX_LINK_PARTS)
        return FormatString("Parts %d is more than %d", link.Parts, MAX_LINK_PARTS);
    // The negated comparison catches NaN; infinity would pass the lower bound and needs the test
    // of its own.
    if (!(link.MinLength >= MIN_LINK_MIN_LENGTH) || !std::isfinite(link.MinLength))
        return FormatString("MinLength %g is below %g", link.MinLength, MIN_LINK_MIN_LENGTH);
    if (!IsWithin(link.Radius, 0, mapReach))
        return FormatString("Radius %g is outside 0 to %g", link.Radius, mapReach);
    if (!IsWithin(link.Distance, 0, MAX_LINK_DISTANCE))
        return FormatString("Distance %g is outside 0 to %g", link.Distance, MAX_LINK_DISTANCE);
    if (!IsWithin(link.Disturbance, 0, MAX_LINK_DISTURBANCE))
        return FormatString("Disturbance %g is outside 0 to %g", link.Disturbance, MAX_LINK_DISTURBANCE);
    return {};
}

std::string CheckLinkPath(const std::vector<CVec2>& path, float width, float height) {
    if (path.size() > MAX_LINK_PATH_POINTS)
        return FormatString("its path has %zu points, more than %zu", path.size(), MAX_LINK_PATH_POINTS);
    for (const CVec2& point : path) {
        // The overhang is about 724, so a map 1000 wide accepts x from about -724 to 1724.
        if (!IsWithin(point.x, -MAX_LINK_OVERHANG, width + MAX_LINK_OVERHANG) ||
            !IsWithin(point.y, -MAX_LINK_OVERHANG, height + MAX_LINK_OVERHANG))
            return FormatString("its path reaches (%g, %g), off the map", point.x, point.y);
    }
    return {};
}
