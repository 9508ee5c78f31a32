/*
 * Paints terrain tiles over the cells of a region, its holes taken into account. Each visited
 * cell's distance picks a shell, the shell's weighted list picks a terrain type, and the type
 * picks a variant whose index goes into the cell's word. A cell keeps its old tile when its
 * distance is negative or when one of these choices finds nothing.
 */
#include "game/mapgen/fill/AreaFill.h"

#include <cstdint>

#include "base/TileConstants.h"
#include "game/map/tiles/TileVariant.h"
#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/fill/ShellBands.h"
#include "game/mapgen/placing/WeightedChoice.h"

namespace {

constexpr uint16_t MICRO_TEXTURE_BITS = 0xFF00;
constexpr uint16_t VARIANT_BITS = 0x00FF;

const STileIndexDesc* ChooseShellVariant(const SRMTileSetShell& shell, const STilesetDesc& tileset) {
    const int32_t* type = ChooseWeightedElement(shell.Tiles, true);
    if (type == nullptr || *type < 0 || static_cast<size_t>(*type) >= tileset.terrtypes.size())
        return nullptr;
    return ChooseTileVariant(tileset.terrtypes[static_cast<size_t>(*type)].tiles);
}

}  // namespace

bool FillTiles(CMapInfo& map, const STilesetDesc& tileset, const CPolygon& region,
               const std::vector<CPolygon>& holes, const std::vector<SRMTileSetShell>& shells,
               CDistanceCache* cache) {
    CTArray2D<uint16_t>& tiles = map.Terrain.tiles;
    CAreaDistance area({region, holes});
    const int rows = tiles.GetSizeY();
    return VisitRegionCells(region, fMapCellSize, tiles.GetSizeX(), rows, [&](int column, int row) {
        const float depth = GetCellDistance(area, column, row, fMapCellSize, cache);
        if (depth < 0)
            return;
        // Shell depths count in cells, hence the division by the cell size.
        const SRMTileSetShell* shell = FindShellAtDepth(shells, depth / fMapCellSize);
        if (shell == nullptr)
            return;
        const STileIndexDesc* variant = ChooseShellVariant(*shell, tileset);
        if (variant == nullptr)
            return;
        // Tile rows count from the far edge of the map.
        uint16_t& word = tiles(column, rows - 1 - row);
        // Only the low byte changes: a word of 0x1203 given index 0x45 becomes 0x1245.
        word = static_cast<uint16_t>((word & MICRO_TEXTURE_BITS) | (variant->index & VARIANT_BITS));
    });
}
