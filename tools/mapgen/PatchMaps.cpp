/*
 * Builds each patch map in memory, with one road and one river laid straight across it and a
 * crate, and saves it packed. The two maps differ in a single flag, westEast, which swaps the
 * coordinates of the stripes' points; the crate stays where it is. The stripes take their
 * descriptions from GeneratorRecords, so they match the description files written there.
 */
#include "tools/mapgen/PatchMaps.h"

#include "base/TileConstants.h"
#include "game/map/files/MapFiles.h"
#include "game/map/info/MapInfo.h"
#include "game/map/info/QuickLoadMapInfo.h"
#include "game/map/terrain/TerrainInfo.h"
#include "tools/mapgen/GeneratorRecords.h"
#include "tools/mapgen/RandomMapData.h"
#include "tools/mapgen/RecordFiles.h"

namespace {

// Must divide PATCH_TILES, or the last point would fall short of the far border and miss its key
// mark.
constexpr int POINT_STEP_TILES = 4;
constexpr float ROAD_ACROSS_TILES = 6.0f;
constexpr float RIVER_ACROSS_TILES = 10.0f;
constexpr float STRIPE_WIDTH = 2.0f * fMapCellSize;
// Map units per tile for objects.
constexpr float OBJECT_TILE = 64.0f;

// A stripe across the patch at `across` tiles from its north (west) border,
// from the west (north) border to the east (south) one.
SVectorStripeObject Stripe(const SVectorStripeObjectDesc& desc, const char* descName, float across,
                           bool westEast) {
    SVectorStripeObject stripe;
    static_cast<SVectorStripeObjectDesc&>(stripe) = desc;
    stripe.DescName = descName;
    stripe.ID = 0;
    // Both borders count, hence the inclusive bound: 16 tiles in steps of 4 give points at 0, 4,
    // 8, 12 and 16, the first and last being the key points.
    for (int tile = 0; tile <= PATCH_TILES; tile += POINT_STEP_TILES) {
        const float along = static_cast<float>(tile) * fMapCellSize;
        const float side = across * fMapCellSize;
        SVSOPoint point;
        point.Pos = westEast ? CVec3{along, side, 0.0f} : CVec3{side, along, 0.0f};
        point.Norm = {0.0f, 0.0f, 1.0f};
        point.Width = STRIPE_WIDTH;
        point.KeyPoint = tile == 0 || tile == PATCH_TILES;
        stripe.Points.push_back(point);
    }
    stripe.ControlPoints = {stripe.Points.front().Pos, stripe.Points.back().Pos};
    return stripe;
}

CMapInfo PatchMap(bool westEast) {
    CMapInfo map;
    const int size[2] = {1, 1};
    map.Create(size, 0, SEASON_FOLDERS[0], 0, 0);
    map.Terrain.Roads = {Stripe(RoadDescription(), RANDOM_MAP_ROAD, ROAD_ACROSS_TILES, westEast)};
    map.Terrain.Rivers = {Stripe(RiverDescription(), RANDOM_MAP_RIVER, RIVER_ACROSS_TILES, westEast)};
    SMapObjectInfo crate;
    crate.Name = "Crate";
    crate.Position = {3.0f * OBJECT_TILE, 3.0f * OBJECT_TILE, 0.0f};
    crate.ScriptID = RANDOM_MAP_OBJECTIVE_SCRIPT_ID;
    crate.Link.LinkID = 1;
    map.Objects = {crate};
    return map;
}

bool WritePatchMap(const std::string& folder, const char* name, bool westEast) {
    CMapInfo map = PatchMap(westEast);
    SQuickLoadMapInfo quick;
    quick.FillFromMapInfo(map);
    const std::string path = DataPath(folder, name);
    // ReportUnwritable returns false, so a failed save prints its message and fails here. The path
    // has no extension of its own; the message adds the packed one.
    return SaveMapFile(path, true, map, quick) || ReportUnwritable(path + PACKED_MAP_EXTENSION);
}

}  // namespace

bool WritePatchMaps(const std::string& folder) {
    return WritePatchMap(folder, RANDOM_MAP_PATCH_WEST_EAST, true) &&
           WritePatchMap(folder, RANDOM_MAP_PATCH_NORTH_SOUTH, false);
}
