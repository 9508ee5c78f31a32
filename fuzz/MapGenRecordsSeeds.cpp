// Writes the starting corpus of the generator-records fuzz target into the
// folder given as the only argument: a gradient, a pattern, a layer, an
// output picture, the minimap parameters, a field set, road level
// parameters, a context, a setting, a template, a container and a graph,
// each packed and as XML.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/mapgen/RecordForms.h"
#include "game/mapgen/heights/VAPattern.h"
#include "game/mapgen/records/RMContainer.h"
#include "game/mapgen/records/RMContext.h"
#include "game/mapgen/records/RMFieldSet.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "game/mapgen/records/RMLevelVSOParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "game/mapgen/records/RMSetting.h"
#include "game/mapgen/records/RMTemplate.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Writes one record as two seeds, NAME.bin and NAME.xml, from the same object. The binary form is
// wrapped in chunk 1, the chunk the fuzz target opens when it reads a record; under another number
// the seed would not reach the record's fields. The record is passed by non-const reference
// because SerializeTree serves both reading and writing.
template <class Record>
void WriteSeeds(const std::string& folder, const std::string& name, Record& record) {
    WriteSeed(folder, name + ".bin",
              Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, record); }));
    WriteSeed(folder, name + ".xml", WriteTree([&](IDataTree* tree) { record.SerializeTree(tree); }));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    // With no folder the program ends with 2 before any seed is written.
    if (folder.empty())
        return 2;
    SVAGradient gradient;
    gradient.Heights = {0, 0.5f, 2, 1};
    gradient.Range = {0, 1};
    // The samples' lowest and highest values, 0 and 2, are the ends of this range.
    gradient.HRange = {0, 2};
    WriteSeeds(folder, "gradient", gradient);

    SVAPattern pattern;
    pattern.Pos = {4, 5};
    pattern.Ratio = 1;
    // Takes the gradient filled above as its source, so the gradient must be complete by now.
    pattern.CreateFromGradient(gradient, 4, 1);
    WriteSeeds(folder, "pattern", pattern);

    SMiniMapLayer layer;
    layer.Color = 0xFF203040;
    layer.ShadowPoint = {1, 1};
    layer.NoiseImage = "noise";
    layer.ScaleNoise = true;
    WriteSeeds(folder, "layer", layer);

    SRMImageCreateParameter image;
    image.FileName = "maps\\minimap.dds";
    image.Size = {256, 256};
    image.DDSFormat = true;
    WriteSeeds(folder, "image", image);

    SRMMiniMapCreateParameter parameters;
    // The list copies the layer, so its fields must be set first. A default layer sits between the
    // two filled ones, which puts both kinds in one seed.
    parameters.Layers = {layer, SMiniMapLayer{}, layer};
    parameters.WoodRadius = 2;
    parameters.MinAlpha = 16;
    WriteSeeds(folder, "minimap", parameters);

    SRMFieldSet fields;
    SRMTileSetShell tiles;
    tiles.Tiles = {{1, 3}, {2, 5}};
    tiles.Width = 2;
    SRMObjectSetShell objects;
    objects.Objects = {{"pine"}, {4}};
    objects.BetweenDistance = 64;
    fields.TilesShells = {tiles, SRMTileSetShell{}};
    fields.ObjectsShells = {objects};
    fields.ProfileFileName = "profiles\\hills";
    WriteSeeds(folder, "fieldset", fields);

    SRMLevelVSOParameter level;
    level.ProfileFileName = "roads\\level";
    level.MiddlePointsCount = 3;
    WriteSeeds(folder, "roadlevel", level);

    SRMContext context;
    context.Levels.resize(2);
    // Both resizes must come before the indexing below, which does not grow a list. Level 0 keeps
    // its defaults, while level 1 gets a large key and a negative one.
    context.Levels[1].PlaceHolders.resize(2);
    context.Levels[1].PlaceHolders[0][0x40001] = {{"zis_3", "pak_40"}, {2, 5}};
    context.Levels[1].PlaceHolders[1][-1] = {{"flak_38"}, {1}};
    context.Levels[1].RandomMissionBonus = {{"hero", 3}};
    WriteSeeds(folder, "context", context);

    SRMSetting setting;
    // Elements come first, then Weights, two of each.
    setting.Fields = {{"fields\\forest", "fields\\meadow"}, {2, 5}};
    WriteSeeds(folder, "setting", setting);

    SRMTemplate tmpl;
    // The fuzz target counts 11 elements in this template: 2 + 2 in Fields, 1 + 1 in Graphs, 1 + 1
    // in VSO, two script IDs and one area.
    tmpl.Fields = {{"fields\\forest", "fields\\meadow"}, {2, 2}};
    tmpl.Graphs = {{"graphs\\ring"}, {1}};
    tmpl.VSO = {{SRMVSODesc()}, {1}};
    tmpl.Size = {4, 4};
    tmpl.Place = "Forest";
    tmpl.UsedScriptIDs = {1, 5};
    tmpl.UsedScriptAreas = {"bridge"};
    tmpl.DefaultFieldIndex = 0;
    WriteSeeds(folder, "template", tmpl);

    SRMContainer container;
    container.Patches = {{{1, 1}, "patches\\farm", "Forest"}, {{2, 1}, "patches\\mill", ""}};
    // Four lists, the third empty; their values, 0 and 1, stay below the number of Patches.
    container.DirectionPatches = {{{0, 1}, {1}, {}, {0}}};
    container.UsedScriptAreas = {"mill"};
    WriteSeeds(folder, "container", container);

    SRMGraph graph;
    graph.Nodes.resize(2);
    graph.Nodes[1].Rect = {16, 0, 32, 16};
    graph.Nodes[1].Container = "containers\\village";
    graph.Links.resize(1);
    // Both numbers are below the count of Nodes, which was resized to two; node 0 keeps its
    // defaults.
    graph.Links[0].Link = {0, 1};
    graph.UsedScriptIDs = {3};
    WriteSeeds(folder, "graph", graph);
    return 0;
}
