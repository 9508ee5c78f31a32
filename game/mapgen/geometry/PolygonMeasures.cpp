#include "game/mapgen/geometry/PolygonMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/mapgen/geometry/Vec2.h"

namespace {

// Below this a dot product leaves the foot of the perpendicular on an end
// of the edge, where the distance to the vertex already counts.
constexpr double FOOT_INSIDE_LIMIT = 1e-12;

double Dot(const CVec2& a, const CVec2& b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
}

double Length(const CVec2& v) { return std::sqrt(Dot(v, v)); }

// Whether the ray from p towards +x crosses the edge u→w; an end at p's
// level counts for the edge that rises above it only.
bool CrossesRayToTheRight(const CVec2& u, const CVec2& w, const CVec2& p) {
    if (!((u.y <= p.y && p.y < w.y) || (w.y <= p.y && p.y < u.y)))
        return false;
    const double crossingX = u.x + (static_cast<double>(p.y) - u.y) * (static_cast<double>(w.x) - u.x) /
                                       (static_cast<double>(w.y) - u.y);
    return p.x < crossingX;
}

// The distance from p to the edge v→w when the foot of the perpendicular
// falls strictly inside it; otherwise the given distance stays.
double NearerByPerpendicular(const CVec2& v, const CVec2& w, const CVec2& p, double nearest) {
    const CVec2 edge = SubtractVec2(w, v);
    const CVec2 fromV = SubtractVec2(p, v);
    const double along = Dot(edge, fromV);
    if (along <= FOOT_INSIDE_LIMIT || Dot(SubtractVec2(v, w), SubtractVec2(p, w)) <= FOOT_INSIDE_LIMIT)
        return nearest;
    const double cosine = along / (Length(edge) * Length(fromV));
    // Rounding can push the cosine of a point almost on the line past 1.
    const double sine = std::sqrt(std::max(0.0, 1 - cosine * cosine));
    return std::min(nearest, Length(fromV) * sine);
}

}  // namespace

bool IsPointOnPolygonEdge(const CVec2& u, const CVec2& w, const CVec2& p) {
    const int edgeClass = ClassifyPointToEdge(u, w, p);
    return edgeClass == EDGE_BETWEEN || edgeClass == EDGE_ORIGIN || edgeClass == EDGE_DESTINATION;
}

double DistanceToPolygonEdge(const CVec2& u, const CVec2& w, const CVec2& p) {
    return NearerByPerpendicular(u, w, p, Length(SubtractVec2(p, u)));
}

int ClassifyPointToEdge(const CVec2& s, const CVec2& e, const CVec2& p) {
    const CVec2 d = SubtractVec2(e, s);
    const CVec2 q = SubtractVec2(p, s);
    // Products of floats are exact in double, so a point on the line is
    // found on it whatever its distance.
    const double cross = static_cast<double>(d.x) * q.y - static_cast<double>(d.y) * q.x;
    if (cross > 0)
        return EDGE_LEFT;
    if (cross < 0)
        return EDGE_RIGHT;
    if (static_cast<double>(d.x) * q.x < 0 || static_cast<double>(d.y) * q.y < 0)
        return EDGE_BEHIND;
    if (Dot(q, q) > Dot(d, d))
        return EDGE_BEYOND;
    if (p.x == s.x && p.y == s.y)
        return EDGE_ORIGIN;
    if (p.x == e.x && p.y == e.y)
        return EDGE_DESTINATION;
    return EDGE_BETWEEN;
}

float GetPolygonArea(const std::vector<CVec2>& polygon) {
    const size_t count = polygon.size();
    if (count < 3)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const CVec2& next = polygon[(i + 1) % count];
        sum += next.x * (static_cast<double>(polygon[(i + 2) % count].y) - polygon[i].y);
    }
    return static_cast<float>(sum / 2);
}

int GetPolygonOrientation(const std::vector<CVec2>& polygon) {
    const float area = GetPolygonArea(polygon);
    if (area < 0)
        return ORIENTATION_CLOCKWISE;
    if (area > 0)
        return ORIENTATION_COUNTER_CLOCKWISE;
    return ORIENTATION_NONE;
}

float SignedDistanceToPolygon(const std::vector<CVec2>& polygon, const CVec2& p) {
    if (polygon.empty())
        return 0;
    if (polygon.size() == 1)
        return static_cast<float>(Length(SubtractVec2(p, polygon.front())));
    bool inside = false;
    double nearest = Length(SubtractVec2(p, polygon.front()));
    for (size_t i = 0; i < polygon.size(); ++i) {
        const CVec2& u = polygon[i];
        const CVec2& w = polygon[(i + 1) % polygon.size()];
        if (IsPointOnPolygonEdge(u, w, p))
            return 0;
        if (CrossesRayToTheRight(u, w, p))
            inside = !inside;
        nearest = std::min(nearest, DistanceToPolygonEdge(u, w, p));
    }
    return static_cast<float>(inside ? nearest : -nearest);
}

SPolygonBounds GetPolygonBounds(const std::vector<CVec2>& polygon) {
    if (polygon.empty())
        return {};
    SPolygonBounds bounds = {polygon.front().x, polygon.front().y, polygon.front().x, polygon.front().y};
    for (const CVec2& point : polygon) {
        bounds.minX = std::min(bounds.minX, point.x);
        bounds.minY = std::min(bounds.minY, point.y);
        bounds.maxX = std::max(bounds.maxX, point.x);
        bounds.maxY = std::max(bounds.maxY, point.y);
    }
    return bounds;
}
