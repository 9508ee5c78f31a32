#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/mapgen/stripes/TurnCircles.h"

namespace {

constexpr float DEGREE = 3.14159265f / 180;

TEST(TurnCirclesTest, PutsTheCircleBesideTheHeading) {
    const struct {
        const char* name;
        int side;
        bool baseAtP;
        bool made;
        CVec2 centre;
        CVec2 base;
    } cases[] = {
        {"right", TURN_RIGHT, false, true, {1, -10}, {1, 0}},
        {"left", TURN_LEFT, false, true, {1, 10}, {1, 0}},
        {"left at p", TURN_LEFT, true, true, {0, 10}, {0, 0}},
        {"unknown side", 3, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STurnCircle circle;
        ASSERT_EQ(MakeTurnCircle({0, 0}, {1, 0}, 10, c.side, c.baseAtP, circle), c.made);
        if (!c.made)
            continue;
        EXPECT_FLOAT_EQ(circle.centre.x, c.centre.x);
        EXPECT_FLOAT_EQ(circle.centre.y, c.centre.y);
        EXPECT_EQ(circle.base.x, c.base.x);
        EXPECT_EQ(circle.base.y, c.base.y);
        EXPECT_EQ(circle.radius, 10);
        EXPECT_EQ(circle.side, c.side);
    }
}

TEST(TurnCirclesTest, FindsTheTangentPoint) {
    const float across = std::sqrt(18.75f);
    const struct {
        const char* name;
        int side;
        CVec2 from;
        bool found;
        CVec2 tangent;
    } cases[] = {
        {"on the circle", TURN_RIGHT, {0, 5}, true, {0, 5}},
        {"inside", TURN_RIGHT, {1, 1}, false, {}},
        {"right turn", TURN_RIGHT, {10, 0}, true, {2.5f, across}},
        {"left turn", TURN_LEFT, {10, 0}, true, {2.5f, -across}},
        {"unknown side", 3, {10, 0}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const STurnCircle circle = {{0, 0}, 5, c.side, {5, 0}};
        CVec2 tangent = {-1, -1};
        ASSERT_EQ(GetCircleTangentPoint(circle, c.from, tangent), c.found);
        if (!c.found)
            continue;
        EXPECT_NEAR(tangent.x, c.tangent.x, 1e-5);
        EXPECT_NEAR(tangent.y, c.tangent.y, 1e-5);
    }
}

TEST(TurnCirclesTest, StepsAlongTheArcInItsTurningSense) {
    // From the east point, in steps of 45°, to a target far enough past the
    // last step to be a point of its own: 80° to the left (steps at 0° and
    // 45°), 60° to the right (steps from 360° down to 90°).
    const struct {
        int side;
        CVec2 target;
        size_t arcPoints;
    } cases[] = {
        {TURN_LEFT, {10 * std::cos(80 * DEGREE), 10 * std::sin(80 * DEGREE)}, 2},
        {TURN_RIGHT, {10 * std::cos(60 * DEGREE), 10 * std::sin(60 * DEGREE)}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        const STurnCircle circle = {{0, 0}, 10, c.side, {10, 0}};
        std::vector<CVec2> path = {{-50, -50}};
        ASSERT_TRUE(AppendArcPoints(circle, c.target, 8, path));
        ASSERT_EQ(path.size(), 1 + c.arcPoints + 1);
        EXPECT_FLOAT_EQ(path[1].x, 10);
        EXPECT_NEAR(path[1].y, 0, 1e-5);
        EXPECT_EQ(path.back().x, c.target.x);
        EXPECT_EQ(path.back().y, c.target.y);
        for (size_t i = 2; i < path.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(std::hypot(path[i].x, path[i].y), 10, 1e-4);
            // Left turns run counter-clockwise: each point lies left of the
            // way from the centre to the one before.
            const float cross = path[i - 1].x * path[i].y - path[i - 1].y * path[i].x;
            EXPECT_EQ(cross > 0, c.side == TURN_LEFT);
        }
    }
}

TEST(TurnCirclesTest, EndsOnTheTargetOrOnAnArcPointNextToIt) {
    const STurnCircle circle = {{0, 0}, 10, TURN_LEFT, {10, 0}};
    // A target at the base: no arc at all, the target alone.
    std::vector<CVec2> path;
    ASSERT_TRUE(AppendArcPoints(circle, {10, 0}, 8, path));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].x, 10);
    // A target within half a step of the last arc point: that point stands
    // for it.
    path.clear();
    const float step = 45 * DEGREE;
    ASSERT_TRUE(AppendArcPoints(circle, {10 * std::cos(step + 0.01f), 10 * std::sin(step + 0.01f)}, 8, path));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_NEAR(path.back().x, 10 * std::cos(step), 1e-4);
}

TEST(TurnCirclesTest, RefusesAnArcThatWouldNeverEnd) {
    // So many parts that a step is lost in the rounding of the angle would
    // leave the angle where it is.
    for (const int parts : {0, -1, -8, 1 << 30}) {
        SCOPED_TRACE(parts);
        std::vector<CVec2> path;
        EXPECT_FALSE(AppendArcPoints({{0, 0}, 10, TURN_RIGHT, {10, 0}}, {0, 10}, parts, path));
        EXPECT_TRUE(path.empty());
    }
}

}  // namespace
