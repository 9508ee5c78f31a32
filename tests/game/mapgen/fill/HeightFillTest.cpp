// Height filling of a 5 by 5 tile region on an 8 by 8 tile map with a flat
// profile, whose patterns of size 4 are 1 on their inner 2 by 2 vertices
// and of size 2 are 0: which tiles a pattern fits, where it lands, its
// sign, the size ranges that make none, and the draws.
#include <gtest/gtest.h>

#include <vector>

#include "game/map/heights/HeightGrid.h"
#include "tests/game/mapgen/fill/FillTestSupport.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

constexpr int HEIGHT_MAP_TILES = 8;

SVAGradient FlatProfile() {
    SVAGradient gradient;
    gradient.Heights = {1.0f, 1.0f};
    gradient.Range = {0.0f, 1.0f};
    gradient.HRange = {0.0f, 1.0f};
    return gradient;
}

class HeightFillTest : public testing::Test {
protected:
    bool Fill(const SIntPoint& sizes, float positiveRatio, CDistanceCache* cache = nullptr) {
        return FillHeights(oMap, vRegion, vNoHoles, oGradient, sizes, positiveRatio, cache);
    }

    // The altitude grid with `height` on the vertices round the centre of
    // tile (2, 2), whose rows count from the far edge.
    static CAltitudeGrid RaisedCentre(float height) {
        CAltitudeGrid altitudes = MakeFillMap(HEIGHT_MAP_TILES, HEIGHT_MAP_TILES).Terrain.Altitudes;
        for (int row = HEIGHT_MAP_TILES - 3; row <= HEIGHT_MAP_TILES - 2; ++row)
            for (int column = 2; column <= 3; ++column)
                altitudes(column, row).Height = height;
        return altitudes;
    }

    CScriptedRandomSlot oRandom;
    CMapInfo oMap = MakeFillMap(HEIGHT_MAP_TILES, HEIGHT_MAP_TILES);
    CPolygon vRegion = TileRect(0, 0, 5, 5);
    std::vector<CPolygon> vNoHoles;
    SVAGradient oGradient = FlatProfile();
};

TEST_F(HeightFillTest, APatternGoesOnlyWhereItsHalfSizeIsBelowTheDepth) {
    // Only the centre tile lies deeper (2.5 tiles) than the half size 2.
    ASSERT_TRUE(Fill({2, 2}, 0.5f));
    EXPECT_EQ(oMap.Terrain.Altitudes, RaisedCentre(1.0f));
    // A pattern draw for each of the 25 tiles, a sign draw for the centre.
    EXPECT_EQ(oRandom.pRandom->Draws(), 26u);
}

TEST_F(HeightFillTest, TheSignDrawRaisesBelowThePositiveRatio) {
    struct SSignCase {
        uint32_t drawn;
        float height;
    };
    const SSignCase cases[] = {
        {0, 1.0f},
        {2147483647, 1.0f},
        {2147483648, -1.0f},
        {4294967295, -1.0f},
    };
    for (const SSignCase& tested : cases) {
        SCOPED_TRACE(tested.drawn);
        oMap = MakeFillMap(HEIGHT_MAP_TILES, HEIGHT_MAP_TILES);
        oRandom.pRandom->SetScript({tested.drawn});

        ASSERT_TRUE(Fill({2, 2}, 0.5f));
        EXPECT_EQ(oMap.Terrain.Altitudes, RaisedCentre(tested.height));
    }
}

TEST_F(HeightFillTest, ThePatternDrawPicksASizeAndOnlyAFittingOneDrawsASign) {
    struct SPickCase {
        uint32_t drawn;
        size_t draws;
    };
    // Sizes 2 (half 1: the 9 tiles deeper than 1 tile) and 4 (half 2: the
    // centre only).
    const SPickCase cases[] = {{0, 25 + 9}, {1, 25 + 1}, {3, 25 + 1}};
    for (const SPickCase& tested : cases) {
        SCOPED_TRACE(tested.drawn);
        oRandom.pRandom->SetScript({tested.drawn});

        ASSERT_TRUE(Fill({1, 2}, 0.5f));
        EXPECT_EQ(oRandom.pRandom->Draws(), tested.draws);
    }
}

