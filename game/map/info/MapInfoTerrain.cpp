/*
 * Redraws a rectangle of a map's terrain patches, using the tileset and crosset descriptions named
 * by the terrain and the sun light of the map's season.
 */
#include "base/KavioBinding.h"
#include "game/map/info/MapInfo.h"
#include "game/map/info/TerrainSetLoading.h"
#include "game/map/tiles/TerrainUpdate.h"
#include "kavio/IDataStorage.h"

bool CMapInfo::UpdateTerrain(const SIntRect& patches) {
    // Without a main storage neither description could load, so the update is refused before the
    // terrain is touched.
    if (FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE) == nullptr)
        return false;
    STilesetDesc tileset;
    SCrossetDesc crosset;
    LoadTilesetDesc(Terrain.tileset.c_str(), "tileset", tileset);
    LoadCrossetDesc(Terrain.crosset.c_str(), "crosset", crosset);
    return UpdateTerrainRect(Terrain, patches, tileset, crosset, GetSeasonSunLight(Season));
}
