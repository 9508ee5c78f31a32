#pragma once
// The tile and cross solver of one terrain update. Every tile value belongs
// to a terrain type of the tileset; where a type of higher priority touches a
// cell of lower priority, cross tiles of the higher type are laid over that
// cell so that the higher terrain runs into it.
//
// Data flows in three steps: SmoothTiles removes one-cell strips of a lower
// type between two higher cells (and marks every cell's micro-texture
// state), PlacePatchCrosses collects the crosses of one patch's cells into
// SPatchCrossLists, and StorePatchCrosses hands them to the patch. Cross
// variants are drawn from the C runtime's rand(), so a run after the same
// srand() lays the same variants.
//
// The tileset and crosset are read only and must outlive the solver. A tile
// value of no terrain type takes no part: it is neither smoothed nor crossed
// and gives no cross. A cross whose set or tile the crosset lacks is not laid.

#include <array>
#include <cstdint>
#include <vector>

#include "base/Array2D.h"
#include "base/IntRect.h"
#include "game/map/terrain/TerrainPatchInfo.h"
#include "game/map/terrainsets/CrossetDesc.h"
#include "game/map/terrainsets/TilesetDesc.h"

using CTileGrid = CTArray2D<uint16_t>;

// The crosses of one patch as they are collected, cell after cell.
struct SPatchCrossLists {
    std::vector<SCrossInfo> baseCrosses;
    std::vector<std::vector<SCrossInfo>> layerCrosses;  // layer k: the k-th cross of each layered cell
    std::vector<SCrossInfo> noiseCrosses;
};

class CTerrainTileSolver {
public:
    // Values of the high byte of a tile word.
    static constexpr uint16_t NO_MICRO_TEXTURE = 0;
    static constexpr uint16_t MICRO_TEXTURE = 1;
    static constexpr uint16_t NOISE_CROSSED = 2;
    // Flags of a cross.
    static constexpr uint8_t CROSS_PLAIN = 1;
    static constexpr uint8_t CROSS_NOISE = 2;
    static constexpr uint8_t CROSS_MICRO_TEXTURED = 3;
    static constexpr int CROSS_KIND_COUNT = 12;
    static constexpr int MAX_SMOOTHING_PASSES = 20;

    CTerrainTileSolver(const STilesetDesc& tileset, const SCrossetDesc& crosset);

    // Passes of one-cell strip removal over `tiles`, inside its border rows
    // and columns, until a pass changes nothing or 20 passes were made; then
    // the micro-texture states of the whole rectangle.
    void SmoothTiles(CTileGrid& tiles, const SIntRect& tilesRect);
    // The high byte of every word in the rectangle: 1 when its type has a
    // micro texture, else 0.
    void SetMicroTextureStates(CTileGrid& tiles, const SIntRect& tilesRect);
    // The crosses of every cell of the patch, rows from the top, each row
    // from the left. `map` is the whole map in tiles; neighbours clamp to it.
    void PlacePatchCrosses(CTileGrid& tiles, const SIntRect& patch, const SIntRect& map,
                           SPatchCrossLists& lists);
    // The crosses of the cell (x, y), filed into `lists`; a cell that gets a
    // noise cross has its high byte set to 2.
    void PlaceCellCrosses(CTileGrid& tiles, int x, int y, const SIntRect& map, SPatchCrossLists& lists);
    // Bit i set when neighbour i of (x, y) has the type and that type is
    // higher than the cell's own.
    uint8_t GetNeighbourPattern(const CTileGrid& tiles, int x, int y, int type, const SIntRect& map);
    // The sign of priority(a) - priority(b); both must be types of the tileset.
    int ComparePriority(int typeA, int typeB) const;
    // The index of the first terrain type that lists the tile value; -1 when
    // none does. The tileset is searched once per value, found or not.
    int GetTileTerrainType(uint8_t tile);
    bool HasMicroTexture(uint8_t tile);
    static SIntRect GetPatchTileRect(int i, int j);
    // Replaces the patch's three cross lists with copies of `lists`.
    static void StorePatchCrosses(STerrainPatchInfo& patch, const SPatchCrossLists& lists);

private:
    // The search behind GetTileTerrainType, without its cache.
    int FindTileTerrainType(uint8_t tile) const;
    bool SmoothPass(CTileGrid& tiles, const SIntRect& tilesRect, int dx, int dy);
    bool TypeHasMicroTexture(int type) const;
    int Priority(int type) const;
    // The variant of cross kind `kind` of the type's cross set, drawn with
    // rand(); false when the crosset has no such cross tile.
    bool ChooseVariant(int type, int kind, uint8_t& variant) const;

    const STilesetDesc& oTileset;
    const SCrossetDesc& oCrosset;
    // Terrain type by tile value (-1 for no type), UNKNOWN_TYPE until looked
    // up.
    std::array<int, 256> vTileTypes;
    // The crosses of the cell being solved, in the order they were made.
    std::vector<SCrossInfo> vCellCrosses;
};
