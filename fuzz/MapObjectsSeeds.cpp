// Writes the starting corpus of the map-objects fuzz target into the folder
// given as the only argument: a small objects chunk of each kind, packed and
// as XML.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/MapObjectsForms.h"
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
    return 0;
}
