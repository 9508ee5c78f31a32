// The decoration of the layers: the outline laid under a layer's contents
// and the drop shadow kept beside it, on 8 by 8 layers.
#include "game/mapgen/minimap/Decoration.h"

#include <gtest/gtest.h>

#include "tests/game/mapgen/minimap/MiniMapTestSupport.h"

namespace {

constexpr uint32_t INK = 0xFF123456;

class DecorationTest : public CMiniMapLayerTest {
protected:
    // One inside pixel at column x of image row y of the layer.
    void Dot(int layer, int x, int y) {
        oLayers[static_cast<size_t>(layer)]->GetPixels()[y * LAYER_SIDE + x] = INK;
        oDrawn[static_cast<size_t>(layer)].Mark(x, y);
    }
};

TEST_F(DecorationTest, ShadowPointCastsTowardsHigherXAndRowZero) {
    Dot(MINIMAP_LAYER_WOODS, 2, 5);
    oParameters.Layers[MINIMAP_LAYER_WOODS].ShadowPoint = {2, 3};
    CMiniMapLayers shadows;
    ASSERT_TRUE(MakeLayerShadows(oLayers, oParameters, shadows));
    for (int i = 0; i < MINIMAP_LAYER_COUNT; ++i)
        EXPECT_EQ(shadows[static_cast<size_t>(i)].Get() != nullptr, i == MINIMAP_LAYER_WOODS) << i;
    std::vector<std::string> rows(LAYER_SIDE, std::string(LAYER_SIDE, 'w'));
    rows[2][4] = 's';
    EXPECT_EQ(PixelsOf(shadows[MINIMAP_LAYER_WOODS]), Golden(rows, {{'w', 0xFFFFFFFF}, {'s', 0xFF808080}}));
}

TEST_F(DecorationTest, OutlinesGoRoundLayersWhoseBorderColourIsDrawn) {
    Dot(MINIMAP_LAYER_BUILDINGS, 6, 1);
    Dot(MINIMAP_LAYER_WOODS, 3, 3);
    oParameters.Layers[MINIMAP_LAYER_BUILDINGS].BorderColor = 0xFF00FF00;
    oParameters.Layers[MINIMAP_LAYER_WOODS].BorderColor = 0x7F00FF00;
    const std::vector<uint32_t> woods = Layer(MINIMAP_LAYER_WOODS);
    ASSERT_TRUE(AddLayerOutlines(oLayers, oDrawn, oParameters));
    const std::vector<std::string> outlined = {".....ooo", ".....o#o", ".....ooo", "........",
                                               "........", "........", "........", "........"};
    EXPECT_EQ(Layer(MINIMAP_LAYER_BUILDINGS), Golden(outlined, {{'o', 0xFF00FF00}, {'#', INK}}));
    EXPECT_EQ(Layer(MINIMAP_LAYER_WOODS), woods);
}

}  // namespace
