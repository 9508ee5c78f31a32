/*
 * Works out the pieces of a turning path: a circle beside a heading, the point where a straight
 * line touches it, and the sampled arc from its base to that point. The circle's side ties them
 * together by fixing the sense of turning: the angle grows along a left circle and falls along a
 * right one.
 */
#include "game/mapgen/stripes/TurnCircles.h"

#include <cmath>
#include <numbers>

#include "game/mapgen/geometry/Vec2.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float FULL_TURN = 2 * PI;
constexpr float NO_ANGLE = -1;

// The angle of (dx, dy) from the x axis, in [0, 2π); -1 for the zero vector.
float GetAngle(const CVec2& v) {
    // atan only covers -π/2 to π/2, so the signs choose the quadrant: (1, -1) gives -π/4 + 2π =
    // 7π/4, and (-1, -1) gives π/4 + π = 5π/4.
    if (v.x > 0)
        return v.y >= 0 ? std::atan(v.y / v.x) : std::atan(v.y / v.x) + FULL_TURN;
    if (v.x < 0)
        return std::atan(v.y / v.x) + PI;
    if (v.y > 0)
        return PI / 2;
    if (v.y < 0)
        return 3 * PI / 2;
    return NO_ANGLE;
}

CVec2 PointOnCircle(const STurnCircle& circle, float angle) {
    return {circle.centre.x + circle.radius * std::cos(angle),
            circle.centre.y + circle.radius * std::sin(angle)};
}

}  // namespace

bool MakeTurnCircle(const CVec2& p, const CVec2& q, float radius, int side, bool baseAtP,
                    STurnCircle& circle) {
    if (side != TURN_RIGHT && side != TURN_LEFT)
        return false;
    CVec2 heading = SubtractVec2(q, p);
    NormalizeVec2(heading);
    const CVec2 left = ScaleVec2(PerpendicularVec2(heading), radius);
    circle.base = baseAtP ? p : q;
    circle.centre = side == TURN_LEFT ? AddVec2(circle.base, left) : SubtractVec2(circle.base, left);
    circle.radius = radius;
    circle.side = side;
    return true;
}

bool GetCircleTangentPoint(const STurnCircle& circle, const CVec2& from, CVec2& tangent) {
    const CVec2 v = SubtractVec2(circle.centre, from);
    const float distanceSq = SquaredLengthVec2(v);
    const float radiusSq = circle.radius * circle.radius;
    if (distanceSq < radiusSq)
        return false;
    if (distanceSq == radiusSq) {
        tangent = from;
        return true;
    }
    // Both factors scale v, `along` towards the centre and `across` at right angles to it. From
    // (0, 0) with centre (5, 0) and radius 3 they are 16 / 25 = 0.64 and 3 * 4 / 25 = 0.48, so a
    // left circle is touched at (3.2, 2.4).
    const float along = (distanceSq - radiusSq) / distanceSq;
    const float across = circle.radius * std::sqrt(distanceSq - radiusSq) / distanceSq;
    if (circle.side == TURN_LEFT)
        tangent = {from.x + v.x * along - v.y * across, from.y + v.y * along + v.x * across};
    else if (circle.side == TURN_RIGHT)
        tangent = {from.x + v.x * along + v.y * across, from.y + v.y * along - v.x * across};
    else
        return false;
    return true;
}

bool AppendArcPoints(const STurnCircle& circle, const CVec2& target, int parts, std::vector<CVec2>& path) {
    if (parts < 1)
        return false;
    const float step = FULL_TURN / static_cast<float>(parts);
    // The walk's angle stays within two full turns; a step lost in its
    // rounding would never reach the target.
    if (2 * FULL_TURN - step == 2 * FULL_TURN)
        return false;
    float start = GetAngle(SubtractVec2(circle.base, circle.centre));
    const float end = GetAngle(SubtractVec2(target, circle.centre));
    // A right turn walks the angle down, so a start below the end is first lifted by a full turn:
    // from π/2 to 3π/2 the walk runs from 5π/2 down. The left turn mirrors this.
    if (circle.side == TURN_RIGHT) {
        if (start < end)
            start += FULL_TURN;
        for (float angle = start; angle > end; angle -= step)
            path.push_back(PointOnCircle(circle, angle));
    } else if (circle.side == TURN_LEFT) {
        if (start > end)
            start -= FULL_TURN;
        for (float angle = start; angle < end; angle += step)
            path.push_back(PointOnCircle(circle, angle));
    }
    // Half the chord of one step is the limit, compared squared: radius 10 with 4 parts gives 200
    // / 4 = 50, so a target more than about 7.07 from the last point is added.
    const float r = circle.radius;
    const CVec2 chord = {r * std::cos(start) - r * std::cos(start + step),
                         r * std::sin(start) - r * std::sin(start + step)};
    // The last arc point stands in for the target when it is within half a
    // step of it.
    if (path.empty() || SquaredLengthVec2(chord) / 4 < SquaredLengthVec2(SubtractVec2(target, path.back())))
        path.push_back(target);
    return true;
}
