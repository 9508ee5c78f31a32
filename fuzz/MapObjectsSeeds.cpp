// Writes the starting corpus of the map-objects fuzz target into the folder
// given as the only argument: a small objects chunk of each kind and a small
// terrain with roads, rivers and the AI general's sides, packed and as XML.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/MapObjectsForms.h"
#include "fuzz/MapTerrainForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    SMapObjectsChunk chunk;
    SMapObjectInfo tank;
    tank.Name = "T-34";
    tank.Position = {64, 128, 0};
    tank.Player = 0;
    tank.Link = {3, true, 4};
    chunk.Objects = {tank, SMapObjectInfo{}};
    chunk.ScenarioObjects = {tank};
    chunk.Entrenchments = {SEntrenchmentInfo{{{1, 2}, {3}}}};
    chunk.Bridges = {{5, 6, 7}};
    SScriptArea area;
    area.Name = "Village";
    area.Radius = 100;
    chunk.ScriptAreas = {area};
    for (int key : {5, 1, 3, 200, 7})
        chunk.ReinforcementGroup.Reinforcements[key].Groups = {key, key + 1};

    WriteSeed(folder, "objects.bin", Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, chunk); }));
    WriteSeed(folder, "objects.xml", WriteTree([&](IDataTree* tree) { chunk.SerializeTree(tree); }));

    // A map of 1 by 2 patches: grids of 1 by 2 patches, 16 by 32 tiles and
    // 17 by 33 vertices.
    SMapTerrainChunk map;
    STerrainInfo& terrain = map.Terrain;
    terrain.tileset = "tilesets\\summer";
    terrain.patches.SetSizes(1, 2);
    terrain.patches(0, 1).start_y = PATCH_TILES;
    terrain.patches(0, 1).BaseCrosses = {{1, 2, 3, 4, 5}};
    terrain.patches(0, 1).LayerCrosses = {{}, {{6, 7, 8, 9, 10}}};
    terrain.tiles.SetSizes(PATCH_TILES, 2 * PATCH_TILES, 0x100);
    terrain.Altitudes.SetSizes(PATCH_TILES + 1, 2 * PATCH_TILES + 1);
    terrain.Altitudes(3, 4).Height = 12.5f;
    SVectorStripeObject road;
    road.DescName = "roads\\asphalt";
    road.Layers.resize(2);
    road.Points.resize(3);
    road.ControlPoints = {{0, 0, 0}, {64, 64, 0}};
    road.ID = 0;
    terrain.Roads = {road};
    terrain.Rivers = {SVectorStripeObject{}};
    map.AIGeneral.Sides.resize(2);
    map.AIGeneral.Sides[0].MobileReinforcement = {1, 2};
    map.AIGeneral.Sides[0].Parcels.resize(1);
    map.AIGeneral.Sides[0].Parcels[0].ReinforcePoints.resize(2);
    WriteSeed(folder, "terrain.bin",
              Save([&](IStructureSaver* saver) { SerializeRecord(saver, MAP_TERRAIN_CHUNK, map); }));
    WriteSeed(folder, "terrain.xml", WriteTree([&](IDataTree* tree) { map.SerializeTree(tree); }));
    return 0;
}
