#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/TileConstants.h"
#include "game/mapgen/links/LinkGround.h"

namespace {

constexpr int MAP_TILES = 32;
constexpr int ROW = 16;

// The centre of tile (column, ROW), rows counting from the map's far edge.
CVec3 TileCentre(int column) {
    return {(static_cast<float>(column) + 0.5f) * fMapCellSize,
            (static_cast<float>(MAP_TILES - ROW - 1) + 0.5f) * fMapCellSize, 0};
}

CMapInfo FlatMap() {
    CMapInfo map;
    map.Terrain.tiles.SetSizes(MAP_TILES, MAP_TILES);
    map.Terrain.Altitudes.SetSizes(MAP_TILES + 1, MAP_TILES + 1);
    return map;
}

// A flat profile: the pattern is 1 within its circle.
SVAGradient FlatProfile() {
    SVAGradient flat;
    flat.Heights = {1, 1};
    flat.Range = {0, 1};
    return flat;
}

constexpr SIntRect GRID = {0, 0, MAP_TILES + 1, MAP_TILES + 1};

TEST(LinkGroundTest, HeightsRunFromTheStartToTheFinishAndStopAtTheGridsEdge) {
    // Thin points get patterns of radius 3, which cover six vertices from
    // two left of the point's tile; points ten tiles apart never overlap.
    const struct {
        const char* what;
        std::vector<int> columns;
        std::vector<float> heights;  // at each column's vertex; 0 untouched
    } cases[] = {
        {"three points", {5, 15, 25}, {10, 20, 30}},
        {"a single point takes the start height", {15}, {10}},
        {"patterns reaching past the grid", {1, 15, 30}, {0, 20, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMapInfo map = FlatMap();
        SVectorStripeObject stripe;
        for (const int column : c.columns)
            stripe.Points.push_back({.Pos = TileCentre(column), .Width = 10});
        ShapeLinkGround(map, stripe, 1.0f, 10, 30, FlatProfile(), GRID);
        float total = 0;
        for (size_t i = 0; i < c.columns.size(); ++i) {
            EXPECT_EQ(map.Terrain.Altitudes(c.columns[i], ROW).Height, c.heights[i]) << i;
            total += c.heights[i] * 16;
        }
        float stamped = 0;
        for (size_t i = 0; i < map.Terrain.Altitudes.Count(); ++i)
            stamped += map.Terrain.Altitudes.Data()[i].Height;
        // Each stamped pattern raises the 16 vertices of its circle.
        EXPECT_EQ(stamped, total);
    }
}

TEST(LinkGroundTest, APointWiderThanTheGridLeavesTheGround) {
    // Only the thin first point stamps; the others' patterns could never lie
    // inside the grid, however their widths turn into a radius.
    const float widths[] = {10, 1e30f, std::numeric_limits<float>::quiet_NaN(), 2000};
    CMapInfo map = FlatMap();
    SVectorStripeObject stripe;
    for (const float width : widths)
        stripe.Points.push_back({.Pos = TileCentre(15), .Width = width});
    ShapeLinkGround(map, stripe, 1.0f, 10, 30, FlatProfile(), GRID);

    CMapInfo expected = FlatMap();
    SVectorStripeObject thin;
    thin.Points.push_back({.Pos = TileCentre(15), .Width = 10});
    ShapeLinkGround(expected, thin, 1.0f, 10, 30, FlatProfile(), GRID);
    EXPECT_EQ(map.Terrain.Altitudes, expected.Terrain.Altitudes);
}

}  // namespace
