#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "game/mapgen/stripes/KeyPointProps.h"
#include "game/mapgen/stripes/StripePoints.h"
#include "tests/game/mapgen/stripes/StripeSamples.h"

namespace {

constexpr float SPACING = 30;
constexpr float WIDTH = 120;

TEST(StripePointsTest, LaysATwoPointStripeStraight) {
    std::vector<SVSOPoint> points;
    BuildStripePoints({{0, 0, 0}, {0, 310, 0}}, points, SPACING, 5, 0.5f);
    // One window of four extended points: a straight run from the first
    // control point to the last, a point every spacing.
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(KeyIndices(points), (std::vector<size_t>{0, 10}));
    EXPECT_NEAR(points.front().Pos.y, 0, 1e-4);
    EXPECT_NEAR(points.back().Pos.y, 300, SPACING / 10);
    for (const SVSOPoint& point : points) {
        EXPECT_NEAR(point.Pos.x, 0, 1e-4);
        EXPECT_EQ(point.Radius, 1e37f);
        // The direction is +y, its left normal −x.
        EXPECT_NEAR(point.Norm.x, -1, 1e-6);
        EXPECT_NEAR(point.Norm.y, 0, 1e-6);
        EXPECT_EQ(point.Width, 5);
        EXPECT_EQ(point.Opacity, 0.5f);
    }
}

TEST(StripePointsTest, MakesAKeyPointAtEveryControlPoint) {
    std::vector<SVSOPoint> points = {SVSOPoint{}};
    const std::vector<CVec3> controls = {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {600, 300, 0}};
    BuildStripePoints(controls, points, SPACING, 7, 0.25f);
    // The point that was there stays; the new ones follow it.
    ASSERT_GT(points.size(), 1u);
    EXPECT_EQ(points[0].Width, 0);
    const std::vector<size_t> keys = KeyIndices(points);
    // The first point, then the last of each of the three windows, which
    // lies within a spacing before the window's end: the spline's knot
    // (C[k−1] + 4·C[k] + C[k+1]) / 6, the control point itself at either end.
    const std::vector<CVec2> knots = {{0, 0}, {250, 50}, {350, 250}, {600, 300}};
    ASSERT_EQ(keys.size(), knots.size());
    EXPECT_EQ(keys[0], 1u);
    EXPECT_EQ(keys.back(), points.size() - 1);
    for (size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(k);
        const SVSOPoint& key = points[keys[k]];
        EXPECT_LE(std::hypot(key.Pos.x - knots[k].x, key.Pos.y - knots[k].y), SPACING);
        EXPECT_EQ(key.Width, 7);
        EXPECT_EQ(key.Opacity, 0.25f);
    }
}

TEST(StripePointsTest, BuildsNothingFromTooFewControlPointsOrNoSpacing) {
    const struct {
        const char* name;
        std::vector<CVec3> controls;
        float spacing;
    } cases[] = {
        {"no control point", {}, SPACING},
        {"one control point", {{5, 5, 0}}, SPACING},
        {"zero spacing", {{0, 0, 0}, {300, 0, 0}}, 0},
        {"negative spacing", {{0, 0, 0}, {300, 0, 0}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SVSOPoint> points;
        BuildStripePoints(c.controls, points, c.spacing, WIDTH, 1);
        EXPECT_TRUE(points.empty());
    }
}

TEST(StripePointsTest, SmoothsWidthsBetweenKeyPoints) {
    std::vector<SVSOPoint> points(9);
    for (size_t i = 0; i < points.size(); ++i)
        points[i].Width = 40;
    for (const size_t key : {1, 4, 7})
        points[key].KeyPoint = true;
    // Points after the last key point keep any width.
    points[8].Width = 3;
    std::vector<SVSOPoint> smoothed = points;
    SmoothStripeWidths(smoothed);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_FLOAT_EQ(smoothed[i].Width, points[i].Width) << i;

    // A wide middle key point: widths rise towards it and fall after it, the
    // ends staying narrower than the middle.
    points[4].Width = 100;
    smoothed = points;
    SmoothStripeWidths(smoothed);
    EXPECT_EQ(smoothed[0].Width, 40);
    EXPECT_LT(smoothed[1].Width, smoothed[2].Width);
    EXPECT_LT(smoothed[2].Width, smoothed[4].Width);
    EXPECT_LT(smoothed[6].Width, smoothed[5].Width);
    EXPECT_LT(smoothed[4].Width, 100);
    EXPECT_EQ(smoothed[7].Width, 40);
    EXPECT_EQ(smoothed[8].Width, 3);
}

TEST(StripePointsTest, SmoothingWithoutKeyPointsChangesNothing) {
    for (const size_t count : {0, 1, 5}) {
        SCOPED_TRACE(count);
        std::vector<SVSOPoint> points(count);
        for (size_t i = 0; i < count; ++i)
            points[i].Width = static_cast<float>(i);
        SmoothStripeWidths(points);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(points[i].Width, static_cast<float>(i));
    }
}

TEST(StripePointsTest, RebuildKeepsKeyPropertiesInOrder) {
    SVectorStripeObject stripe = MakeStripe({{0, 0, 0}, {300, 0, 0}, {600, 0, 0}, {900, 0, 0}});
    ASSERT_EQ(KeyIndices(stripe.Points).size(), 4u);
    const SKeyPointProps given = {{30, 0}, {60, 0.5f}, {90, 0.75f}, {120, 1}};
    RestoreKeyPointProps(given, stripe);
    // The same control points give the same points, so the rebuild must
    // equal smoothing the widths where they are.
    std::vector<SVSOPoint> expected = stripe.Points;
    SmoothStripeWidths(expected);

    ASSERT_TRUE(RebuildStripe(stripe, true, SPACING, 10, 1));
    ASSERT_EQ(stripe.Points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(stripe.Points[i].Width, expected[i].Width);
        EXPECT_EQ(stripe.Points[i].Opacity, expected[i].Opacity);
        EXPECT_EQ(stripe.Points[i].KeyPoint, expected[i].KeyPoint);
    }
    SKeyPointProps kept;
    SaveKeyPointProps(kept, stripe);
    ASSERT_EQ(kept.size(), given.size());
    for (size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(kept[k].Opacity, given[k].Opacity) << k;
    // The last key point lies outside the smoothing.
    EXPECT_EQ(kept.back().Width, given.back().Width);

    // Without keep every point takes the width and opacity given.
    ASSERT_TRUE(RebuildStripe(stripe, false, SPACING, 10, 1));
    for (const SVSOPoint& point : stripe.Points) {
        EXPECT_FLOAT_EQ(point.Width, 10);
        EXPECT_EQ(point.Opacity, 1);
    }
}

TEST(StripePointsTest, RestoresWhilePairsRemain) {
    SVectorStripeObject stripe = MakeStripe({{0, 0, 0}, {300, 0, 0}, {600, 0, 0}});
    const std::vector<size_t> keys = KeyIndices(stripe.Points);
    ASSERT_EQ(keys.size(), 3u);
    RestoreKeyPointProps({{1, 0.1f}, {2, 0.2f}}, stripe);
    EXPECT_EQ(stripe.Points[keys[0]].Width, 1);
    EXPECT_EQ(stripe.Points[keys[1]].Opacity, 0.2f);
    EXPECT_EQ(stripe.Points[keys[2]].Width, WIDTH);
    EXPECT_EQ(stripe.Points[keys[0] + 1].Width, WIDTH);

    // Without key points there is nothing to write to.
    SVectorStripeObject empty;
    RestoreKeyPointProps({{1, 0.1f}}, empty);
    EXPECT_TRUE(empty.Points.empty());
}

TEST(StripePointsTest, RebuildsAStripeOfOneControlPointOrNone) {
    for (const auto& controls : {std::vector<CVec3>{}, std::vector<CVec3>{{4, 4, 0}}}) {
        SCOPED_TRACE(controls.size());
        SVectorStripeObject stripe;
        stripe.ControlPoints = controls;
        stripe.Points.resize(3);
        EXPECT_TRUE(RebuildStripe(stripe, true, SPACING, WIDTH, 1));
        EXPECT_TRUE(stripe.Points.empty());
    }
}

}  // namespace
