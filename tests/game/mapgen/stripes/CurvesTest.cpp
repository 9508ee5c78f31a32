#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/mapgen/stripes/Curves.h"

namespace {

// The B-spline segment of evenly spaced control values runs from the second
// to the third at even speed: x(t) = from + (to − from)·t.
SPlanarCubic StraightAlongX(float from, float to) {
    const float step = to - from;
    SPlanarCubic curve;
    SetBSplineSegment(curve.x, from - step, from, to, to + step);
    SetBSplineSegment(curve.y, 0, 0, 0, 0);
    return curve;
}

TEST(CurvesTest, EvaluatesTheCubicAndItsSlope) {
    const SCubic cubic = {2, -3, 4, 5};
    const struct { float t, value, slope; } cases[] = {{0, 5, 4}, {1, 8, 4}, {2, 17, 16}, {-1, -4, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(EvalCubic(cubic, c.t), c.value);
        EXPECT_FLOAT_EQ(EvalCubicSlope(cubic, c.t), c.slope);
    }
}

TEST(CurvesTest, MakesTheUniformBSplineSegment) {
    // Weights 1/6, 4/6, 1/6 at the start and the mean slope of the outer
    // values; a, b, c, d of the uniform cubic B-spline.
    SCubic cubic;
    SetBSplineSegment(cubic, 6, 12, 0, 18);
    EXPECT_FLOAT_EQ(cubic.a, (-6 + 3 * 12 - 3 * 0 + 18) / 6.0f);
    EXPECT_FLOAT_EQ(cubic.b, (6 - 2 * 12 + 0) / 2.0f);
    EXPECT_FLOAT_EQ(cubic.c, (0 - 6) / 2.0f);
    EXPECT_FLOAT_EQ(cubic.d, (6 + 4 * 12 + 0) / 6.0f);
    EXPECT_FLOAT_EQ(EvalCubic(cubic, 1), (12 + 4 * 0 + 18) / 6.0f);
}

TEST(CurvesTest, MeasuresAStraightCurve) {
    const SPlanarCubic curve = StraightAlongX(0, 300);
    EXPECT_NEAR(GetCurveLength(curve, 100), 300, 0.01);
    EXPECT_NEAR(GetCurveLength(curve, 200), 300, 0.01);
    EXPECT_EQ(GetCurveLength(curve, 0), 0);
    EXPECT_NEAR(GetCurveLengthBetween(curve, 0.25f, 0.75f, 100), 150, 0.01);
    // Below the shortest span the straight distance is taken.
    EXPECT_NEAR(GetCurveLengthBetween(curve, 0.5f, 0.50005f, 100), 0.015, 1e-4);
}

TEST(CurvesTest, SamplesAtEvenSpacingAndCarriesTheRest) {
    constexpr float SPACING = 30;
    // A walk step, a tenth of the spacing, is as close as a point can be
    // placed.
    constexpr float STEP = SPACING / 10;
    std::vector<SVSOPoint> points;
    float carried = SPACING;
    const int first = SampleCurve(StraightAlongX(0, 310), points, carried, SPACING);
    ASSERT_EQ(first, 11);
    EXPECT_TRUE(points.back().KeyPoint);
    EXPECT_NEAR(carried, 10, STEP);
    const int second = SampleCurve(StraightAlongX(310, 620), points, carried, SPACING);
    ASSERT_EQ(second, 10);
    EXPECT_NEAR(points[11].Pos.x, 330, STEP);
    EXPECT_NEAR(points[0].Pos.x, 0, 1e-4);
    for (size_t i = 1; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].Pos.x - points[i - 1].Pos.x, SPACING, STEP);
        EXPECT_EQ(points[i].Pos.y, 0);
        EXPECT_EQ(points[i].KeyPoint, i == 10 || i == points.size() - 1);
    }
}

TEST(CurvesTest, GivesEachPointItsNormalAndRadius) {
    // A straight curve along (3, 4) has no curvature; the quarter circle
    // x = cos, y = sin is near enough to a circle of radius 1 at its middle.
    SPlanarCubic diagonal;
    SetBSplineSegment(diagonal.x, -30, 0, 30, 60);
    SetBSplineSegment(diagonal.y, -40, 0, 40, 80);
    std::vector<SVSOPoint> points;
    float carried = 10;
    ASSERT_GT(SampleCurve(diagonal, points, carried, 10), 0);
    for (const SVSOPoint& point : points) {
        EXPECT_EQ(point.Radius, 1e37f);
        EXPECT_NEAR(point.Norm.x, -0.8, 1e-6);
        EXPECT_NEAR(point.Norm.y, 0.6, 1e-6);
        EXPECT_EQ(point.Norm.z, 0);
        EXPECT_EQ(point.Width, 0);
        EXPECT_EQ(point.Opacity, 1);
    }
    // x = 1 − t², y = t: curvature radius (1 + 4t²)^1.5 / 2, 0.5 at t = 0.
    const SPlanarCubic bend = {{0, -1, 0, 1}, {0, 0, 1, 0}};
    points.clear();
    carried = 1;
    ASSERT_GT(SampleCurve(bend, points, carried, 1), 0);
    EXPECT_NEAR(points[0].Radius, 0.5, 1e-5);
    EXPECT_NEAR(points[0].Norm.x, -1, 1e-6);
    EXPECT_NEAR(points[0].Norm.y, 0, 1e-6);
}

TEST(CurvesTest, RefusesAWalkThatCouldNeverEnd) {
    // A curve so long against the spacing that a walk step is lost in the
    // rounding of t would never reach its end.
    const struct {
        const char* name;
        SPlanarCubic curve;
        float spacing;
    } cases[] = {
        {"zero spacing", StraightAlongX(0, 300), 0},
        {"negative spacing", StraightAlongX(0, 300), -30},
        {"no spacing", StraightAlongX(0, 300), NAN},
        {"step lost in t", StraightAlongX(0, 1e12f), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SVSOPoint> points;
        float carried = 7;
        EXPECT_EQ(SampleCurve(c.curve, points, carried, c.spacing), 0);
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(carried, 7);
    }
}

TEST(CurvesTest, LeavesAnEmptyListEmptyWhenNothingIsSampled) {
    // A curve shorter than what is still to walk appends no point; the
    // whole curve is then carried.
    std::vector<SVSOPoint> points;
    float carried = 0;
    EXPECT_EQ(SampleCurve(StraightAlongX(0, 10), points, carried, 30), 0);
    EXPECT_TRUE(points.empty());
    EXPECT_NEAR(carried, 10, 0.01);
}

}  // namespace
