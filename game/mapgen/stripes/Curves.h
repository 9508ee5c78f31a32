#pragma once
// The curves a road or river is laid along: a plane cubic (x(t), y(t)) for t
// from 0 to 1, shaped as a uniform B-spline segment by four control points,
// measured by chords and walked at equal arc-length spacing into stripe
// points. Slopes and curvature come from the cubic itself, so a stripe is
// rebuilt bit for bit from its control points.

#include <vector>

#include "game/map/stripes/VectorStripeObject.h"

// ((a·t + b)·t + c)·t + d.
struct SCubic {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;
};

struct SPlanarCubic {
    SCubic x;
    SCubic y;
};

float EvalCubic(const SCubic& cubic, float t);
float EvalCubicSlope(const SCubic& cubic, float t);

// The length of the curve from `chords` chords of equal parameter step; 0
// for fewer than one chord.
float GetCurveLength(const SPlanarCubic& curve, int chords);
// The length between t0 and t1 by the same chords; below a parameter span of
// 0.0001 the straight distance between the two points.
float GetCurveLengthBetween(const SPlanarCubic& curve, float t0, float t1, int chords);

// Appends points `spacing` apart along the curve, the first where the
// distance carried in from the previous curve reaches the spacing, and
// returns how many it appended. The last point of the list then is a key
// point (an empty list stays empty), and `carried` becomes the length of the
// curve after the last point appended (the whole curve when none was). A
// spacing of 0 or less, or one too short against the curve's length for the
// walk to advance, appends nothing and leaves `carried`.
int SampleCurve(const SPlanarCubic& curve, std::vector<SVSOPoint>& points, float& carried, float spacing);

// The uniform cubic B-spline segment between p1 and p2.
void SetBSplineSegment(SCubic& cubic, float p0, float p1, float p2, float p3);
