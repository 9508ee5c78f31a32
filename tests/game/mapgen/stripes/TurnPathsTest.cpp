/*
 * Checks paths made of an arc on one turn circle, a straight tangent run and an arc on a second
 * circle, and the choice of the shortest among the four pairings of sides. The second circle's
 * side is meant for a walk from its base back towards the first, so the finished path rounds that
 * circle in the opposite sense. The geometric tests find the straight run by its distances from
 * both centres; the tests of the choice compare with paths built directly from one pairing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "game/mapgen/stripes/TurnPaths.h"

namespace {

// Parts divide a full turn, so 16 of them give arc steps of 22.5°.
constexpr int PARTS = 16;

// Degrees run counter-clockwise from east.
CVec2 OnCircle(const CVec2& centre, float radius, float degrees) {
    const float angle = degrees * 3.14159265f / 180;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

float Distance(const CVec2& p, const CVec2& q) { return std::hypot(q.x - p.x, q.y - p.y); }

// An empty path has length 0, so a pairing that failed would look the shortest; check for
// emptiness before comparing lengths.
float PathLength(const std::vector<CVec2>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i)
        length += Distance(path[i - 1], path[i]);
    return length;
}

// The index of the segment that leaves the first circle and reaches the
// second, touching both: the straight run of the path.
size_t FindTangentSegment(const std::vector<CVec2>& path, const STurnCircle& first,
                          const STurnCircle& second) {
    // Arc points before the run lie on the first circle but not on the second, so the first match
    // is the run. The result is the index of its start, which makes index + 1 valid too.
    for (size_t i = 1; i < path.size(); ++i) {
        if (std::fabs(Distance(path[i - 1], first.centre) - first.radius) < 1e-3f &&
            std::fabs(Distance(path[i], second.centre) - second.radius) < 1e-3f)
            return i - 1;
    }
    // The size stands for "not found"; callers assert against it before indexing.
    return path.size();
}

TEST(TurnPathsTest, RunsParallelBetweenEqualCirclesTurningOppositeWays) {
    const struct {
        const char* name;
        STurnCircle first, second;
        // The height of the straight run, which is parallel to the line of centres because the
        // radii are equal. In the first case the path turns clockwise from 135° to 90°, two steps,
        // runs from (0, 10) to (100, 10), then goes clockwise to 45°. Walked back from the base
        // that last arc is counter-clockwise, hence TURN_LEFT.
        float straightY;
    } cases[] = {
        {"right, then left",
         {{0, 0}, 10, TURN_RIGHT, OnCircle({0, 0}, 10, 135)},
         {{100, 0}, 10, TURN_LEFT, OnCircle({100, 0}, 10, 45)},
         10},
        {"left, then right",
         {{0, 0}, 10, TURN_LEFT, OnCircle({0, 0}, 10, 225)},
         {{100, 0}, 10, TURN_RIGHT, OnCircle({100, 0}, 10, 315)},
         -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVec2> path;
        ASSERT_TRUE(BuildTurnPath(c.first, c.second, PARTS, PARTS, path));
        EXPECT_NEAR(path.front().x, c.first.base.x, 1e-4);
        EXPECT_NEAR(path.back().x, c.second.base.x, 1e-4);
        const size_t straight = FindTangentSegment(path, c.first, c.second);
        ASSERT_LT(straight, path.size());
        EXPECT_NEAR(path[straight].x, 0, 1e-4);
        EXPECT_NEAR(path[straight].y, c.straightY, 1e-4);
        EXPECT_NEAR(path[straight + 1].x, 100, 1e-4);
        EXPECT_NEAR(path[straight + 1].y, c.straightY, 1e-4);
    }
}

TEST(TurnPathsTest, LeavesBothCirclesAlongTheTangent) {
    // Every pairing of sides, with equal and with unequal radii: the
    // straight run touches each circle at a right angle to its radius, up
    // to the arc point that stands in for a tangent point within half a
    // step of it.
    constexpr int FINE_PARTS = 360;
    // Half a step is π / FINE_PARTS, and a radius turned by that angle has a part radius *
    // sin(angle) along the run: about 0.087 for radius 10 and 0.218 for 25. The 1e-3 covers
    // rounding.
    const auto slack = [](float radius) { return radius * std::sin(3.14159265f / FINE_PARTS) + 1e-3f; };
    for (const float secondRadius : {10.0f, 25.0f}) {
        for (const int firstSide : {TURN_RIGHT, TURN_LEFT}) {
            for (const int secondSide : {TURN_RIGHT, TURN_LEFT}) {
                SCOPED_TRACE(testing::Message() << secondRadius << " " << firstSide << " " << secondSide);
                const STurnCircle first = {{0, 0}, 10, firstSide, {0, 10}};
                const STurnCircle second = {{150, 40}, secondRadius, secondSide, {150, 40 + secondRadius}};
                std::vector<CVec2> path;
                ASSERT_TRUE(BuildTurnPath(first, second, FINE_PARTS, FINE_PARTS, path));
                const size_t straight = FindTangentSegment(path, first, second);
                ASSERT_LT(straight, path.size());
                const CVec2 from = path[straight];
                const CVec2 to = path[straight + 1];
                const CVec2 along = {to.x - from.x, to.y - from.y};
                const float length = std::hypot(along.x, along.y);
                // The radius projected onto the unit direction of the run, which is 0 where the
                // two meet at a right angle.
                EXPECT_NEAR(
                    (along.x * (from.x - first.centre.x) + along.y * (from.y - first.centre.y)) / length, 0,
                    slack(first.radius));
                EXPECT_NEAR(
                    (along.x * (to.x - second.centre.x) + along.y * (to.y - second.centre.y)) / length, 0,
                    slack(second.radius));
            }
        }
    }
}

TEST(TurnPathsTest, RefusesCirclesWithoutAPath) {
    const STurnCircle circle = {{0, 0}, 10, TURN_RIGHT, {0, 10}};
    // The centres are 100 apart against radii of 10 + 10, so a crossing tangent exists and the
    // rows that use this circle fail for their radius or parts alone. In the overlapping row the
    // centres are only 5 apart.
    const STurnCircle far = {{100, 0}, 10, TURN_RIGHT, {100, 10}};
    const struct {
        const char* name;
        STurnCircle first, second;
        int firstParts, secondParts;
    } cases[] = {
        // Overlapping circles turning the same way have no crossing tangent.
        {"overlapping", circle, {{5, 0}, 10, TURN_RIGHT, {5, 10}}, PARTS, PARTS},
        {"zero radius", circle, {{100, 0}, 0, TURN_RIGHT, {100, 0}}, PARTS, PARTS},
        {"negative radius", {{0, 0}, -10, TURN_RIGHT, {0, 10}}, far, PARTS, PARTS},
        {"no parts", circle, far, 0, PARTS},
        {"negative parts", circle, far, PARTS, -1},
        {"parts lost in the angle", circle, far, PARTS, 1 << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVec2> path;
        EXPECT_FALSE(BuildTurnPath(c.first, c.second, c.firstParts, c.secondParts, path));
        // In the last two rows the first arc has valid parts and only the second is refused, yet
        // no part of the first may be left in the path.
        EXPECT_TRUE(path.empty());
    }
}

// The heading runs from p to q, and the circle touches it at q, or at p when baseAtP is set.
STurnCircle MakeCircle(const STurnEnd& end, int side) {
    STurnCircle circle;
    MakeTurnCircle(end.p, end.q, end.radius, side, end.baseAtP, circle);
    return circle;
}

// Builds one fixed pairing of sides as a reference for the choice; the path stays empty when that
// pairing is refused.
std::vector<CVec2> BuildPair(const STurnEnd& start, int startSide, const STurnEnd& end, int endSide) {
    std::vector<CVec2> path;
    BuildTurnPath(MakeCircle(start, startSide), MakeCircle(end, endSide), start.parts, end.parts, path);
    return path;
}

// Exact equality holds because both paths come from the same calculation on the same input.
void ExpectSamePath(const std::vector<CVec2>& actual, const std::vector<CVec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << i;
    }
}

TEST(TurnPathsTest, TakesTheLeftTurnsOfAnSCurve) {
    // Leaving east from the origin and arriving eastward at (200, 200): a
    // left turn, then a right one, which is the end's left circle walked
    // backwards: the last of the four choices.
    const STurnEnd start = {{-1, 0}, {0, 0}, 10, PARTS, false};
    // p lies beyond q, so the end's heading points west, back along the arrival. Its left is
    // south, which puts the left circle's centre at (200, 190).
    const STurnEnd end = {{201, 200}, {200, 200}, 10, PARTS, false};
    // The point already in the path must stay in front, as the result is appended.
    std::vector<CVec2> path = {{7, 7}};
    ASSERT_TRUE(BuildShortestTurnPath(start, end, path));
    EXPECT_EQ(path[0].x, 7);
    path.erase(path.begin());
    ExpectSamePath(path, BuildPair(start, TURN_LEFT, end, TURN_LEFT));
    // The direct way is about 283 long and this path about 284. A needless full loop on either
    // circle would add about 63 and break the limit.
    EXPECT_LT(PathLength(path), 300);
}

TEST(TurnPathsTest, SkipsTheChoicesThatCannotBeBuilt) {
    // The end's right circle (radius 100, centre (30, 0)) holds both start
    // circles, so no path reaches it; of the two paths to its left circle
    // the shorter is kept.
    const STurnEnd start = {{-1, 0}, {0, 0}, 10, PARTS, false};
    // The heading is south, so the right centre is (30, 0) and the left one (230, 0). The start
    // centres (0, 10) and (0, -10) are about 31.6 from the right one, and 31.6 + 10 is well below
    // 100.
    const STurnEnd end = {{130, 1}, {130, 0}, 100, PARTS, false};
    for (const int startSide : {TURN_RIGHT, TURN_LEFT})
        EXPECT_TRUE(BuildPair(start, startSide, end, TURN_RIGHT).empty()) << startSide;
    const std::vector<CVec2> right = BuildPair(start, TURN_RIGHT, end, TURN_LEFT);
    const std::vector<CVec2> left = BuildPair(start, TURN_LEFT, end, TURN_LEFT);
    ASSERT_FALSE(right.empty());
    ASSERT_FALSE(left.empty());
    // With equal lengths the expected choice below would depend on the order of trying.
    ASSERT_NE(PathLength(right), PathLength(left));
    std::vector<CVec2> path;
    ASSERT_TRUE(BuildShortestTurnPath(start, end, path));
    ExpectSamePath(path, PathLength(right) < PathLength(left) ? right : left);
}

TEST(TurnPathsTest, FailsWhenNoChoiceCanBeBuilt) {
    const struct {
        const char* name;
        float radius;
        int parts;
    } cases[] = {{"zero radius", 0, PARTS}, {"no parts", 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start circles share the bad radius or parts, so all four pairings fail.
        const STurnEnd start = {{-1, 0}, {0, 0}, c.radius, c.parts, false};
        const STurnEnd end = {{201, 200}, {200, 200}, 10, PARTS, false};
        std::vector<CVec2> path = {{7, 7}};
        EXPECT_FALSE(BuildShortestTurnPath(start, end, path));
        // A failure leaves the caller's path as it was, with its one point.
        EXPECT_EQ(path.size(), 1u);
    }
}

}  // namespace
