#pragma once
// Small patch maps for the tests of joining roads and rivers: a patch of
// 16 by 16 tiles whose stripes run straight across it at a given height,
// ending on its left or right border strip or deep inside.

#include <string>
#include <vector>

#include "base/TileConstants.h"
#include "game/map/info/MapInfo.h"

constexpr int PIECE_TILES = 16;
constexpr float PIECE_SIZE = PIECE_TILES * fMapCellSize;
// Within half a tile of the border, and deep inside.
constexpr float NEAR_LEFT = 14;
constexpr float NEAR_RIGHT = PIECE_SIZE - 14;
constexpr float INSIDE_LEFT = 100;
constexpr float INSIDE_RIGHT = PIECE_SIZE - 100;

inline SVectorStripeObject StraightStripe(const std::string& descName, float fromX, float toX, float y) {
    SVectorStripeObject stripe;
    stripe.DescName = descName;
    const float middle = (fromX + toX) / 2;
    stripe.ControlPoints = {{fromX, y, 0}, {middle, y, 0}, {toX, y, 0}};
    return stripe;
}

inline SLoadMapInfo PatchMap(std::vector<SVectorStripeObject> roads,
                             std::vector<SVectorStripeObject> rivers) {
    SLoadMapInfo patch;
    patch.Terrain.tiles.SetSizes(PIECE_TILES, PIECE_TILES);
    patch.Terrain.Altitudes.SetSizes(PIECE_TILES + 1, PIECE_TILES + 1);
    patch.Terrain.Roads = std::move(roads);
    patch.Terrain.Rivers = std::move(rivers);
    return patch;
}

// The map's rectangle of `tilesX` by `tilesY` tiles shrunk by half a tile.
inline std::vector<CVec2> MapInnerPolygon(int tilesX, int tilesY) {
    const float half = fMapCellSize / 2;
    const float x2 = static_cast<float>(tilesX) * fMapCellSize - half;
    const float y2 = static_cast<float>(tilesY) * fMapCellSize - half;
    return {{half, half}, {half, y2}, {x2, y2}, {x2, half}};
}
