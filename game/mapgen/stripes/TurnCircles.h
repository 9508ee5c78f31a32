#pragma once
// The turning circles of a link's path: at each end the path leaves its node
// along the node's heading and turns on a circle beside it, right (side 1)
// or left (side 2) of the heading, until it can run straight towards the
// other end.

#include <vector>

#include "base/Vectors.h"

enum TURN_SIDE { TURN_RIGHT = 1, TURN_LEFT = 2 };

struct STurnCircle {
    CVec2 centre{};
    float radius = 0;
    int side = TURN_RIGHT;  // where the circle lies, seen along the heading
    CVec2 base{};           // where the path touches the circle at the node's end
};

// The circle of `radius` on `side` of the heading p→q, touching the heading
// at q (or at p with `baseAtP`). False for a side other than 1 or 2.
bool MakeTurnCircle(const CVec2& p, const CVec2& q, float radius, int side, bool baseAtP,
                    STurnCircle& circle);
// The point where a line from `from` touches the circle, on the side that
// runs along the circle's turning sense; `from` itself when it lies on the
// circle. False when `from` lies inside or the side is unknown.
bool GetCircleTangentPoint(const STurnCircle& circle, const CVec2& from, CVec2& tangent);
// Appends the points of the arc from the circle's base towards `target`,
// `parts` steps to a full turn, in the circle's turning sense, then the
// target unless the last point lies within half a step of it. False, with
// nothing appended, when `parts` is below 1 or so large that a step is lost
// in the rounding of the angle.
bool AppendArcPoints(const STurnCircle& circle, const CVec2& target, int parts, std::vector<CVec2>& path);
