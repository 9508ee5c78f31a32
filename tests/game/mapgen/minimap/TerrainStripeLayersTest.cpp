// The terrain, river and road layers of an 8 by 8 minimap, each compared
// with a picture worked out by hand from the drawing rules.
#include "game/mapgen/minimap/TerrainStripeLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "outside/image/MultiLevelImage.h"
#include "tests/game/mapgen/minimap/MiniMapTestSupport.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/RecordTrees.h"

namespace {

using TerrainLayerTest = CMiniMapLayerTest;

// A tile's texture quad as a tileset gives it: its corners in turn round
// the rectangle between two of them, starting at the first.
STileMapsDesc TileMaps(CVec2 first, CVec2 second) {
    return {first, {second.x, first.y}, second, {first.x, second.y}};
}

// A 4 by 2 texture: the left 2 by 2 block averages to (25, 2, 100) with
// remainders dropped, the right block is (200, 50, 7).
CRefPtr<IMultiLevelImage> TilesetTexture() {
    CRefPtr<CMultiLevelImage> texture = new CMultiLevelImage;
    uint32_t* pixels = texture->AddLevel(4, 2);
    const uint32_t right = Opaque(200, 50, 7);
    const uint32_t rows[] = {Opaque(10, 1, 100), 0x00140264,         right, right,
                             Opaque(30, 3, 101), Opaque(41, 4, 102), right, right};
    std::copy(std::begin(rows), std::end(rows), pixels);
    return texture.Get();
}

TEST_F(TerrainLayerTest, TilesTakeTheMeanColourOfTheirTextureRectangle) {
    STilesetDesc tileset;
    tileset.tilemaps = {
        TileMaps({0.0f, 0.0f}, {0.5f, 1.0f}),    // left block
        TileMaps({1.0f, 1.0f}, {0.5f, 0.0f}),    // right block, corners swapped
        TileMaps({0.25f, 0.5f}, {0.25f, 0.5f}),  // empty rectangle
        TileMaps({0.5f, 0.0f}, {3.0f, 1.0f}),    // right block, reaching past the texture
    };
    // The left block's corners as the sample's tileset runs them, from its
    // far corner round the other way.
    const STileMapsDesc leftBlock = tileset.tilemaps[0];
    tileset.tilemaps.push_back({leftBlock.maps2, leftBlock.maps1, leftBlock.maps0, leftBlock.maps3});
    CTArray2D<uint16_t> tiles;
    tiles.SetSizes(MAP_TILES, MAP_TILES);
    const uint16_t firstRows[2][MAP_TILES] = {{0, 1, 0x0100, 2}, {3, 9, 1, 4}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < MAP_TILES; ++x)
            tiles(x, y) = firstRows[y][x];

    DrawTerrainLayer(oLayers[MINIMAP_LAYER_TERRAIN], tiles, tileset, TilesetTexture());

    const std::map<char, uint32_t> colours = {
        {'a', Opaque(25, 2, 100)}, {'b', Opaque(200, 50, 7)}, {'k', 0xFF000000}};
    EXPECT_EQ(Layer(MINIMAP_LAYER_TERRAIN), Golden({"aabbaakk", "aabbaakk", "bbkkbbaa", "bbkkbbaa",
                                                    "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa"},
                                                   colours));
}

TEST_F(TerrainLayerTest, WithoutTilesetEveryTileIsBlack) {
    CTArray2D<uint16_t> tiles;
    tiles.SetSizes(MAP_TILES, MAP_TILES, 1);
    DrawTerrainLayer(oLayers[MINIMAP_LAYER_TERRAIN], tiles, STilesetDesc{}, TilesetTexture());
    EXPECT_EQ(Layer(MINIMAP_LAYER_TERRAIN), std::vector<uint32_t>(LAYER_SIDE * LAYER_SIDE, 0xFF000000));
}

// Half a tile step in map units: one pixel of the river and road layers.
const float PIXEL = 32.0f * std::sqrt(2.0f) / 2.0f;

constexpr uint32_t BORDER = 0xFF112233;
constexpr uint32_t HIDDEN_BORDER = 0x7F112233;
constexpr uint32_t CENTRE = 0x80445566;  // alpha exactly the threshold
constexpr uint32_t HIDDEN_CENTRE = 0x7F445566;

// Along pixel row 3 across the whole layer, 1.2 pixels wide either side
// (pixel rows 2 to 4), its centre 0.36 pixels either side (row 3 only).
SVectorStripeObject Stripe(uint32_t border, uint32_t centre, int type = 0) {
    SVectorStripeObject stripe;
    for (const float x : {0.2f, 4.0f, 7.8f}) {
        SVSOPoint point;
        point.Pos = {x * PIXEL, 3.5f * PIXEL, 0.0f};
        point.Norm = {0.0f, 1.0f, 0.0f};
        point.Width = 1.2f * PIXEL;
        stripe.Points.push_back(point);
    }
    stripe.Bottom.RelWidth = 0.3f;
    stripe.MiniMapBorderColor = border;
    stripe.MiniMapCenterColor = centre;
    stripe.Type = type;
    return stripe;
}

// Pixel rows 2 to 4 lie in image rows 5 to 3.
std::vector<std::string> StripeRows(char whole, char centre) {
    std::vector<std::string> rows = EmptyRows();
    if (whole != '.')
        rows[3] = rows[5] = std::string(LAYER_SIDE, whole);
    rows[4] = std::string(LAYER_SIDE, centre);
    return rows;
}

class StripeLayersTest : public CMiniMapLayerTest {
protected:
    std::map<char, uint32_t> Colours(int layer) const {
        return {{'B', BORDER}, {'C', CENTRE}, {'L', oParameters.Layers[static_cast<size_t>(layer)].Color}};
    }
};

TEST_F(StripeLayersTest, RiverColoursFollowTheirAlphaAgainstMinAlpha) {
    const struct {
        uint32_t border;
        uint32_t centre;
        char whole;
        char middle;
    } cases[] = {
        {HIDDEN_BORDER, CENTRE, 'L', 'C'},
        {BORDER, CENTRE, 'B', 'C'},
        {BORDER, HIDDEN_CENTRE, 'B', 'B'},
        {HIDDEN_BORDER, HIDDEN_CENTRE, '.', '.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.border << " " << c.centre);
        SetUp();
        DrawRivers(oLayers, oDrawn, {Stripe(c.border, c.centre)}, oParameters);
        EXPECT_TRUE(IsMarkedWherePainted(MINIMAP_LAYER_RIVERS));
        EXPECT_EQ(Layer(MINIMAP_LAYER_RIVERS),
                  Golden(StripeRows(c.whole, c.middle), Colours(MINIMAP_LAYER_RIVERS)));
    }
}

TEST_F(StripeLayersTest, RoadsOfType3HaveALayerOfTheirOwn) {
    const struct {
        int type;
        int layer;
        int emptyLayer;
    } cases[] = {
        {3, MINIMAP_LAYER_TYPE3_ROADS, MINIMAP_LAYER_ROADS},
        {0, MINIMAP_LAYER_ROADS, MINIMAP_LAYER_TYPE3_ROADS},
        {2, MINIMAP_LAYER_ROADS, MINIMAP_LAYER_TYPE3_ROADS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetUp();
        DrawRoads(oLayers, oDrawn, {Stripe(HIDDEN_BORDER, CENTRE, c.type)}, oParameters);
        EXPECT_TRUE(IsMarkedWherePainted(c.layer));
        EXPECT_EQ(Layer(c.layer), Golden(StripeRows('L', 'C'), Colours(c.layer)));
        EXPECT_EQ(Layer(c.emptyLayer), Golden(EmptyRows(), {}));
    }
}

TEST_F(StripeLayersTest, ANamedDescriptionIsReadFromItsFile) {
    CMainStorageFolder storage;
    SVectorStripeObjectDesc file = Stripe(HIDDEN_BORDER, CENTRE, 3);
    storage.Write(std::string("data/roads/dirt.xml"), WriteRecordText(file, VSO_DESCRIPTION_ELEMENT));
    SVectorStripeObject named = Stripe(BORDER, HIDDEN_CENTRE, 0);
    named.DescName = "Roads\\Dirt";
    SVectorStripeObject missing = Stripe(BORDER, HIDDEN_CENTRE, 0);
    missing.DescName = "roads\\none";
    DrawRoads(oLayers, oDrawn, {named, missing}, oParameters);
    EXPECT_EQ(Layer(MINIMAP_LAYER_TYPE3_ROADS),
              Golden(StripeRows('L', 'C'), Colours(MINIMAP_LAYER_TYPE3_ROADS)));
    EXPECT_EQ(Layer(MINIMAP_LAYER_ROADS), Golden(StripeRows('B', 'B'), Colours(MINIMAP_LAYER_ROADS)));
}

TEST(PointsBoundsTest, SpansTheLowestAndHighestCoordinates) {
    const SPointsBounds none = GetPointsBounds({});
    EXPECT_EQ(std::vector<float>({none.low.x, none.low.y, none.high.x, none.high.y}),
              std::vector<float>(4, 0.0f));
    const SPointsBounds some =
        GetPointsBounds({{3.0f, -1.0f, 9.0f}, {-2.0f, 4.0f, 0.0f}, {1.0f, 2.0f, -5.0f}});
    EXPECT_EQ(std::vector<float>({some.low.x, some.low.y, some.high.x, some.high.y}),
              std::vector<float>({-2.0f, -1.0f, 3.0f, 4.0f}));
}

}  // namespace
