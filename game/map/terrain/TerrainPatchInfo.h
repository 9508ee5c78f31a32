#pragma once
// One patch of the terrain, 16 by 16 tiles, and the crosses on its tiles: the
// transition decals where a tile meets a neighbouring terrain, in a base
// list, one list per layer and a noise list. The tile operations fill them;
// the map only stores them. Every serialiser returns 0 and changes the record
// only when reading.

#include <cstdint>
#include <vector>

#include "game/map/serial/SaverForms.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// One cross on a tile of a patch.
struct SCrossInfo {
    uint8_t x = 0;      // column of the tile inside its patch, 0..15
    uint8_t y = 0;      // row of the tile inside its patch, 0..15
    uint8_t tile = 0;   // tile value of the neighbouring terrain the cross shows
    uint8_t cross = 0;  // the cross variant
    uint8_t flags = 0;  // the kind of entry, as the tile operations set it

    // In binary, crosses are 5-byte elements of raw vectors.
    int SerializeTree(IDataTree* tree);

    bool operator==(const SCrossInfo&) const = default;
};

// A cross in a binary block: x, y, tile, cross, flags, one byte each.
template <>
struct SRawElement<SCrossInfo> {
    static constexpr int WIDTH = 5;
    static void Store(const SCrossInfo& cross, uint8_t* at);
    static void Load(SCrossInfo& cross, const uint8_t* at);
};

struct STerrainPatchInfo {
    int16_t start_x = 0;  // tile column of the patch's first tile
    int16_t start_y = 0;  // tile row of the patch's first tile
    std::vector<SCrossInfo> BaseCrosses;
    std::vector<std::vector<SCrossInfo>> LayerCrosses;  // one list per layer
    std::vector<SCrossInfo> NoiseCrosses;

    int SerializeTree(IDataTree* tree);
    // Chunks 1 to 5; the layers are a list of raw vectors in chunk 4.
    int Serialize(IStructureSaver* saver);

    bool operator==(const STerrainPatchInfo&) const = default;
};
