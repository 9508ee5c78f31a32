#pragma once
// What the fill tests share: a map of a given size in tiles, regions drawn
// in tile units, a look into a cache of depths, and the scripted random
// generator put in place.

#include <cstddef>
#include <optional>

#include "base/RefCount.h"
#include "base/TileConstants.h"
#include "game/mapgen/fill/AreaFill.h"
#include "kavio/ISingleton.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/ScriptedRandomGen.h"

// A map of tilesX by tilesY tiles, every tile word `word`, the altitude grid
// one vertex larger each way and flat.
inline CMapInfo MakeFillMap(int tilesX, int tilesY, uint16_t word = 0) {
    CMapInfo map;
    map.Terrain.tiles.SetSizes(tilesX, tilesY, word);
    map.Terrain.Altitudes.SetSizes(tilesX + 1, tilesY + 1);
    return map;
}

// The rectangle between two corners given in tiles, counter-clockwise.
inline CPolygon TileRect(float x1, float y1, float x2, float y2) {
    const float t = fMapCellSize;
    return {{x1 * t, y1 * t}, {x2 * t, y1 * t}, {x2 * t, y2 * t}, {x1 * t, y2 * t}};
}

// A rectangle between two corners in world units, counter-clockwise, whose
// sides are cut into `steps` collinear edges each.
inline CPolygon SteppedRect(float x1, float y1, float x2, float y2, int steps) {
    CPolygon rect;
    const CVec2 corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (int side = 0; side < 4; ++side) {
        const CVec2& a = corners[side];
        const CVec2& b = corners[(side + 1) % 4];
        for (int i = 0; i < steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            rect.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return rect;
}

// The tile word of column c, row r counted from the near edge.
inline uint16_t TileAt(const CMapInfo& map, int column, int row) {
    return map.Terrain.tiles(column, map.Terrain.tiles.GetSizeY() - 1 - row);
}

// The depth the cache keeps for the cell; none when it keeps none, and then
// the cell is measured as 0 by the look, so look at each cell once.
inline std::optional<float> KeptDepth(CDistanceCache& cache, int column, int row) {
    bool measured = false;
    const float depth = cache.Get(column, row, [&] {
        measured = true;
        return 0.0f;
    });
    return measured ? std::nullopt : std::optional<float>(depth);
}

// How many cells of a grid of sizeX by sizeY cells the cache keeps a depth
// for; each is looked at once.
inline size_t CountKeptDepths(CDistanceCache& cache, int sizeX, int sizeY) {
    size_t kept = 0;
    for (int row = 0; row < sizeY; ++row)
        for (int column = 0; column < sizeX; ++column)
            kept += KeptDepth(cache, column, row) ? 1 : 0;
    return kept;
}

class CScriptedRandomSlot {
public:
    CRefPtr<CScriptedRandomGen> pRandom = new CScriptedRandomGen;

private:
    CRegistrySlot oSlot{SINGLETON_RANDOM_GEN, pRandom};
};
