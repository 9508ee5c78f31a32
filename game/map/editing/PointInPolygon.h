#pragma once
// Where a point lies against a polygon, for any point record with x and y:
// the map's three-float outlines and the generator's two-float ones follow
// one rule, so that a point on a shared border is classified alike by both.

#include <cstddef>
#include <vector>

// Where a point lies against a polygon.
enum POINT_IN_POLYGON {
    POINT_INSIDE = 1,
    POINT_OUTSIDE = 2,
    POINT_ON_EDGE = 3,
    POINT_ON_VERTEX = 4,
};

// A POINT_IN_POLYGON value, by x and y only; the polygon is closed, and an
// empty one has everything outside it.
template <class Point>
int ClassifyPointAgainstPolygon(const std::vector<Point>& polygon, const Point& point) {
    const auto samePoint = [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; };
    if (polygon.empty())
        return POINT_OUTSIDE;
    if (polygon.size() == 1)
        return samePoint(polygon.front(), point) ? POINT_ON_VERTEX : POINT_OUTSIDE;
    int result = POINT_OUTSIDE;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[(i + 1) % polygon.size()];
        const float ax = q.x - p.x;
        const float ay = q.y - p.y;
        const float bx = point.x - p.x;
        const float by = point.y - p.y;
        if (ax * by - ay * bx == 0 && ax * bx >= 0 && ay * by >= 0 && bx * bx + by * by <= ax * ax + ay * ay)
            return samePoint(point, p) || samePoint(point, q) ? POINT_ON_VERTEX : POINT_ON_EDGE;
        // A crossing of the edge by the ray from the point towards +x; the
        // half-open comparisons on y count a vertex at the point's level once.
        const float left = (point.y - q.y) * (p.x - q.x);
        const float right = (p.y - q.y) * (point.x - q.x);
        const bool downward = q.y <= point.y && point.y < p.y && left > right;
        const bool upward = p.y <= point.y && point.y < q.y && left < right;
        if (downward || upward)
            result = result == POINT_OUTSIDE ? POINT_INSIDE : POINT_OUTSIDE;
    }
    return result;
}
