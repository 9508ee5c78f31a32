/*
 * Joins two turning circles by a straight tangent and, for a whole link, tries each pairing of
 * sides and keeps the shortest result. Both circles are described outward from their own nodes, so
 * equal sides mean that the path turns opposite ways on the two circles. On failure the caller's
 * path is left with the points it had.
 */
#include "game/mapgen/stripes/TurnPaths.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "game/mapgen/geometry/Vec2.h"

namespace {

constexpr double SAME_RADIUS = 1e-12;

int OtherSide(int side) { return side == TURN_RIGHT ? TURN_LEFT : TURN_RIGHT; }

float GetPathLength(const std::vector<CVec2>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += std::sqrt(SquaredLengthVec2(SubtractVec2(path[i], path[i - 1])));
    return length;
}

struct STangentPoints {
    CVec2 onFirst;
    CVec2 onSecond;
};

// Equal circles turning opposite ways: the tangent runs parallel to the
// line between the centres.
STangentPoints GetParallelTangent(const STurnCircle& first, const STurnCircle& second) {
    CVec2 across = PerpendicularVec2(SubtractVec2(second.centre, first.centre));
    NormalizeVec2(across);
    // A left circle has its centre to the left of the path, so the tangent passes on the centre's
    // right, against `across`.
    const float offset = first.side == TURN_LEFT ? -first.radius : first.radius;
    const CVec2 shift = ScaleVec2(across, offset);
    return {AddVec2(first.centre, shift), AddVec2(second.centre, shift)};
}

// Shrinks `first` to its centre and grows or shrinks `second` by its radius,
// so that the tangent from a point gives the direction of the tangent between
// the circles.
std::optional<STangentPoints> GetTangentByReducedCircle(const STurnCircle& first, const STurnCircle& second) {
    STurnCircle reduced = second;
    // Radii 5 and 3 give 8 on equal sides, but 3 - 5 = -2 on opposite ones, which is then treated
    // as radius 2 on the other side.
    reduced.radius = first.side == second.side ? second.radius + first.radius : second.radius - first.radius;
    if (reduced.radius < 0) {
        reduced.side = OtherSide(reduced.side);
        reduced.radius = -reduced.radius;
    }
    CVec2 touch;
    if (!GetCircleTangentPoint(reduced, first.centre, touch))
        return std::nullopt;
    const CVec2 toTouch = SubtractVec2(touch, reduced.centre);
    const CVec2 outward = reduced.side == second.side ? toTouch : ScaleVec2(toTouch, -1);
    // Stretches the direction to the real second radius. In the -2 case toTouch has length 2 and
    // points against onSecond, which has length 3, so their difference has length 5, the first
    // radius.
    const CVec2 onSecond = ScaleVec2(outward, second.radius / reduced.radius);
    return STangentPoints{SubtractVec2(AddVec2(first.centre, onSecond), toTouch),
                          AddVec2(second.centre, onSecond)};
}

}  // namespace

bool BuildTurnPath(const STurnCircle& first, const STurnCircle& second, int firstParts, int secondParts,
                   std::vector<CVec2>& path) {
    if (!(first.radius > 0 && second.radius > 0))
        return false;
    std::optional<STangentPoints> tangent;
    // Equal radii on opposite sides would reduce the second circle to radius 0, by which the other
    // method divides. On equal sides the radii are added, and the sum is above 0 here.
    if (first.side != second.side &&
        std::fabs(static_cast<double>(first.radius) - second.radius) < SAME_RADIUS)
        tangent = GetParallelTangent(first, second);
    else
        tangent = GetTangentByReducedCircle(first, second);
    if (!tangent)
        return false;
    // The first arc may already be in the path when the second is refused; cutting back to this
    // size removes it.
    const size_t kept = path.size();
    // The end's arc is made from its node outward, then walked backwards.
    std::vector<CVec2> endArc;
    if (!AppendArcPoints(first, tangent->onFirst, firstParts, path) ||
        !AppendArcPoints(second, tangent->onSecond, secondParts, endArc)) {
        path.resize(kept);
        return false;
    }
    path.insert(path.end(), endArc.rbegin(), endArc.rend());
    return true;
}

bool BuildShortestTurnPath(const STurnEnd& start, const STurnEnd& end, std::vector<CVec2>& path) {
    STurnCircle startCircles[2];
    STurnCircle endCircles[2];
    for (const int side : {TURN_RIGHT, TURN_LEFT}) {
        // `side - 1` turns the enum values 1 and 2 into array places, which also sets the order in
        // which the pairs are tried.
        MakeTurnCircle(start.p, start.q, start.radius, side, start.baseAtP, startCircles[side - 1]);
        MakeTurnCircle(end.p, end.q, end.radius, side, end.baseAtP, endCircles[side - 1]);
    }
    std::optional<std::vector<CVec2>> shortest;
    float shortestLength = 0;
    for (const STurnCircle& startCircle : startCircles) {
        for (const STurnCircle& endCircle : endCircles) {
            // Each candidate starts empty, so that its length covers only itself and
            // AppendArcPoints does not measure the target against points the caller already had.
            std::vector<CVec2> candidate;
            if (!BuildTurnPath(startCircle, endCircle, start.parts, end.parts, candidate))
                continue;
            const float length = GetPathLength(candidate);
            if (!shortest || length < shortestLength) {
                shortestLength = length;
                shortest = std::move(candidate);
            }
        }
    }
    if (!shortest)
        return false;
    path.insert(path.end(), shortest->begin(), shortest->end());
    return true;
}
