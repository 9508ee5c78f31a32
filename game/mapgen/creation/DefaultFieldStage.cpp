/*
 * Prepares the build for the stages that fill the map: loads the tileset and crosset, copies the
 * template's settings into the map, makes the map polygons and the road gradient, and lays the
 * default field over the whole map. It needs the map's season and set names to be in place
 * already. All but the last step happens whether or not the template has a default field.
 */
#include "base/TileConstants.h"
#include "game/map/info/TerrainSetLoading.h"
#include "game/mapgen/creation/FieldSetLoading.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/fill/AreaFill.h"
#include "game/mapgen/geometry/PolygonClipping.h"
#include "game/mapgen/records/RMLevelVSOParameter.h"
#include "game/mapgen/records/RecordLoader.h"
#include "game/mapgen/records/TerrainSetElements.h"

namespace {

constexpr const char* ROAD_LEVEL_NAME = "RoadLevel";

// What the finished map keeps of its template.
void InheritTemplate(const SRMTemplate& source, const std::string& mapName, CMapInfo& map) {
    // The script lies beside the map; the storage opens it only by its name
    // below the root.
    map.Scripts = mapName;
    map.Diplomacies = source.Diplomacies;
    // One anchor for each diplomacy entry but the last: three entries give two anchors. The test
    // for an empty list keeps the unsigned size() - 1 from wrapping to a huge count.
    map.PlayerCameraAnchors.assign(source.Diplomacies.empty() ? 0 : source.Diplomacies.size() - 1, CVec3{});
    map.UnitCreations = source.UnitCreations;
    map.UnitCreations.FillDefaults();
    map.ForestCircleSounds = source.ForestCircleSounds;
    map.ForestAmbientSounds = source.ForestAmbientSounds;
    map.ChapterName = source.ChapterName;
    map.MissionIndex = source.MissionIndex;
    map.MODName = source.MODName;
    map.MODVersion = source.MODVersion;
}

void MakeMapPolygons(SRandomMapBuild& build) {
    const float width = static_cast<float>(build.TilesX()) * fMapCellSize;
    const float height = static_cast<float>(build.TilesY()) * fMapCellSize;
    build.vMapPolygon = {{0.0f, 0.0f}, {0.0f, height}, {width, height}, {width, 0.0f}};
    // The inner polygon is the map's outline offset by minus half a cell.
    ClipPolygonToOffsetConvex(build.vMapPolygon, build.vMapPolygon, -fMapCellSize / 2.0f,
                              build.vInnerPolygon);
}

void LoadRoadLevel(SRandomMapBuild& build) {
    SRMLevelVSOParameter level;
    LoadRMRecord(build.oMap.SeasonFolder + ROAD_LEVEL_NAME, "", false, 0, LEVEL_VSO_PARAMETER_ELEMENT, level);
    LoadProfileGradient(level.ProfileFileName, {0.0f, 1.0f}, build.oRoadLevel);
}

}  // namespace

bool FillDefaultField(SRandomMapBuild& build) {
    CMapInfo& map = build.oMap;
    // The tileset has to be loaded before GetFieldSet below, which checks the field set's tile
    // indices against it.
    LoadTilesetDesc(map.Terrain.tileset.c_str(), TILESET_ELEMENT, build.oTileset);
    LoadCrossetDesc(map.Terrain.crosset.c_str(), CROSSET_ELEMENT, build.oCrosset);
    const int season = map.GetSeason();
    InheritTemplate(build.oTemplate, build.sMapName, map);
    MakeMapPolygons(build);
    LoadRoadLevel(build);
    const CTWeightVector<std::string>& fields = build.oTemplate.Fields;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const int index = build.oTemplate.DefaultFieldIndex;
    // Without a default field set the map keeps the tiles it was made with.
    if (index < 0 || static_cast<size_t>(index) >= fields.Elements.size())
        return true;
    const SRMFieldSet& fieldSet = GetFieldSet(
        build.oDefaultFieldSets, fields.Elements[static_cast<size_t>(index)], build.oTileset, season);
    // No holes and no distance cache: the field covers the full map rectangle.
    FillTiles(map, build.oTileset, build.vMapPolygon, {}, fieldSet.TilesShells, nullptr);
    return true;
}