TEST_F(HeightFillTest, SizeRangesThatAreEmptyOrStartBelowOneMakeNoHeights) {
    const SIntPoint ranges[] = {{3, 2}, {0, 2}, {-4, 2}, {2000000000, 2000000001}};
    for (const SIntPoint& range : ranges) {
        SCOPED_TRACE(testing::Message() << range.x << ".." << range.y);
        ASSERT_TRUE(Fill(range, 0.5f));
        EXPECT_EQ(oMap.Terrain.Altitudes, MakeFillMap(HEIGHT_MAP_TILES, HEIGHT_MAP_TILES).Terrain.Altitudes);
        EXPECT_EQ(oRandom.pRandom->Draws(), 0u);
    }
}

TEST_F(HeightFillTest, SizesPastTheGridAreLeftOut) {
    // Sizes 4, 6 and 8 fit the grid of 9 vertices, so a draw of 3 wraps
    // round to size 4, which fits the centre tile.
    oRandom.pRandom->SetScript({3});
    ASSERT_TRUE(Fill({2, 2000000000}, 0.5f));
    EXPECT_EQ(oMap.Terrain.Altitudes, RaisedCentre(1.0f));
    EXPECT_EQ(oRandom.pRandom->Draws(), 26u);
}

TEST_F(HeightFillTest, TheCacheDecidesTheDepthOfTheTilesItHolds) {
    CDistanceCache cache(vRegion, fMapCellSize, HEIGHT_MAP_TILES, HEIGHT_MAP_TILES);
    cache.Get(2, 2, [] { return fMapCellSize; });

    ASSERT_TRUE(Fill({2, 2}, 0.5f, &cache));
    EXPECT_EQ(oMap.Terrain.Altitudes, MakeFillMap(HEIGHT_MAP_TILES, HEIGHT_MAP_TILES).Terrain.Altitudes);
    EXPECT_EQ(CountKeptDepths(cache, HEIGHT_MAP_TILES, HEIGHT_MAP_TILES), 30u);
}

TEST_F(HeightFillTest, ARegionOffTheMapGivesFalse) {
    vRegion = TileRect(HEIGHT_MAP_TILES, 0, HEIGHT_MAP_TILES + 5, 5);
    EXPECT_FALSE(Fill({2, 2}, 0.5f));
    EXPECT_EQ(oRandom.pRandom->Draws(), 0u);
}

// A field set may ask for any pattern size: past the cap the sizes are
// left out, so the patterns are those of the capped range, draw for draw.
TEST(HeightFillBoundTest, PatternSizesPastTheCapAreLeftOut) {
    constexpr int TILES = 160;
    const CPolygon region = TileRect(70, 70, 90, 90);
    // Picks pattern 70 of the capped 64 (half 7), raising; of the 80 the
    // grid alone would allow, half 71, which never fits.
    const auto fill = [&](const SIntPoint& sizes) {
        CScriptedRandomSlot random;
        random.pRandom->SetScript({70});
        CMapInfo map = MakeFillMap(TILES, TILES);
        EXPECT_TRUE(FillHeights(map, region, {}, FlatProfile(), sizes, 1.0f, nullptr));
        return map.Terrain.Altitudes;
    };
    CDebugOutputCapture output;
    const CAltitudeGrid asked = fill({1, 1000000});
    EXPECT_EQ(output.Text(), "FillHeights. Pattern sizes past 128 left out of 2 to 2000000.\n");
    const CAltitudeGrid capped = fill({1, MAX_HEIGHT_PATTERN_HALF});
    EXPECT_EQ(asked, capped);
    EXPECT_NE(asked, MakeFillMap(TILES, TILES).Terrain.Altitudes);
}

}  // namespace
