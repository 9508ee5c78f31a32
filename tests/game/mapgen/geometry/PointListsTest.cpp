/*
 * Checks the helpers for lists of 2D points: telling where a point lies against a polygon,
 * subtracting vectors, and thinning out crowded points. The tests run tables of small cases, and
 * two of them also run the 3D counterpart from the map editing code, so that both versions are
 * held to one rule. Thinning works in place and returns the new end of the list, which the caller
 * must pass to erase.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/map/editing/Geometry.h"
#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/geometry/Vec2.h"

namespace {

TEST(PointListsTest, ClassifiesPointsAgainstAList) {
    const std::vector<CVec2> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const std::vector<CVec2> triangle = {{0, 0}, {10, 0}, {5, 5}};
    const std::vector<CVec2> empty;
    const std::vector<CVec2> one = {{3, 4}};
    const struct {
        const std::vector<CVec2>* polygon;
        CVec2 point;
        // The triangle's apex is (5, 5), so (0, 5) is level with a vertex yet outside. An empty
        // list contains nothing, and a single point matches only itself.
        int expected;
    } cases[] = {
        {&square, {5, 5}, POINT_INSIDE},    {&square, {15, 5}, POINT_OUTSIDE},
        {&square, {0, 5}, POINT_ON_EDGE},   {&square, {10, 10}, POINT_ON_VERTEX},
        {&triangle, {5, 2}, POINT_INSIDE},  {&triangle, {5, 5}, POINT_ON_VERTEX},
        {&triangle, {0, 5}, POINT_OUTSIDE}, {&triangle, {2.5f, 2.5f}, POINT_ON_EDGE},
        {&empty, {0, 0}, POINT_OUTSIDE},    {&one, {3, 4}, POINT_ON_VERTEX},
        {&one, {3, 4.5f}, POINT_OUTSIDE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyPointInPolygonList(*c.polygon, c.point), c.expected)
            << c.point.x << " " << c.point.y;
        // The map's own outlines follow the same rule.
        std::vector<CVec3> outline;
        // The outline lies at height 7 and the tested point at height 0, so the verdict must
        // depend on x and y alone.
        for (const CVec2& p : *c.polygon)
            outline.push_back({p.x, p.y, 7});
        EXPECT_EQ(ClassifyPointInPolygon(outline, {c.point.x, c.point.y, 0}), c.expected);
    }
}

TEST(PointListsTest, SubtractsComponentWise) {
    const CVec2 d = SubtractVec2({5, -1}, {2, 3});
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, -4);
}

TEST(PointListsTest, RemovesPointsCloseToTheLastKept) {
    const struct {
        const char* name;
        std::vector<CVec2> points;
        std::vector<CVec2> kept;
    } cases[] = {
        {"crowded start", {{0, 0}, {0.5f, 0}, {1, 0}, {3, 0}}, {{0, 0}, {3, 0}}},
        // Compared with the last point kept, not the one dropped before:
        // (2.2, 0) is within √2 of (1, 0) but not of (0, 0).
        {"chain", {{0, 0}, {1, 0}, {2.2f, 0}, {2.5f, 0}}, {{0, 0}, {2.2f, 0}}},
        // A squared distance of exactly the limit counts as close.
        {"at the limit", {{0, 0}, {1, 1}, {5, 5}}, {{0, 0}, {5, 5}}},
        {"crowded end", {{0, 0}, {4, 0}, {4.5f, 0}}, {{0, 0}, {4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVec2> points = c.points;
        // The limit is a squared distance: 2.0 stands for a distance of √2.
        points.erase(RemoveClosePoints(points.begin(), points.end(), 2.0f), points.end());
        ASSERT_EQ(points.size(), c.kept.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, c.kept[i].x) << i;
            EXPECT_EQ(points[i].y, c.kept[i].y) << i;
        }
    }
}

// Paths thin by the same rule, with the height counted in the distance.
TEST(PointListsTest, PathPointsApartOnlyInHeightAreKept) {
    // The second point is kept for its squared distance of 2 × 2 = 4. Measured from it, the rest
    // are at 1, 1.25 and 1, all within 2, so they go.
    std::vector<CVec3> points = {{0, 0, 0}, {0, 0, 2}, {1, 0, 2}, {1, 0, 2.5f}, {0, 0, 1}};
    points.erase(RemoveNearDuplicates(points.begin(), points.end(), 2.0f), points.end());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].z, 2.0f);
    std::vector<CVec3> tall = {{0, 0, 0}, {0, 0, 3}};
    EXPECT_EQ(RemoveNearDuplicates(tall.begin(), tall.end(), 2.0f), tall.end());
}

TEST(PointListsTest, SpreadPointsAreAllKept) {
    // Neighbours are 2 apart, a squared distance of 4 against the limit of 2, so the returned end
    // is the old one.
    std::vector<CVec2> points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_EQ(RemoveClosePoints(points.begin(), points.end(), 2.0f), points.end());
    std::vector<CVec2> none;
    EXPECT_EQ(RemoveClosePoints(none.begin(), none.end(), 2.0f), none.end());
}

}  // namespace
