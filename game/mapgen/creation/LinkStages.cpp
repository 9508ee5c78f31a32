/*
 * Carries the map from placed patches to connected terrain. Units go in first, then the graph's
 * roads and rivers are laid between the patches, and the layout is searched for the polygons left
 * between them. Once those are filled, the terrain is updated over all patches and the links are
 * renumbered.
 */
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/links/GraphLinks.h"
#include "game/mapgen/placing/ChapterUnits.h"

bool PlaceUnits(SRandomMapBuild& build) {
    // A context or level the data lacks places no units: the map keeps the
    // pieces' own.
    PlaceChapterUnits(build.oMap, build.sContext, build.nLevel);
    return true;
}

bool AddLinks(SRandomMapBuild& build) {
    const CTArray2D<SAltitude>& altitudes = build.oMap.Terrain.Altitudes;
    // Bounds are counted in the altitude grid's own cells, not in the tiles FindAreas uses.
    const SIntRect altitudeRect = {0, 0, altitudes.GetSizeX(), altitudes.GetSizeY()};
    if (!AddGraphLinks(build.oMap, build.oGraph, build.vPatches, build.oLayout, build.oRoadLevel,
                       altitudeRect, build.oDescriptions))
        return ReportMapFailure("the graph's roads and rivers cannot be joined");
    return true;
}

bool FindAreas(SRandomMapBuild& build) {
    if (!build.oLayout.FindPolygons({0, 0, build.TilesX(), build.TilesY()}))
        return ReportMapFailure("the areas between the patches cannot be found");
    return true;
}

bool UpdateMapTerrain(SRandomMapBuild& build) {
    CMapInfo& map = build.oMap;
    map.UpdateTerrain({0, 0, map.Terrain.patches.GetSizeX(), map.Terrain.patches.GetSizeY()});
    map.RenumberLinks();
    return true;
}
