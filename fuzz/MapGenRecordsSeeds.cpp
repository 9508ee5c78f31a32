// Writes the starting corpus of the generator-records fuzz target into the
// folder given as the only argument: a gradient, a pattern, a layer, an
// output picture and the minimap parameters, each packed and as XML.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/mapgen/RecordForms.h"
#include "game/mapgen/heights/VAPattern.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

template <class Record>
void WriteSeeds(const std::string& folder, const std::string& name, Record& record) {
    WriteSeed(folder, name + ".bin",
              Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, record); }));
    WriteSeed(folder, name + ".xml", WriteTree([&](IDataTree* tree) { record.SerializeTree(tree); }));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    SVAGradient gradient;
    gradient.Heights = {0, 0.5f, 2, 1};
    gradient.Range = {0, 1};
    gradient.HRange = {0, 2};
    WriteSeeds(folder, "gradient", gradient);

    SVAPattern pattern;
    pattern.Pos = {4, 5};
    pattern.Ratio = 1;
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
    parameters.Layers = {layer, SMiniMapLayer{}, layer};
    parameters.WoodRadius = 2;
    parameters.MinAlpha = 16;
    WriteSeeds(folder, "minimap", parameters);
    return 0;
}
