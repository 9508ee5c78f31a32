// The mini-map's two mappings between map units and control points, for
// square and oblong maps and both row directions, and the units it keeps in
// control points, leaned by their heights.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/minimap/MiniMapTestSupport.h"

namespace {

class UIMiniMapMappingTest : public CMiniMapFixture {};

TEST_F(UIMiniMapMappingTest, MapPointsLieAtTheirControlPointsAndComeBack) {
    struct SCase {
        int width;
        int height;
        bool up;
        CVec2 map;
        CVec2 control;
    };
    const SCase cases[] = {
        // The diamond of a square map fills the upper half of the control.
        {64, 64, true, {0, 0}, {0, 64}},
        {64, 64, true, {64, 0}, {128, 128}},
        {64, 64, true, {0, 64}, {128, 0}},
        {64, 64, true, {64, 64}, {256, 64}},
        {64, 64, true, {10, 20}, {60, 54}},
        // A wide map: the diamond shrinks and moves to stay centred.
        {128, 64, true, {0, 0}, {32, 48}},
        {128, 64, true, {128, 0}, {160, 112}},
        {128, 64, true, {0, 64}, {96, 16}},
        {128, 64, true, {128, 64}, {224, 80}},
        {128, 64, false, {0, 0}, {32, 80}},
        {128, 64, false, {128, 0}, {160, 16}},
        {128, 64, false, {0, 64}, {96, 112}},
        // A tall map, the other way round.
        {64, 128, true, {0, 0}, {32, 80}},
        {64, 128, true, {64, 0}, {96, 112}},
        {64, 128, true, {0, 128}, {160, 16}},
        {64, 128, false, {0, 0}, {32, 48}},
        {64, 128, false, {64, 0}, {96, 16}},
        {64, 64, false, {64, 0}, {128, 0}},
    };
    CTestMiniMap* map = NewMiniMap();
    map->nSize = 256;
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.width << " x " << test.height << (test.up ? " up" : " down")
                                        << " (" << test.map.x << ", " << test.map.y << ")");
        map->nMapWidth = test.width;
        map->nMapHeight = test.height;
        const CVec2 control = map->MapToControl(test.map.x, test.map.y, test.up);
        EXPECT_NEAR(control.x, test.control.x, 1e-3);
        EXPECT_NEAR(control.y, test.control.y, 1e-3);
        const CVec2 back = map->ControlToMap(test.control.x, test.control.y, test.up);
        EXPECT_NEAR(back.x, test.map.x, 1e-3);
        EXPECT_NEAR(back.y, test.map.y, 1e-3);
    }
}

TEST_F(UIMiniMapMappingTest, UnitsAreKeptAtTheirControlPointsLeanedByTheirHeight) {
    // √3 / 64 of a height in world units moves a unit's map point toward
    // smaller x and larger y; this height moves it by 2 map units.
    const float twoUnits = 2.0f / 0.0270633f;
    struct SCase {
        SMiniMapUnit given;
        uint16_t x;
        uint16_t y;
    };
    // A 250-point control: 1.953125 points to a map unit along each half
    // axis, the diamond's left corner at (0, 62.5); points are truncated.
    const SCase cases[] = {
        {{10, 20, 0.0f, 1}, 58, 52},
        {{10, 20, twoUnits, 3}, 58, 48},
        {{0, 0, 0.0f, 0}, 0, 62},
        {{64, 0, 0.0f, 16}, 125, 125},
    };
    CTestMiniMap* map = NewActiveMap(64, 64);
    map->nSize = 250;
    std::vector<SMiniMapUnit> units;
    for (const SCase& test : cases)
        units.push_back(test.given);
    map->SetUnits(units.data(), static_cast<int>(units.size()));
    ASSERT_EQ(map->vUnits.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Copied out of the packed records to be compared.
        const std::vector<float> kept = {static_cast<float>(map->vUnits[i].x),
                                         static_cast<float>(map->vUnits[i].y), map->vUnits[i].height,
                                         static_cast<float>(map->vUnits[i].player)};
        const std::vector<float> expected = {static_cast<float>(cases[i].x), static_cast<float>(cases[i].y),
                                             cases[i].given.height,
                                             static_cast<float>(cases[i].given.player)};
        EXPECT_EQ(kept, expected);
    }

    // New units replace the old; an inactive map keeps none.
    map->SetUnits(units.data(), 1);
    EXPECT_EQ(map->vUnits.size(), 1u);
    CTestMiniMap* inactive = NewMiniMap();
    inactive->SetUnits(units.data(), static_cast<int>(units.size()));
    EXPECT_TRUE(inactive->vUnits.empty());
}

}  // namespace
