#pragma once
// The terrain of a map (the map's member "Terrain"): the names of the tileset,
// crosset and noise it is drawn with, three grids and the roads and rivers.
// A map of X by Y patches has a patch grid of X by Y, a tile grid of 16X by
// 16Y words and an altitude grid of 16X + 1 by 16Y + 1 vertices; the map's
// operations make and fill them, and reading takes the sizes the map holds.
//
// Sizes come from the map file, so reading refuses a grid whose sizes are
// negative, larger than a map can be, or larger than what is stored for it
// (the binary block, or the XML items: one per element, one per row of
// tiles with the row's text whole): such a grid is left as it was and
// nothing is allocated for it.
// Every serialiser returns 0 and changes the record only when reading. A
// read is one load of stripe descriptions: each file that its rivers and
// roads name is read once.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Array2D.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/stripes/VectorStripeObject.h"
#include "game/map/terrain/TerrainPatchInfo.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// A patch is this many tiles a side.
constexpr int PATCH_TILES = 16;
// The most patches a map has on a side; a larger grid in a file is damage.
constexpr int MAX_MAP_PATCHES = 256;

// One vertex of the altitude grid.
struct SAltitude {
    float Height = 0.0f;
    uint8_t Shade = 255;

    // In binary, vertices are 8-byte elements of one block.
    int SerializeTree(IDataTree* tree);

    bool operator==(const SAltitude&) const = default;
};

// A vertex in the binary block: Height, Shade, three unused bytes.
template <>
struct SRawElement<SAltitude> {
    static constexpr int WIDTH = 8;
    static void Store(const SAltitude& altitude, uint8_t* at);
    static void Load(SAltitude& altitude, const uint8_t* at);
};

struct STerrainInfo {
    std::string tileset;  // the tileset description's name, without extension
    std::string crosset;  // the crosset description's name
    std::string noise;    // the terrain noise resource's name
    CTArray2D<STerrainPatchInfo> patches;
    // Low byte the tile value, high byte the micro-texture state.
    CTArray2D<uint16_t> tiles;
    std::vector<SVectorStripeObject> Rivers;
    std::vector<SVectorStripeObject> Roads;
    CTArray2D<SAltitude> Altitudes;

    // The names, grids and lists in the order tileset, crosset, noise,
    // patches, tiles, Rivers, Roads, Altitudes.
    int SerializeTree(IDataTree* tree);
    // Chunks 1, 2, 4, 5, 7, 8, 9 and 10, in that order.
    int Serialize(IStructureSaver* saver);
};
