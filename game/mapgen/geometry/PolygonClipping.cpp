#include "game/mapgen/geometry/PolygonClipping.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "game/mapgen/geometry/PolygonMeasures.h"
#include "game/mapgen/geometry/Vec2.h"

namespace {

enum LINE_SIDE { SIDE_LEFT, SIDE_RIGHT, SIDE_ON_LINE };

LINE_SIDE SideOfLine(const CVec2& a, const CVec2& b, const CVec2& p) {
    switch (ClassifyPointToEdge(a, b, p)) {
        case EDGE_LEFT:
            return SIDE_LEFT;
        case EDGE_RIGHT:
            return SIDE_RIGHT;
        default:
            return SIDE_ON_LINE;
    }
}

// Where the line a→b meets the line through from and to; none when the two
// are parallel.
std::optional<CVec2> LineCrossing(const CVec2& a, const CVec2& b, const CVec2& from, const CVec2& to) {
    const CVec2 edge = SubtractVec2(to, from);
    const CVec2 normal = {edge.y, -edge.x};
    const CVec2 line = SubtractVec2(b, a);
    const CVec2 offset = SubtractVec2(a, from);
    const float denominator = normal.x * line.x + normal.y * line.y;
    if (denominator == 0)
        return std::nullopt;
    const float s = -(normal.x * offset.x + normal.y * offset.y) / denominator;
    return LerpVec2(a, b, s);
}

void Append(std::vector<CVec2>* output, const CVec2& point) {
    if (output != nullptr)
        output->push_back(point);
}

// The crossing of an edge whose ends lie on different sides, then its end
// on the output's side. Where rounding makes the edge parallel to the line,
// that end stands in for the crossing.
void AppendCrossingThenEnd(std::vector<CVec2>* output, const std::optional<CVec2>& crossing,
                           const CVec2& end) {
    if (crossing)
        Append(output, *crossing);
    Append(output, end);
}

void AppendCrossingOr(std::vector<CVec2>* output, const std::optional<CVec2>& crossing,
                      const CVec2& standIn) {
    Append(output, crossing ? *crossing : standIn);
}

// The points the edge from→to adds to the outputs, by the sides of its ends.
void SplitEdge(const CVec2& from, const CVec2& to, LINE_SIDE fromSide, LINE_SIDE toSide,
               const std::optional<CVec2>& crossing, std::vector<CVec2>* left, std::vector<CVec2>* right) {
    if (fromSide == SIDE_ON_LINE || fromSide == toSide) {
        if (toSide != SIDE_RIGHT)
            Append(left, to);
        if (toSide != SIDE_LEFT)
            Append(right, to);
        return;
    }
    std::vector<CVec2>* fromOutput = fromSide == SIDE_LEFT ? left : right;
    std::vector<CVec2>* otherOutput = fromSide == SIDE_LEFT ? right : left;
    AppendCrossingOr(fromOutput, crossing, from);
    if (toSide == SIDE_ON_LINE)
        Append(otherOutput, to);
    else
        AppendCrossingThenEnd(otherOutput, crossing, to);
}

// The clip polygon's edges in turn, each moved to its left by `shift`,
// cutting the working polygon down to the side that `keepLeft` names.
std::vector<CVec2> ClipByEdges(const std::vector<CVec2>& polygon, const std::vector<CVec2>& clip,
                               bool keepLeft, float shift) {
    std::vector<CVec2> work = polygon;
    std::vector<CVec2> part;
    for (size_t i = 0; i < clip.size(); ++i) {
        const CVec2& p = clip[i];
        const CVec2& q = clip[(i + 1) % clip.size()];
        CVec2 normal = PerpendicularVec2(SubtractVec2(q, p));
        NormalizeVec2(normal);
        const CVec2 move = ScaleVec2(normal, shift);
        SplitPolygonByLine(work, AddVec2(p, move), AddVec2(q, move), keepLeft ? &part : nullptr,
                           keepLeft ? nullptr : &part);
        std::swap(work, part);
    }
    return work;
}

}  // namespace

bool SplitPolygonByLine(const std::vector<CVec2>& polygon, const CVec2& a, const CVec2& b,
                        std::vector<CVec2>* left, std::vector<CVec2>* right) {
    if (left != nullptr)
        left->clear();
    if (right != nullptr)
        right->clear();
    if (polygon.size() == 1) {
        const LINE_SIDE side = SideOfLine(a, b, polygon.front());
        if (side != SIDE_RIGHT)
            Append(left, polygon.front());
        if (side != SIDE_LEFT)
            Append(right, polygon.front());
        return true;
    }
    for (size_t i = 0; i < polygon.size(); ++i) {
        const CVec2& from = polygon[i];
        const CVec2& to = polygon[(i + 1) % polygon.size()];
        SplitEdge(from, to, SideOfLine(a, b, from), SideOfLine(a, b, to), LineCrossing(a, b, from, to), left,
                  right);
    }
    return true;
}

bool ClipPolygonToConvex(const std::vector<CVec2>& polygon, const std::vector<CVec2>& clip,
                         std::vector<CVec2>& output) {
    const float area = GetPolygonArea(clip);
    if (area == 0) {
        output = polygon;
        return true;
    }
    output = ClipByEdges(polygon, clip, area > 0, 0);
    return true;
}

bool ClipPolygonToOffsetConvex(const std::vector<CVec2>& polygon, const std::vector<CVec2>& clip,
                               float distance, std::vector<CVec2>& output) {
    const float area = GetPolygonArea(clip);
    if (area == 0) {
        output.clear();
        return false;
    }
    // The interior lies left of a counter-clockwise polygon's edges, so
    // moving away from it is moving right.
    output = ClipByEdges(polygon, clip, area > 0, area > 0 ? -distance : distance);
    return true;
}
