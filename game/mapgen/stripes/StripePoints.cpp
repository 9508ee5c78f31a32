/*
 * Samples a stripe's control points into evenly spaced points, then spreads the key points' widths
 * over the points between them. RebuildStripe runs the whole chain: save the key properties, empty
 * the points, build, restore, smooth. The KeyPoint flags set while building tell the smoothing
 * where its spans begin and end.
 */
#include "game/mapgen/stripes/StripePoints.h"

#include <cstddef>

#include "game/mapgen/stripes/Curves.h"
#include "game/mapgen/stripes/KeyPointProps.h"

namespace {

constexpr size_t WINDOW = 4;
// The first point of a stripe lands at the start of its first segment.
constexpr float FIRST_POINT_LEAD = 1e-8f;

// The reflection makes the curve begin exactly at the end point, since a uniform cubic B-spline
// segment starts at (a + 4b + c) / 6: for end 10 and inner 16 the mirrored value is 4, and (4 + 40
// + 16) / 6 = 10.
CVec3 Mirror(const CVec3& end, const CVec3& inner) {
    return {end.x - (inner.x - end.x), end.y - (inner.y - end.y), end.z - (inner.z - end.z)};
}

// The control points with one mirrored point beyond each end, so that the
// curve runs from the first control point to the last.
std::vector<CVec3> ExtendControlPoints(const std::vector<CVec3>& controlPoints) {
    std::vector<CVec3> extended;
    extended.reserve(controlPoints.size() + 2);
    extended.push_back(Mirror(controlPoints[0], controlPoints[1]));
    extended.insert(extended.end(), controlPoints.begin(), controlPoints.end());
    extended.push_back(Mirror(controlPoints.back(), controlPoints[controlPoints.size() - 2]));
    return extended;
}

std::vector<size_t> FindKeyPoints(const std::vector<SVSOPoint>& points) {
    std::vector<size_t> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].KeyPoint)
            keys.push_back(i);
    }
    return keys;
}

}  // namespace

void BuildStripePoints(const std::vector<CVec3>& controlPoints, std::vector<SVSOPoint>& points, float spacing,
                       float width, float opacity) {
    if (controlPoints.size() < 2)
        return;
    const std::vector<CVec3> extended = ExtendControlPoints(controlPoints);
    std::vector<SVSOPoint> sampled;
    float carried = spacing - FIRST_POINT_LEAD;
    // Each window of four neighbours gives one segment: 5 control points extend to 7, which makes
    // 4 segments.
    for (size_t i = 0; i + WINDOW <= extended.size(); ++i) {
        const CVec3* e = &extended[i];
        SPlanarCubic curve;
        SetBSplineSegment(curve.x, e[0].x, e[1].x, e[2].x, e[3].x);
        SetBSplineSegment(curve.y, e[0].y, e[1].y, e[2].y, e[3].y);
        SampleCurve(curve, sampled, carried, spacing);
    }
    if (!sampled.empty())
        sampled.front().KeyPoint = true;
    for (SVSOPoint& point : sampled) {
        point.Width = width;
        point.Opacity = opacity;
        points.push_back(point);
    }
}

void SmoothStripeWidths(std::vector<SVSOPoint>& points) {
    const std::vector<size_t> keys = FindKeyPoints(points);
    if (keys.empty())
        return;
    // Key indices with the first and the last repeated twice more, so that
    // the spline reaches both ends.
    std::vector<size_t> order = {0, 0};
    // Three keys give the order 0, 0, 0, 1, 2, 2, 2. The windows whose middle pair is a repeated
    // end span no points and are skipped below.
    for (size_t k = 0; k < keys.size(); ++k)
        order.push_back(k);
    order.insert(order.end(), {keys.size() - 1, keys.size() - 1});
    // The widths are copied because the loop overwrites points whose old widths later segments
    // still need.
    std::vector<float> widths;
    widths.reserve(points.size());
    for (const SVSOPoint& point : points)
        widths.push_back(point.Width);
    for (size_t i = 2; i + 1 < order.size(); ++i) {
        const size_t before = keys[order[i - 2]];
        const size_t from = keys[order[i - 1]];
        const size_t to = keys[order[i]];
        const size_t after = keys[order[i + 1]];
        if (from >= to)
            continue;
        SCubic cubic;
        // Inner key points are blended with their neighbours too: key widths 60, 120, 60 start the
        // second segment at (60 + 480 + 60) / 6 = 100.
        SetBSplineSegment(cubic, widths[before], widths[from], widths[to], widths[after]);
        for (size_t j = from; j < to; ++j)
            points[j].Width = EvalCubic(cubic, static_cast<float>(j - from) / static_cast<float>(to - from));
    }
}

bool RebuildStripe(SVectorStripeObject& stripe, bool keep, float spacing, float width, float opacity) {
    SKeyPointProps props;
    if (keep)
        SaveKeyPointProps(props, stripe);
    stripe.Points.clear();
    BuildStripePoints(stripe.ControlPoints, stripe.Points, spacing, width, opacity);
    // Restoring must come before smoothing, which takes the key points' widths as its input.
    if (keep)
        RestoreKeyPointProps(props, stripe);
    SmoothStripeWidths(stripe.Points);
    return true;
}
