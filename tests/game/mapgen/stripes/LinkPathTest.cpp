#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "game/mapgen/stripes/LinkPath.h"
#include "game/mapgen/stripes/TurnPaths.h"
#include "kavio/ISingleton.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/ScriptedRandomGen.h"

namespace {

// Two ends facing each other across 999 map units of straight path.
const CVec2 START_P = {0, 0};
const CVec2 START_Q = {1, 0};
const CVec2 END_P = {1001, 0};
const CVec2 END_Q = {1000, 0};

class LinkPathTest : public testing::Test {
protected:
    CRefPtr<CScriptedRandomGen> pRandom = new CScriptedRandomGen;
    CRegistrySlot oRandomSlot{SINGLETON_RANDOM_GEN, pRandom};
};

TEST_F(LinkPathTest, RoughensTheTurningPathDrawByDraw) {
    // The turning path is the straight (1, 0) to (1000, 0). Every draw
    // halves its segment and pushes the middle a tenth of the length aside,
    // so each half is 0.51 of its segment: 999, 509, 260, 132 all pass a
    // minimum of 100, 68 does not. A pass draws once, and twice for each
    // segment that gains a point.
    const struct {
        const char* name;
        float minLength;
        size_t draws;
        size_t points;
    } cases[] = {
        {"four passes split", 100, 3 + 5 + 9 + 17 + 1, 17},
        {"nothing long enough", 2000, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pRandom->SetScript({CScriptedRandomGen::Fraction(0.5)});
        const SLinkShape shape = {10, 8, c.minLength, 0.3f, 0.2f};
        std::vector<CVec2> path;
        ASSERT_TRUE(BuildLinkPath(START_P, START_Q, false, END_P, END_Q, false, shape, path));
        EXPECT_EQ(pRandom->Draws(), c.draws);
        ASSERT_EQ(path.size(), c.points);
        EXPECT_EQ(path.front().x, 1);
        EXPECT_EQ(path.front().y, 0);
        EXPECT_EQ(path.back().x, 1000);
        EXPECT_EQ(path.back().y, 0);
    }
}

TEST_F(LinkPathTest, MergesCrowdedArcPoints) {
    // A fine arc steps 0.09 map units apart; what is left is more than √2
    // apart.
    const CVec2 endP = {101, 100};
    const CVec2 endQ = {100, 100};
    std::vector<CVec2> turning;
    ASSERT_TRUE(
        BuildShortestTurnPath({START_P, START_Q, 10, 720, false}, {endP, endQ, 10, 720, false}, turning));
    const SLinkShape shape = {10, 720, 1e6f, 0.3f, 0.2f};
    std::vector<CVec2> path;
    ASSERT_TRUE(BuildLinkPath(START_P, START_Q, false, endP, endQ, false, shape, path));
    EXPECT_LT(path.size(), turning.size() / 4);
    ASSERT_GE(path.size(), 2u);
    for (size_t i = 1; i < path.size(); ++i) {
        const float dx = path[i].x - path[i - 1].x;
        const float dy = path[i].y - path[i - 1].y;
        EXPECT_GT(dx * dx + dy * dy, 2.0f) << i;
    }
}

TEST_F(LinkPathTest, FailsWithoutDrawingWhenNoPathTurns) {
    const struct {
        const char* name;
        SLinkShape shape;
    } cases[] = {{"no radius", {0, 8, 100, 0.3f, 0.2f}}, {"no parts", {10, 0, 100, 0.3f, 0.2f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pRandom->SetScript({0});
        std::vector<CVec2> path;
        EXPECT_FALSE(BuildLinkPath(START_P, START_Q, false, END_P, END_Q, false, c.shape, path));
        EXPECT_TRUE(path.empty());
        EXPECT_EQ(pRandom->Draws(), 0u);
    }
}

}  // namespace
