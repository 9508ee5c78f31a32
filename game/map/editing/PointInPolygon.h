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

// What one edge p→q of a polygon says of a point: the point lies on it,
// on one of its ends, its ray towards +x crosses the edge, or none of these.
enum POINT_EDGE_STEP {
    STEP_NONE = 0,
    STEP_CROSSING = 1,
    STEP_ON_EDGE = POINT_ON_EDGE,
    STEP_ON_VERTEX = POINT_ON_VERTEX,
};

template <class Point>
int ClassifyPointAgainstPolygonEdge(const Point& p, const Point& q, const Point& point) {
    const float ax = q.x - p.x;
    const float ay = q.y - p.y;
    const float bx = point.x - p.x;
    const float by = point.y - p.y;
    if (ax * by - ay * bx == 0 && ax * bx >= 0 && ay * by >= 0 && bx * bx + by * by <= ax * ax + ay * ay) {
        const bool atEnd = (point.x == p.x && point.y == p.y) || (point.x == q.x && point.y == q.y);
        return atEnd ? STEP_ON_VERTEX : STEP_ON_EDGE;
    }
    // The half-open comparisons on y count a vertex at the point's level once.
    const float left = (point.y - q.y) * (p.x - q.x);
    const float right = (p.y - q.y) * (point.x - q.x);
    const bool downward = q.y <= point.y && point.y < p.y && left > right;
    const bool upward = p.y <= point.y && point.y < q.y && left < right;
    return downward || upward ? STEP_CROSSING : STEP_NONE;
}

// A POINT_IN_POLYGON value, by x and y only; the polygon is closed, and an
// empty one has everything outside it.
template <class Point>
int ClassifyPointAgainstPolygon(const std::vector<Point>& polygon, const Point& point) {
    if (polygon.empty())
        return POINT_OUTSIDE;
    if (polygon.size() == 1) {
        const Point& only = polygon.front();
        return only.x == point.x && only.y == point.y ? POINT_ON_VERTEX : POINT_OUTSIDE;
    }
    int result = POINT_OUTSIDE;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const int step =
            ClassifyPointAgainstPolygonEdge(polygon[i], polygon[(i + 1) % polygon.size()], point);
        if (step == STEP_ON_EDGE || step == STEP_ON_VERTEX)
            return step;
        if (step == STEP_CROSSING)
            result = result == POINT_OUTSIDE ? POINT_INSIDE : POINT_OUTSIDE;
    }
    return result;
}
