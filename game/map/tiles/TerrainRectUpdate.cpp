// The whole terrain update, kept apart from the tile step, which needs
// neither the height grid nor the stripes.

#include "game/map/tiles/TerrainUpdate.h"

#include "game/map/stripes/StripeHeights.h"

namespace {

// Stops at the first stripe whose heights cannot be set; the stripes before it keep their new IDs
// and heights.
bool UpdateStripes(std::vector<SVectorStripeObject>& stripes, const CTArray2D<SAltitude>& altitudes) {
    for (size_t i = 0; i < stripes.size(); ++i) {
        // The ID is the position in this list, so a river and a road can both have ID 0.
        stripes[i].ID = static_cast<int>(i);
        if (!SetStripeHeights(altitudes, stripes[i]))
            return false;
    }
    return true;
}

}  // namespace

bool UpdateRiverStripes(STerrainInfo& terrain) { return UpdateStripes(terrain.Rivers, terrain.Altitudes); }

bool UpdateRoadStripes(STerrainInfo& terrain) { return UpdateStripes(terrain.Roads, terrain.Altitudes); }

bool UpdateTerrainRect(STerrainInfo& terrain, const SIntRect& patches, const STilesetDesc& tileset,
                       const SCrossetDesc& crosset, const SSeasonLight& light) {
    if (!UpdateTerrainTiles(terrain, patches, tileset, crosset))
        return false;
    // Stripes are redone for the whole map, whatever patches were given.
    if (!UpdateRiverStripes(terrain))
        return false;
    if (!UpdateRoadStripes(terrain))
        return false;
    // The extra 1 takes in the closing row and column of vertices: patches 1 up to 3 give vertices
    // 16 up to 49, so 48 is included.
    const SIntRect vertices = {PATCH_TILES * patches.x1, PATCH_TILES * patches.y1,
                               PATCH_TILES * patches.x2 + 1, PATCH_TILES * patches.y2 + 1};
    return UpdateTerrainShades(terrain.Altitudes, vertices, light);
}
