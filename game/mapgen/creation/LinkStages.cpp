#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/links/GraphLinks.h"
#include "game/mapgen/placing/ChapterUnits.h"

bool PlaceUnits(SRandomMapBuild& build) {
    return PlaceChapterUnits(build.oMap, build.sContext, build.nLevel);
}

bool AddLinks(SRandomMapBuild& build) {
    const CTArray2D<SAltitude>& altitudes = build.oMap.Terrain.Altitudes;
    const SIntRect altitudeRect = {0, 0, altitudes.GetSizeX(), altitudes.GetSizeY()};
    return AddGraphLinks(build.oMap, build.oGraph, build.vPatches, build.oLayout, build.oRoadLevel,
                         altitudeRect, build.oDescriptions);
}

bool FindAreas(SRandomMapBuild& build) {
    return build.oLayout.FindPolygons({0, 0, build.TilesX(), build.TilesY()});
}

bool UpdateMapTerrain(SRandomMapBuild& build) {
    CMapInfo& map = build.oMap;
    map.UpdateTerrain({0, 0, map.Terrain.patches.GetSizeX(), map.Terrain.patches.GetSizeY()});
    map.RenumberLinks();
    return true;
}
