#pragma once
// Small tilesets, crossets and tile grids written as text, for the tile
// solver's tests and benchmark.
//
// Grid characters: '.' sand (type 0, priority 0), 'G' grass (type 1,
// priority 1), 'R' rock (type 2, priority 2), 'M' moss (type 3, priority 1
// like grass), 'a' to 'h' further grass tiles 20 to 27 (so a cross shows
// which neighbour it came from), 'x' a tile value of no type. Type t uses
// cross set t, and the one variant of its cross kind k is CrossVariant(t, k),
// so a cross tells its type and kind.

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/terrain/TerrainInfo.h"
#include "game/map/terrainsets/CrossetDesc.h"
#include "game/map/terrainsets/TilesetDesc.h"

namespace NTileFixtures {

constexpr uint8_t SAND = 1;
constexpr uint8_t GRASS = 2;
constexpr uint8_t ROCK = 3;
constexpr uint8_t MOSS = 4;
constexpr uint8_t GRASS_A = 20;  // 'a' .. 'h' are 20 .. 27
constexpr uint8_t NO_TYPE_TILE = 99;
constexpr int TYPE_SAND = 0;
constexpr int TYPE_GRASS = 1;
constexpr int TYPE_ROCK = 2;
constexpr int TYPE_MOSS = 3;

inline uint8_t CrossVariant(int type, int kind) { return static_cast<uint8_t>(100 + 12 * type + kind); }

inline uint8_t TileOf(char c) {
    switch (c) {
        case '.':
            return SAND;
        case 'G':
            return GRASS;
        case 'R':
            return ROCK;
        case 'M':
            return MOSS;
        case 'x':
            return NO_TYPE_TILE;
        default:
            return static_cast<uint8_t>(GRASS_A + (c - 'a'));
    }
}

// Micro textures of sand, grass, rock and moss.
struct SMicroTextures {
    bool sand = true, grass = true, rock = true, moss = true;
};

inline STerrTypeDesc TerrainType(int priority, int crosset, bool microTexture,
                                 const std::vector<int>& tiles) {
    STerrTypeDesc type;
    type.priority = priority;
    type.crosset = crosset;
    type.MicroTexture = microTexture;
    for (int tile : tiles)
        type.tiles.push_back({tile, 0.0f, 100.0f});
    return type;
}

inline STilesetDesc MakeTileset(const SMicroTextures& micro = {}) {
    STilesetDesc tileset;
    tileset.terrtypes.push_back(TerrainType(0, TYPE_SAND, micro.sand, {SAND}));
    tileset.terrtypes.push_back(
        TerrainType(1, TYPE_GRASS, micro.grass, {GRASS, 20, 21, 22, 23, 24, 25, 26, 27}));
    tileset.terrtypes.push_back(TerrainType(2, TYPE_ROCK, micro.rock, {ROCK}));
    tileset.terrtypes.push_back(TerrainType(1, TYPE_MOSS, micro.moss, {MOSS}));
    return tileset;
}

// `sets` cross sets of twelve kinds, each kind with its one variant.
inline SCrossetDesc MakeCrosset(int sets = 4) {
    SCrossetDesc crosset;
    crosset.crosses.resize(static_cast<size_t>(sets));
    for (int set = 0; set < sets; ++set) {
        std::vector<SCrossTileTypeDesc>& tiles = crosset.crosses[static_cast<size_t>(set)].crosstiles;
        tiles.resize(12);
        for (int kind = 0; kind < 12; ++kind)
            tiles[static_cast<size_t>(kind)].tiles.push_back({CrossVariant(set, kind), 0.0f, 100.0f});
    }
    return crosset;
}

// Rows from the top; every word gets the high byte 1, as a new map has.
inline CTArray2D<uint16_t> MakeGrid(const std::vector<std::string>& rows) {
    CTArray2D<uint16_t> grid;
    grid.SetSizes(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < grid.GetSizeY(); ++y) {
        for (int x = 0; x < grid.GetSizeX(); ++x)
            grid(x, y) =
                static_cast<uint16_t>(0x100 | TileOf(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
    }
    return grid;
}

// A terrain of `patchesX` by `patchesY` patches of sand, with `rows` laid
// from the top-left tile.
inline STerrainInfo MakeTerrain(int patchesX, int patchesY, const std::vector<std::string>& rows = {}) {
    STerrainInfo terrain;
    terrain.patches.SetSizes(patchesX, patchesY);
    terrain.tiles.SetSizes(16 * patchesX, 16 * patchesY, static_cast<uint16_t>(0x100 | SAND));
    terrain.Altitudes.SetSizes(16 * patchesX + 1, 16 * patchesY + 1);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x)
            terrain.tiles(static_cast<int>(x), static_cast<int>(y)) =
                static_cast<uint16_t>(0x100 | TileOf(rows[y][x]));
    }
    return terrain;
}

}  // namespace NTileFixtures
