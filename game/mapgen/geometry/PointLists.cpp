#include "game/mapgen/geometry/PointLists.h"

#include <algorithm>

#include "game/mapgen/geometry/Vec2.h"

int ClassifyPointInPolygonList(const std::vector<CVec2>& polygon, const CVec2& point) {
    return ClassifyPointAgainstPolygon(polygon, point);
}

std::vector<CVec2>::iterator RemoveClosePoints(std::vector<CVec2>::iterator first,
                                               std::vector<CVec2>::iterator last, float limit) {
    const auto isClose = [limit](const CVec2& kept, const CVec2& next) {
        return SquaredLengthVec2(SubtractVec2(kept, next)) <= limit;
    };
    auto kept = std::adjacent_find(first, last, isClose);
    if (kept == last)
        return last;
    for (auto next = kept + 2; next != last; ++next) {
        if (!isClose(*kept, *next))
            *++kept = *next;
    }
    return kept + 1;
}
