// Woods of any radius: the disc matches the midpoint circle walk pixel for
// pixel wherever its edge crosses the layer, and a radius far beyond the
// layer costs no more than the layer itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/database/ObjectKinds.h"
#include "game/mapgen/minimap/ObjectLayers.h"
#include "tests/game/mapgen/minimap/MiniMapTestSupport.h"

namespace {

constexpr int WIDE_SIDE = 48;

// The walk as the map's woods are defined, step by step, into a picture of
// `side` by `side` pixels clipped at its edges; cy is already an image row.
std::vector<uint32_t> WalkedDisc(int side, int64_t cx, int64_t cy, int64_t r, uint32_t colour) {
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    // Row y from cx - half to cx + half.
    const auto row = [&](int64_t y, int64_t half) {
        for (int64_t x = std::max<int64_t>(cx - half, 0); x <= std::min<int64_t>(cx + half, side - 1); ++x)
            if (y >= 0 && y < side)
                pixels[static_cast<size_t>(y * side + x)] = colour;
    };
    int64_t x = 0;
    int64_t y = r;
    for (int64_t d = 3 - 2 * r; x == 0 || x <= y;) {
        const bool down = d >= 0;
        d += down ? 4 * (x - y) + 10 : 4 * x + 6;
        y -= down ? 1 : 0;
        ++x;
        for (const int64_t sign : {1, -1}) {
            row(cy + sign * y, x);
            row(cy + sign * x, y);
        }
    }
    row(cy, r);
    row(cy - r, 0);
    row(cy + r, 0);
    return pixels;
}

class WoodDiscTest : public CMiniMapLayerTest {
protected:
    void SetUp() override {
        CMiniMapLayerTest::SetUp();
        pDatabase->Add("Pine", GAME_TYPE_OBJECT, nullptr, "Objects\\Flora\\Pine");
    }

    // The woods layer after one wood at cell (cellX, cellY) of the given radius.
    std::vector<uint32_t> DrawWood(int side, int64_t cellX, int64_t cellY, int radius) {
        oLayers[MINIMAP_LAYER_WOODS] = Filled(side, side, 0);
        oDrawn[MINIMAP_LAYER_WOODS] = CDrawnBlocks(side, side);
        oParameters.WoodRadius = radius;
        SMapObjectInfo wood;
        wood.Name = "Pine";
        wood.Position = {static_cast<float>(cellX * 32), static_cast<float>(cellY * 32), 0.0f};
        CBridgeSpanObjects spans;
        DrawObjects(oLayers, oDrawn, {wood}, oParameters, pDatabase, spans);
        EXPECT_TRUE(IsMarkedWherePainted(MINIMAP_LAYER_WOODS));
        return Layer(MINIMAP_LAYER_WOODS);
    }

    uint32_t WoodColour() const { return oParameters.Layers[MINIMAP_LAYER_WOODS].Color; }
};

TEST_F(WoodDiscTest, TheDiscIsTheWalksWhereverItsEdgeCrossesTheLayer) {
    // Centres inside, beside each edge and off each corner at the radius,
    // and where the walk turns at the diagonal.
    for (int64_t r = 0; r <= 90; ++r) {
        const int64_t diagonal = r * 7 / 10;
        const std::vector<std::pair<int64_t, int64_t>> centres = {
            {20, 30},
            {-r + 5, 20},
            {WIDE_SIDE + r - 7, 10},
            {24, -r + 3},
            {12, WIDE_SIDE + r - 2},
            {-diagonal + 4, -diagonal + 6},
            {WIDE_SIDE + diagonal - 5, -diagonal + 2},
        };
        for (const auto& [cellX, cellY] : centres) {
            SCOPED_TRACE(testing::Message() << "radius " << r << " cell " << cellX << ", " << cellY);
            ASSERT_EQ(DrawWood(WIDE_SIDE, cellX, cellY, static_cast<int>(r)),
                      WalkedDisc(WIDE_SIDE, cellX, WIDE_SIDE - 1 - cellY, r, WoodColour()));
        }
    }
}

TEST_F(WoodDiscTest, AHugeRadiusPaintsOnlyTheLayer) {
    const std::vector<std::string> full(LAYER_SIDE, std::string(LAYER_SIDE, '#'));
    const std::vector<std::string> leftHalf(LAYER_SIDE, "####....");
    const struct {
        const char* name;
        int64_t cellX;
        int radius;
        std::vector<std::string> rows;
    } cases[] = {
        {"covering the layer", 3, 2000000000, full},
        {"largest radius", 3, INT32_MAX, full},
        // The centre lies 2^30 cells to the left; the disc's right edge ends at column 3.
        {"edge across the layer", -(int64_t{1} << 30), (1 << 30) + 3, leftHalf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawWood(LAYER_SIDE, c.cellX, 4, c.radius), Golden(c.rows, {{'#', WoodColour()}}));
    }
}

}  // namespace
