#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "game/mapgen/geometry/RoughenPolygon.h"
#include "kavio/ISingleton.h"
#include "tests/game/mapgen/geometry/PointExpectations.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/ScriptedRandomGen.h"

namespace {

// The values a pass draws its side from: the lowest bit picks it.
constexpr uint32_t SIDE_PLUS = 1;
constexpr uint32_t SIDE_MINUS = 0;
const SDisplacementRange QUARTER_TO_THREE_QUARTERS = {0.25f, 0.75f};

class RoughenPolygonTest : public testing::Test {
protected:
    CRefPtr<CScriptedRandomGen> pRandom = new CScriptedRandomGen;
    CRegistrySlot oRandomSlot{SINGLETON_RANDOM_GEN, pRandom};
};

TEST_F(RoughenPolygonTest, FollowsTheScriptDrawByDraw) {
    // Pass 1 halves the 100-long segment, past the maximum length, without
    // moving the middle; pass 2 pushes a point off each 50-long half, to
    // alternate sides; pass 3 finds every piece below the minimum and stops.
    pRandom->SetScript({
        SIDE_MINUS, CScriptedRandomGen::Fraction(0.5), 12345,                         // pass 1
        SIDE_PLUS, CScriptedRandomGen::Fraction(0), CScriptedRandomGen::Fraction(0),  // pass 2, first half
        CScriptedRandomGen::Fraction(0.5), CScriptedRandomGen::Fraction(0),           // pass 2, second half
        SIDE_MINUS,                                                                   // pass 3
    });
    std::vector<CVec2> output;
    ASSERT_TRUE(RoughenPolygon({{0, 0}, {100, 0}}, 10, 0.25f, QUARTER_TO_THREE_QUARTERS, output, 40.0f, 60.0f,
                               false));
    ExpectSamePoints(output, {{0, 0}, {12.5f, 12.5f}, {50, 0}, {75, -12.5f}, {100, 0}});
    EXPECT_EQ(pRandom->Draws(), 9u);
}

TEST_F(RoughenPolygonTest, LeavesShortOrUnpassedInputAlone) {
    const std::vector<CVec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        const char* name;
        std::vector<CVec2> points;
        int passes;
        std::vector<CVec2> expected;
        size_t draws;
    } cases[] = {
        // Every side is below the minimum: one pass, which changes nothing.
        {"short sides", square, 5, square, 1},
        {"no passes", square, 0, square, 0},
        {"negative passes", {{0, 0}, {1000, 0}}, -1, {{0, 0}, {1000, 0}}, 0},
        // Fewer than two points leave the output as it was.
        {"one point", {{3, 4}}, 5, {{7, 7}}, 0},
        {"no point", {}, 5, {{7, 7}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pRandom->SetScript({SIDE_PLUS});
        std::vector<CVec2> output = {{7, 7}};
        EXPECT_TRUE(RoughenPolygon(c.points, c.passes, 0.3f, {0.2f, 0.4f}, output, 20.0f, 60.0f, true));
        ExpectSamePoints(output, c.expected);
        EXPECT_EQ(pRandom->Draws(), c.draws);
    }
}

TEST_F(RoughenPolygonTest, SplitsALongSegmentBetweenItsMargins) {
    const struct {
        double fraction;
        float lowest, highest;
    } cases[] = {{0, 30, 30.0001f}, {0.5, 49.9999f, 50.0001f}, {0.9999999, 69.999f, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        pRandom->SetScript({SIDE_PLUS, CScriptedRandomGen::Fraction(c.fraction), 0, SIDE_PLUS});
        std::vector<CVec2> output;
        ASSERT_TRUE(RoughenPolygon({{0, 0}, {100, 0}}, 1, 0.3f, {0.2f, 0.4f}, output, 10.0f, 60.0f, false));
        ASSERT_EQ(output.size(), 3u);
        // Past the maximum length the new point stays on the segment.
        EXPECT_EQ(output[1].y, 0);
        EXPECT_GE(output[1].x, c.lowest);
        EXPECT_LE(output[1].x, c.highest);
        EXPECT_EQ(pRandom->Draws(), 3u);
    }
}

TEST_F(RoughenPolygonTest, ClosedOutlineRoughensItsClosingSegmentToo) {
    pRandom->SetScript({SIDE_PLUS, CScriptedRandomGen::Fraction(0.5), CScriptedRandomGen::Fraction(0.5)});
    std::vector<CVec2> output;
    ASSERT_TRUE(
        RoughenPolygon({{0, 0}, {100, 0}, {100, 100}}, 1, 0.3f, {0.2f, 0.4f}, output, 10.0f, 200.0f, true));
    // Three segments, each between the lengths: one point each, two draws each.
    EXPECT_EQ(output.size(), 6u);
    EXPECT_EQ(pRandom->Draws(), 7u);
}

TEST_F(RoughenPolygonTest, OpenPolylineKeepsItsEnds) {
    pRandom->SetScript({SIDE_PLUS, 0x9E3779B9u, 0x7F4A7C15u, 0x2545F491u, SIDE_MINUS, 0xDEADBEEFu});
    std::vector<CVec2> output;
    ASSERT_TRUE(RoughenPolygon({{-40, 10}, {500, 260}}, 6, 0.3f, {0.2f, 0.4f}, output, 30.0f, 200.0f, false));
    ASSERT_GT(output.size(), 2u);
    EXPECT_EQ(output.front().x, -40);
    EXPECT_EQ(output.front().y, 10);
    EXPECT_EQ(output.back().x, 500);
    EXPECT_EQ(output.back().y, 260);
}

// Without a minimum length every segment doubles every pass: 24 passes
// would make 2^24 points of one segment.
TEST_F(RoughenPolygonTest, RefusesToGrowPastItsLimit) {
    pRandom->SetScript({SIDE_PLUS, CScriptedRandomGen::Fraction(0.5), CScriptedRandomGen::Fraction(0)});
    std::vector<CVec2> output = {{7, 7}};
    EXPECT_FALSE(RoughenPolygon({{0, 0}, {1048576, 0}}, 24, 0.5f, {0, 0}, output, 0.0f, 1e7f, false));
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].x, 7);
    // Nineteen passes stay within the limit.
    EXPECT_TRUE(RoughenPolygon({{0, 0}, {1048576, 0}}, 19, 0.5f, {0, 0}, output, 0.0f, 1e7f, false));
    EXPECT_EQ(output.size(), (size_t{1} << 19) + 1);
}

TEST(RoughenPolygonWithoutGeneratorTest, RefusesAndLeavesTheOutput) {
    CRegistrySlot noRandom(SINGLETON_RANDOM_GEN, nullptr);
    std::vector<CVec2> output = {{7, 7}};
    EXPECT_FALSE(RoughenPolygon({{0, 0}, {100, 0}}, 3, 0.3f, {0.2f, 0.4f}, output, 10.0f, 60.0f, false));
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].x, 7);
}

}  // namespace
