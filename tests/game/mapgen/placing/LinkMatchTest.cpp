// Matching the ends a template-graph link joins: the fallback levels against
// where the link's description name is found, the list the link type picks,
// ties, and what a match or a failure leaves in the patches.
#include "game/mapgen/placing/LinkMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int ROAD = 0;
constexpr int RIVER = 1;
const std::string LINK_DESC = "Roads\\Main";

SRMLinkPoint Point(int32_t stripe, const char* descName, float x, float y) {
    SRMLinkPoint point;
    point.StripeIndex = stripe;
    point.AtStart = stripe % 2 == 0;
    point.Pos = {x, y};
    point.DescName = descName;
    return point;
}

// The fields that tell two points apart.
void ExpectSamePoint(const SRMLinkPoint& actual, const SRMLinkPoint& expected) {
    EXPECT_EQ(actual.StripeIndex, expected.StripeIndex);
    EXPECT_EQ(actual.AtStart, expected.AtStart);
    EXPECT_EQ(actual.Pos.x, expected.Pos.x);
    EXPECT_EQ(actual.Pos.y, expected.Pos.y);
    EXPECT_EQ(actual.DescName, expected.DescName);
}

void ExpectSamePoints(const std::vector<SRMLinkPoint>& actual, const std::vector<SRMLinkPoint>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        ExpectSamePoint(actual[i], expected[i]);
}

enum ENamedOn { ON_A, ON_B, ON_BOTH, ON_NEITHER };

struct SLevelCase {
    ENamedOn named;
    // By fallback level: the index of the pair chosen (the same on both
    // sides), -1 for no match.
    int chosen[3];
};

// A's second point and B's second point carry the link's name where the
// case says so; the closest pair of all is the two first points, the
// closest pair to A's second point is the two second points.
const SLevelCase LEVEL_CASES[] = {
    {ON_BOTH, {1, 1, 1}},
    {ON_A, {-1, 1, 1}},
    {ON_B, {-1, 1, 1}},
    {ON_NEITHER, {-1, -1, 0}},
};

TEST(LinkMatchTest, TheFallbackLevelDecidesWhoMayDoWithoutTheName) {
    for (const SLevelCase& tested : LEVEL_CASES) {
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE("named on " + std::to_string(tested.named) + ", level " + std::to_string(level));
            const bool namedOnA = tested.named == ON_A || tested.named == ON_BOTH;
            const bool namedOnB = tested.named == ON_B || tested.named == ON_BOTH;
            SRMPlacedPatch patchA;
            patchA.RoadPoints = {Point(0, "track", 0, 0),
                                 Point(1, namedOnA ? "roads\\main" : "track", 100, 0)};
            SRMPlacedPatch patchB;
            patchB.RoadPoints = {Point(2, "track", 10, 0),
                                 Point(3, namedOnB ? "roads\\main" : "track", 150, 0)};
            const std::vector<SRMLinkPoint> beforeA = patchA.RoadPoints;
            const std::vector<SRMLinkPoint> beforeB = patchB.RoadPoints;

            SRMLinkPoint pointA;
            SRMLinkPoint pointB;
            const bool matched = MatchLinkPoints(ROAD, patchA, patchB, LINK_DESC, level, pointA, pointB);

            const int chosen = tested.chosen[level];
            ASSERT_EQ(matched, chosen >= 0);
            if (!matched) {
                ExpectSamePoints(patchA.RoadPoints, beforeA);
                ExpectSamePoints(patchB.RoadPoints, beforeB);
                continue;
            }
            const auto index = static_cast<size_t>(chosen);
            ExpectSamePoint(pointA, beforeA[index]);
            ExpectSamePoint(pointB, beforeB[index]);
            ExpectSamePoints(patchA.RoadPoints, {beforeA[1 - index]});
            ExpectSamePoints(patchB.RoadPoints, {beforeB[1 - index]});
        }
    }
}

TEST(LinkMatchTest, TheLinkTypePicksRiversOrRoads) {
    SRMPlacedPatch patchA;
    patchA.RoadPoints = {Point(0, "road", 0, 0)};
    patchA.RiverPoints = {Point(1, "River", 0, 0)};
    SRMPlacedPatch patchB;
    patchB.RoadPoints = {Point(2, "road", 5, 0)};
    patchB.RiverPoints = {Point(3, "river", 5, 0)};
    SRMLinkPoint pointA;
    SRMLinkPoint pointB;

    ASSERT_TRUE(MatchLinkPoints(RIVER, patchA, patchB, "RIVER", 0, pointA, pointB));
    EXPECT_EQ(pointA.StripeIndex, 1);
    EXPECT_EQ(pointB.StripeIndex, 3);
    EXPECT_TRUE(patchA.RiverPoints.empty());
    EXPECT_EQ(patchA.RoadPoints.size(), 1u);

    ASSERT_TRUE(MatchLinkPoints(ROAD, patchA, patchB, "road", 0, pointA, pointB));
    EXPECT_EQ(pointA.StripeIndex, 0);
    EXPECT_EQ(pointB.StripeIndex, 2);

    patchA.RoadPoints = {Point(0, "road", 0, 0)};
    EXPECT_FALSE(MatchLinkPoints(ROAD, patchA, patchB, "road", 2, pointA, pointB))
        << "B has no road end left to fall back on";
    EXPECT_EQ(patchA.RoadPoints.size(), 1u);
}

TEST(LinkMatchTest, ATieKeepsTheFirstPair) {
    SRMPlacedPatch patchA;
    patchA.RiverPoints = {Point(0, "river", 0, 0), Point(1, "river", 0, 0)};
    SRMPlacedPatch patchB;
    patchB.RiverPoints = {Point(2, "other", 9, 9), Point(3, "river", 5, 0), Point(4, "river", -5, 0)};
    SRMLinkPoint pointA;
    SRMLinkPoint pointB;

    ASSERT_TRUE(MatchLinkPoints(RIVER, patchA, patchB, "river", 0, pointA, pointB));
    EXPECT_EQ(pointA.StripeIndex, 0);
    EXPECT_EQ(pointB.StripeIndex, 3);
}

TEST(LinkMatchTest, BothEndsOfAPatchLinkedToItselfAreDifferent) {
    SRMPlacedPatch patch;
    patch.RoadPoints = {Point(0, "road", 0, 0), Point(1, "road", 50, 0), Point(2, "road", 52, 0)};
    SRMLinkPoint pointA;
    SRMLinkPoint pointB;

    ASSERT_TRUE(MatchLinkPoints(ROAD, patch, patch, "road", 0, pointA, pointB));
    EXPECT_EQ(pointA.StripeIndex, 1);
    EXPECT_EQ(pointB.StripeIndex, 2);
    ExpectSamePoints(patch.RoadPoints, {Point(0, "road", 0, 0)});
}

}  // namespace
