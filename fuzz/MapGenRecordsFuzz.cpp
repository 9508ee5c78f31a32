// Reads arbitrary bytes as each of the generator's height, minimap, field
// set, road level, context, setting, template, container and graph records,
// in the binary form through the structure saver and in the XML form through
// a data tree, and writes what it read back in both forms. Counts and sizes
// from the input never allocate beyond what the input holds in binary, nor a
// pattern beyond its largest side.

#include <cstddef>
#include <cstdint>

#include "game/mapgen/RecordForms.h"
#include "game/mapgen/heights/FloatGridForms.h"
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
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

constexpr ChunkID RECORD_CHUNK = 1;

// The elements a record holds that the input's counts sized.
size_t Elements(const SVAGradient& gradient) { return gradient.Heights.size(); }
size_t Elements(const SVAPattern& pattern) { return pattern.Hights.Count(); }
size_t Elements(const SRMMiniMapCreateParameter& parameters) { return parameters.Layers.size(); }
size_t Elements(const SMiniMapLayer&) { return 0; }
size_t Elements(const SRMImageCreateParameter&) { return 0; }
size_t Elements(const SRMFieldSet& fields) { return fields.ObjectsShells.size() + fields.TilesShells.size(); }
size_t Elements(const SRMLevelVSOParameter&) { return 0; }
size_t Elements(const SRMContext& context) { return context.Levels.size(); }
size_t Elements(const SRMSetting& setting) {
    return setting.Fields.Elements.size() + setting.Fields.Weights.size();
}
// The unit creations and diplomacies that FillDefaults makes are left out.
size_t Elements(const SRMTemplate& tmpl) {
    return tmpl.Fields.Elements.size() + tmpl.Fields.Weights.size() + tmpl.Graphs.Elements.size() +
           tmpl.Graphs.Weights.size() + tmpl.VSO.Elements.size() + tmpl.VSO.Weights.size() +
           tmpl.UsedScriptIDs.size() + tmpl.UsedScriptAreas.size();
}
size_t Elements(const SRMContainer& container) {
    size_t elements =
        container.Patches.size() + container.UsedScriptIDs.size() + container.UsedScriptAreas.size();
    for (const auto& direction : container.DirectionPatches)
        elements += direction.size();
    return elements;
}
size_t Elements(const SRMGraph& graph) {
    return graph.Nodes.size() + graph.Links.size() + graph.UsedScriptIDs.size() +
           graph.UsedScriptAreas.size();
}
size_t Elements(const SRMVSODesc&) { return 0; }

void CheckSides(const SVAPattern& pattern) {
    if (pattern.Hights.GetSizeX() > MAX_FLOAT_GRID_SIDE || pattern.Hights.GetSizeY() > MAX_FLOAT_GRID_SIDE)
        __builtin_trap();
}
template <class Record>
void CheckSides(const Record&) {}

// A grid the input sized but did not fill is left unwritten: writing millions
// of zeros tells nothing and only slows the run.
template <class Record>
void WriteBack(Record& record, size_t inputSize) {
    if (Elements(record) > inputSize)
        return;
    Save([&](IStructureSaver* saver) { SerializeRecord(saver, RECORD_CHUNK, record); });
    WriteTree([&](IDataTree* tree) { record.SerializeTree(tree); });
}

template <class Record>
void ReadBinary(const Bytes& bytes) {
    Record record;
    SerializeRecord(Open(bytes).Get(), RECORD_CHUNK, record);
    // Every sample and cell took four stored bytes, every layer a chunk of at
    // least two.
    if (Elements(record) * 2 > bytes.size())
        __builtin_trap();
    WriteBack(record, bytes.size());
}

template <class Record>
void ReadTreeRecord(IDataTree* tree, size_t inputSize) {
    Record record;
    record.SerializeTree(tree);
    CheckSides(record);
    WriteBack(record, inputSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    const Bytes bytes(data, data + size);
    ReadBinary<SVAGradient>(bytes);
    ReadBinary<SVAPattern>(bytes);
    ReadBinary<SMiniMapLayer>(bytes);
    ReadBinary<SRMImageCreateParameter>(bytes);
    ReadBinary<SRMMiniMapCreateParameter>(bytes);
    ReadBinary<SRMFieldSet>(bytes);
    ReadBinary<SRMLevelVSOParameter>(bytes);
    ReadBinary<SRMContext>(bytes);
    ReadBinary<SRMSetting>(bytes);
    ReadBinary<SRMTemplate>(bytes);
    ReadBinary<SRMVSODesc>(bytes);
    ReadBinary<SRMContainer>(bytes);
    ReadBinary<SRMGraph>(bytes);
    try {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(data, size), DTM_READ, "base");
        ReadTreeRecord<SVAGradient>(tree, size);
        ReadTreeRecord<SVAPattern>(tree, size);
        ReadTreeRecord<SMiniMapLayer>(tree, size);
        ReadTreeRecord<SRMImageCreateParameter>(tree, size);
        ReadTreeRecord<SRMMiniMapCreateParameter>(tree, size);
        ReadTreeRecord<SRMFieldSet>(tree, size);
        ReadTreeRecord<SRMLevelVSOParameter>(tree, size);
        ReadTreeRecord<SRMContext>(tree, size);
        ReadTreeRecord<SRMSetting>(tree, size);
        ReadTreeRecord<SRMTemplate>(tree, size);
        ReadTreeRecord<SRMVSODesc>(tree, size);
        ReadTreeRecord<SRMContainer>(tree, size);
        ReadTreeRecord<SRMGraph>(tree, size);
    } catch (const _com_error&) {
        // A document that does not parse; its readers report the failure.
    }
    return 0;
}
