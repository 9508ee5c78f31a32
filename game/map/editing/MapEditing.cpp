/*
 * Resets a map's data, builds an empty map of a given size and answers small lookups on one.
 * Building starts with the reset, so nothing of the former terrain, objects or scripts survives
 * into the new map; the patch grid, tile grid and height grid are then sized from the same two
 * clamped patch counts and so always agree. The lookups change nothing: they work out the season,
 * find a river or road by ID, or turn a map point into a tile.
 */
#include "game/map/editing/MapEditing.h"

#include <algorithm>

#include "base/Strings.h"
#include "base/TileConstants.h"
#include "game/map/editing/Geometry.h"

namespace {

// A new map's tile word: tile value 0 in the low byte, micro-texture state 1.
constexpr uint16_t NEW_TILE_WORD = 256;
// The diplomacy every player of a new map starts with.
constexpr uint8_t NEW_PLAYER_DIPLOMACY = 2;
// What GetMapSeason makes of season 0 on another season's terrain set.
constexpr int SEASON_OF_OTHER_FOLDER = 3;

// A grid of more patches than a map can hold could not be read back, and
// sixteen times it would leave the range of int.
int PatchCount(int patches) { return std::clamp(patches, 0, MAX_MAP_PATCHES); }

// Stripe is named by the caller because it appears only in the return type; the const lookups pass
// a const type and a const list. The result points into the list itself, so adding or removing
// stripes can leave it dangling. When IDs repeat, the first match wins.
template <class Stripe, class Stripes>
Stripe* FindStripe(Stripes& stripes, int id) {
    auto found = std::find_if(stripes.begin(), stripes.end(), [id](const Stripe& s) { return s.ID == id; });
    return found != stripes.end() ? &*found : nullptr;
}

}  // namespace

void ClearMapInfo(SLoadMapInfo& map) {
    map.SeasonFolder.clear();
    map.MODName.clear();
    map.MODVersion.clear();
    STerrainInfo& terrain = map.Terrain;
    terrain.tileset.clear();
    terrain.crosset.clear();
    terrain.noise.clear();
    terrain.patches.Clear();
    terrain.tiles.Clear();
    terrain.Altitudes.Clear();
    terrain.Roads.clear();
    terrain.Rivers.clear();
    map.Objects.clear();
    // Scenario objects go too: left behind, they would link to objects the
    // cleared map no longer holds.
    map.ScenarioObjects.clear();
    map.Entrenchments.clear();
    map.Bridges.clear();
    map.ReinforcementGroup.Reinforcements.Clear();
    map.Scripts.clear();
    map.ScriptAreas.clear();
    map.StartCommands.clear();
    map.ReservePositions.clear();
    map.NamedPoints.clear();
    map.ForestCircleSounds.clear();
    map.ForestAmbientSounds.clear();
    map.UnitCreations.Clear();
    map.Diplomacies.clear();
    map.AIGeneral.Sides.clear();
    map.PlayerCameraAnchors.clear();
    map.CameraAnchor = CVec3{0.0f, 0.0f, 0.0f};
    map.Season = 0;
    map.GameType = 0;
    // Runs last, since the clearing above would wipe out whatever defaults it fills in.
    FillMapInfoDefaults(map);
}

bool CreateMapInfo(SLoadMapInfo& map, const int size[2], int season, const std::string& seasonFolder,
                   int players, int gameType) {
    // Must come before the assignments below, because it resets the season, its folder and the
    // game type.
    ClearMapInfo(map);
    map.Season = season;
    map.SeasonFolder = seasonFolder;
    map.GameType = gameType;
    STerrainInfo& terrain = map.Terrain;
    // The names are joined without a separator, so the folder has to bring its own at the end.
    terrain.tileset = map.SeasonFolder + "tileset";
    terrain.crosset = map.SeasonFolder + "crosset";
    terrain.noise = map.SeasonFolder + "noise";

    const int patchesX = PatchCount(size[0]);
    const int patchesY = PatchCount(size[1]);
    terrain.patches.SetSizes(patchesX, patchesY);
    for (int i = 0; i < patchesX; ++i) {
        for (int j = 0; j < patchesY; ++j) {
            STerrainPatchInfo& patch = terrain.patches(i, j);
            patch.start_x = static_cast<int16_t>(PATCH_TILES * i);
            patch.start_y = static_cast<int16_t>(PATCH_TILES * j);
            patch.BaseCrosses.clear();
            patch.LayerCrosses.clear();
            patch.NoiseCrosses.clear();
        }
    }
    terrain.tiles.SetSizes(PATCH_TILES * patchesX, PATCH_TILES * patchesY, NEW_TILE_WORD);
    // Heights belong to tile corners, hence one more than the tiles each way: 2 by 3 patches of 16
    // tiles give 32 by 48 tiles and 33 by 49 heights.
    terrain.Altitudes.SetSizes(PATCH_TILES * patchesX + 1, PATCH_TILES * patchesY + 1, SAltitude{0.0f, 0});

    // A count of zero or less leaves the diplomacies as the reset left them, and keeps a negative
    // number from turning into a huge size.
    if (players > 0)
        map.Diplomacies.assign(static_cast<size_t>(players), NEW_PLAYER_DIPLOMACY);
    return true;
}

int GetMapSeason(int season, const std::string& seasonFolder) {
    if (season != 0)
        return season;
    std::string folder = seasonFolder;
    ToLower(folder);
    // Only the map's folder is lowered, so the match relies on the first season's folder being
    // spelled in lower case.
    return folder == SEASON_FOLDERS[0] ? 0 : SEASON_OF_OTHER_FOLDER;
}

SVectorStripeObject* FindMapRiver(SLoadMapInfo& map, int id) {
    return FindStripe<SVectorStripeObject>(map.Terrain.Rivers, id);
}

SVectorStripeObject* FindMapRoad(SLoadMapInfo& map, int id) {
    return FindStripe<SVectorStripeObject>(map.Terrain.Roads, id);
}

const SVectorStripeObject* FindMapRiver(const SLoadMapInfo& map, int id) {
    return FindStripe<const SVectorStripeObject>(map.Terrain.Rivers, id);
}

const SVectorStripeObject* FindMapRoad(const SLoadMapInfo& map, int id) {
    return FindStripe<const SVectorStripeObject>(map.Terrain.Roads, id);
}

bool GetMapTile(const SLoadMapInfo& map, const float point[2], int tile[2]) {
    const int size[2] = {map.Terrain.tiles.GetSizeX(), map.Terrain.tiles.GetSizeY()};
    // With 32 rows, a point in the nearest row gives 31, and one just below zero gives 32, which
    // is outside.
    return PointToTile(point, &tile[0], &tile[1], size, fMapCellSize, true);
}
