/*
 * Brings the smoothed tiles and the crosses of a rectangle of patches up to date with one solver,
 * whose tile type lookups all patches share. Smoothing ends over the whole rectangle before the
 * first patch is crossed, since crosses depend on neighbouring cells, also those of the next
 * patch.
 */
#include "game/map/tiles/TerrainUpdate.h"

#include <algorithm>

#include "game/map/tiles/TerrainTileSolver.h"

namespace {

// Rectangles that do not meet give x2 <= x1 or y2 <= y1, and the patch loops below then run no
// times.
SIntRect Intersect(const SIntRect& a, const SIntRect& b) {
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

}  // namespace

bool UpdateTerrainTiles(STerrainInfo& terrain, const SIntRect& patches, const STilesetDesc& tileset,
                        const SCrossetDesc& crosset) {
    CTerrainTileSolver solver(tileset, crosset);
    const int patchesX = terrain.patches.GetSizeX();
    const int patchesY = terrain.patches.GetSizeY();
    const SIntRect map = {0, 0, std::min(PATCH_TILES * patchesX, terrain.tiles.GetSizeX()),
                          std::min(PATCH_TILES * patchesY, terrain.tiles.GetSizeY())};
    const SIntRect rect = Intersect(patches, {0, 0, patchesX, patchesY});
    const SIntRect tilesRect = Intersect(
        {PATCH_TILES * rect.x1, PATCH_TILES * rect.y1, PATCH_TILES * rect.x2, PATCH_TILES * rect.y2}, map);

    solver.SmoothTiles(terrain.tiles, tilesRect);
    for (int i = rect.x1; i < rect.x2; ++i) {
        for (int j = rect.y1; j < rect.y2; ++j) {
            SPatchCrossLists lists;
            solver.PlacePatchCrosses(terrain.tiles,
                                     Intersect(CTerrainTileSolver::GetPatchTileRect(i, j), map), map, lists);
            CTerrainTileSolver::StorePatchCrosses(terrain.patches(i, j), lists);
        }
    }
    return true;
}
