/*
 * Evaluates plane cubics, measures them by summing short chords and lays stripe points along them
 * at equal distances. Sampling first estimates the curve's length to choose a parameter step, then
 * walks the curve in such steps and emits a point whenever a full spacing has been covered. The
 * distance left over is handed to the next call, so a chain of curves must be sampled in order
 * with the same `carried` variable.
 */
#include "game/mapgen/stripes/Curves.h"

#include <cmath>

#include "game/map/info/MapInfo.h"

namespace {

constexpr float SIXTH = 1.0f / 6;
// Given as the radius where the bend falls below STRAIGHT_CURVATURE, which avoids dividing by
// nearly zero.
constexpr float STRAIGHT_RADIUS = 1e37f;
constexpr float STRAIGHT_CURVATURE = 1e-8f;
constexpr int FIRST_CHORDS = 100;
constexpr int MOST_CHORDS = 10000;
constexpr int CHORD_STEP = 100;
constexpr float LENGTH_AGREEMENT = 1.0f;
// The walk between two points takes about this many steps.
constexpr float STEPS_PER_SPACING = 10.0f;

// The second derivative of the cubic, needed for the radius of curvature.
float EvalCubicCurvature(const SCubic& cubic, float t) { return 6 * cubic.a * t + 2 * cubic.b; }

CVec2 EvalCurve(const SPlanarCubic& curve, float t) { return {EvalCubic(curve.x, t), EvalCubic(curve.y, t)}; }

float Distance(const CVec2& p, const CVec2& q) {
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The sum of the chords from t0 in steps of `step` while t stays within t1.
float SumChords(const SPlanarCubic& curve, float t0, float t1, float step) {
    float length = 0;
    CVec2 previous = EvalCurve(curve, t0);
    // The first pass adds a zero distance. With t from 0 to 1 and a step of 0.25 there are five
    // evaluations and four chords.
    for (float t = t0; t <= t1; t += step) {
        const CVec2 point = EvalCurve(curve, t);
        length += Distance(previous, point);
        previous = point;
    }
    return length;
}

// Refines the chord count until two estimates agree within a map unit.
float EstimateCurveLength(const SPlanarCubic& curve) {
    const float coarse = GetCurveLength(curve, FIRST_CHORDS);
    float estimate = GetCurveLength(curve, 2 * FIRST_CHORDS);
    if (std::fabs(coarse - estimate) <= LENGTH_AGREEMENT)
        return estimate;
    // Tries 300, 400 and so on up to 10000 chords; the last estimate stands even if no two agreed.
    for (int chords = 2 * FIRST_CHORDS; chords < MOST_CHORDS;) {
        chords += CHORD_STEP;
        const float finer = GetCurveLength(curve, chords);
        const bool agrees = std::fabs(finer - estimate) <= LENGTH_AGREEMENT;
        estimate = finer;
        if (agrees)
            break;
    }
    return estimate;
}

SVSOPoint MakeCurvePoint(const SPlanarCubic& curve, float t) {
    SVSOPoint point;
    point.Pos = {EvalCubic(curve.x, t), EvalCubic(curve.y, t), 0};
    const float dx = EvalCubicSlope(curve.x, t);
    const float dy = EvalCubicSlope(curve.y, t);
    // The tangent turned by a quarter: a heading of (1, 0) gives the normal (0, 1).
    point.Norm = {-dy, dx, 0};
    NormalizeVec3(point.Norm.x, point.Norm.y, point.Norm.z);
    const float bend = std::fabs(dx * EvalCubicCurvature(curve.y, t) - dy * EvalCubicCurvature(curve.x, t));
    // Speed cubed over the cross product of first and second derivative. A squared speed of 4 and
    // a bend of 1 give 8 / 1 = 8.
    point.Radius = bend < STRAIGHT_CURVATURE ? STRAIGHT_RADIUS : std::pow(dx * dx + dy * dy, 1.5f) / bend;
    return point;
}

}  // namespace

float EvalCubic(const SCubic& cubic, float t) {
    return ((cubic.a * t + cubic.b) * t + cubic.c) * t + cubic.d;
}

float EvalCubicSlope(const SCubic& cubic, float t) { return (3 * cubic.a * t + 2 * cubic.b) * t + cubic.c; }

float GetCurveLength(const SPlanarCubic& curve, int chords) {
    if (chords < 1)
        return 0;
    return SumChords(curve, 0, 1, 1.0f / static_cast<float>(chords));
}

float GetCurveLengthBetween(const SPlanarCubic& curve, float t0, float t1, int chords) {
    if (t1 - t0 < 0.0001f)
        return Distance(EvalCurve(curve, t0), EvalCurve(curve, t1));
    if (chords < 1)
        return 0;
    return SumChords(curve, t0, t1, (t1 - t0) / static_cast<float>(chords));
}

int SampleCurve(const SPlanarCubic& curve, std::vector<SVSOPoint>& points, float& carried, float spacing) {
    // Written as a negation so that a NaN spacing is turned away too.
    if (!(spacing > 0))
        return 0;
    // Spacing 10 on a curve 200 long gives 10 / (10 · 200) = 0.005, about 200 steps for the whole
    // curve.
    const float step = spacing / (STEPS_PER_SPACING * EstimateCurveLength(curve));
    // A step lost in the rounding of t below 1 would leave the walk where it
    // is for ever.
    if (1.0f - step == 1.0f)
        return 0;
    // One spacing extra, because the loop takes one off at its head. With spacing 10 and 4 carried
    // in, the first point comes after about 6 more units.
    float walked = spacing + carried;
    float t = 0;
    float emittedAt = 0;
    CVec2 previous = EvalCurve(curve, 0);
    int count = 0;
    while (true) {
        // Subtracting instead of resetting to zero keeps the overshoot: 10.3 walked leaves 0.3
        // towards the next point, so errors do not add up.
        walked -= spacing;
        // When the carried distance already covers a spacing, the next point
        // falls where the last one did.
        while (walked < spacing && t <= 1) {
            t += step;
            const CVec2 point = EvalCurve(curve, t);
            walked += Distance(previous, point);
            previous = point;
        }
        // A spacing completed only after t has passed 1 yields no point; the next curve takes up
        // that distance.
        if (!(t <= 1 && walked >= spacing))
            break;
        points.push_back(MakeCurvePoint(curve, t));
        emittedAt = t;
        ++count;
    }
    // The list may hold points of earlier curves, so its last one is marked even when this curve
    // added none.
    if (!points.empty())
        points.back().KeyPoint = true;
    // Measured afresh from the last point, as `walked` may include a step beyond the curve's end.
    carried = GetCurveLengthBetween(curve, emittedAt, 1.0f, FIRST_CHORDS);
    return count;
}

// Control values 0, 1, 2, 3 give a = 0, b = 0, c = 1, d = 1, a line from 1 to 2. Sliding the four
// values on by one starts the next segment where this one ends. Regrouping the terms would change
// the rounding and so the rebuilt points.
void SetBSplineSegment(SCubic& cubic, float p0, float p1, float p2, float p3) {
    cubic.a = ((p1 - p2) * 3 - p0 + p3) * SIXTH;
    cubic.b = (p2 + (p0 - 2 * p1)) * 0.5f;
    cubic.c = (p2 - p0) * 0.5f;
    cubic.d = (p2 + (p0 + 4 * p1)) * SIXTH;
}
