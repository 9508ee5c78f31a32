/*
 * Fills the areas of the layout, each with a field set picked by weight: tiles first, then
 * objects, then heights. The layout's outlines that lie in an area become holes, and the fillers
 * get the roughened region together with those holes. One occupancy grid is handed from area to
 * area, while field sets and gradients are cached in the build, so areas that draw the same name
 * share them.
 */
#include "base/TileConstants.h"
#include "game/mapgen/creation/FieldSetLoading.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/fill/AreaFill.h"
#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/geometry/PolygonClipping.h"
#include "game/mapgen/geometry/RoughenPolygon.h"
#include "game/mapgen/placing/Footprints.h"
#include "game/mapgen/placing/WeightedChoice.h"

namespace {

// How the outlines of areas and holes are roughened before filling.
constexpr int AREA_ROUGHEN_PASSES = 100;
constexpr float AREA_ROUGHEN_MARGIN = 0.3f;
constexpr SDisplacementRange AREA_ROUGHEN_DISPLACEMENT = {0.2f, 0.4f};
constexpr float AREA_ROUGHEN_MIN_LENGTH = 4.0f * fMapCellSize;
constexpr float AREA_ROUGHEN_MAX_LENGTH = 12.0f * fMapCellSize;
constexpr uint8_t TAKEN_CELL = 1;

// The outline roughened, so that areas do not meet along straight lines,
// and kept inside the map; empty when nothing of it is left to fill.
CPolygon Roughened(const CPolygon& outline, const CPolygon& mapPolygon) {
    CPolygon roughened;
    RoughenPolygon(outline, AREA_ROUGHEN_PASSES, AREA_ROUGHEN_MARGIN, AREA_ROUGHEN_DISPLACEMENT, roughened,
                   AREA_ROUGHEN_MIN_LENGTH, AREA_ROUGHEN_MAX_LENGTH, true);
    CPolygon inside;
    ClipPolygonToConvex(roughened, mapPolygon, inside);
    return inside;
}

// The objects already on the map take their cells first.
COccupancyGrid MakeOccupancyGrid(const SRandomMapBuild& build) {
    COccupancyGrid grid;
    // The grid has two cells per tile along each axis, all 0 at first: a map of 100 by 80 tiles
    // gets 200 by 160 cells.
    grid.SetSizes(2 * build.TilesX(), 2 * build.TilesY(), 0);
    const SIntRect whole = {0, 0, grid.GetSizeX(), grid.GetSizeY()};
    StampFootprints(whole, build.oMap.Objects, {TAKEN_CELL, &grid}, true);
    return grid;
}

// The profile is read only when the name is first asked for. A field set whose height is not above
// zero never loads one, and a failed load is not tried again; FillArea skips the heights when the
// gradient has none.
const SVAGradient& GetFieldGradient(SRandomMapBuild& build, const std::string& name,
                                    const SRMFieldSet& fieldSet) {
    bool added = false;
    SVAGradient& gradient = build.oGradients.Get(name, added);
    if (added && fieldSet.Height > 0.0f)
        LoadProfileGradient(fieldSet.ProfileFileName, {0.0f, fieldSet.Height}, gradient);
    return gradient;
}

void FillArea(SRandomMapBuild& build, const CPolygon& area, COccupancyGrid& grid) {
    const SAreaOutlines outlines = GetAreaOutlines(build, area);
    const CPolygon& region = outlines.region;
    const std::vector<CPolygon>& holes = outlines.holes;
    if (region.empty())
        return;
    // Without a name the area keeps what the earlier stages laid there.
    const std::string* name = ChooseWeightedElement(build.oTemplate.Fields, true);
    if (name == nullptr)
        return;
    const SRMFieldSet& fieldSet =
        GetFieldSet(build.oFieldSets, *name, build.oTileset, build.oMap.GetSeason());
    const CTArray2D<uint16_t>& tiles = build.oMap.Terrain.tiles;
    // Built on the roughened region, not on the area, and shared by the tile and the height fill.
    CDistanceCache distances(region, fMapCellSize, tiles.GetSizeX(), tiles.GetSizeY());
    FillTiles(build.oMap, build.oTileset, region, holes, fieldSet.TilesShells, &distances);
    FillObjects(build.oMap, region, holes, fieldSet.ObjectsShells, &grid);
    const SVAGradient& gradient = GetFieldGradient(build, *name, fieldSet);
    if (!gradient.Heights.empty())
        FillHeights(build.oMap, region, holes, gradient, fieldSet.PatternSize, fieldSet.PositiveRatio,
                    &distances);
}

}  // namespace

// An outline's first point alone decides whether it is a hole, tested against the area before
// roughening; a point that is not strictly inside does not count. A hole of which clipping leaves
// nothing is dropped.
SAreaOutlines GetAreaOutlines(const SRandomMapBuild& build, const CPolygon& area) {
    SAreaOutlines outlines;
    for (const CPolygon& outline : build.oLayout.GetEnclosingOutlines())
        if (!outline.empty() && ClassifyPointInPolygonList(area, outline.front()) == POINT_INSIDE) {
            CPolygon hole = Roughened(outline, build.vMapPolygon);
            if (!hole.empty())
                outlines.holes.push_back(std::move(hole));
        }
    outlines.region = Roughened(area, build.vMapPolygon);
    return outlines;
}

bool FillAreas(SRandomMapBuild& build) {
    const std::vector<CPolygon>& areas = build.oLayout.GetAreas();
    if (areas.empty())
        return true;
    // Made once, after the earlier stages have put their objects on the map.
    COccupancyGrid grid = MakeOccupancyGrid(build);
    for (const CPolygon& area : areas)
        FillArea(build, area, grid);
    return true;
}
