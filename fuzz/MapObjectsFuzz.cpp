// Reads arbitrary bytes as a map's objects chunk, in the packed form through
// the structure saver and in the XML form through a data tree, and writes what
// it read back in both forms. Counts from the input never size a list beyond
// what the input holds.

#include <cstddef>
#include <cstdint>

#include "fuzz/MapObjectsForms.h"
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

void WriteBack(SMapObjectsChunk& chunk) {
    Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, chunk); });
    WriteTree([&](IDataTree* tree) { chunk.SerializeTree(tree); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    const Bytes bytes(data, data + size);
    {
        SMapObjectsChunk chunk;
        SerializeRecord(Open(bytes).Get(), 1, chunk);
        size_t elements = 0;
        for (const SEntrenchmentInfo& entrenchment : chunk.Entrenchments)
            for (const std::vector<int>& section : entrenchment.Sections)
                elements += section.size();
        for (const std::vector<int>& bridge : chunk.Bridges)
            elements += bridge.size();
        chunk.ReinforcementGroup.Reinforcements.ForEach(
            [&](int, const SReinforcementGroup& group) { elements += group.Groups.size(); });
        // Every LinkID and group number came from four bytes of the input.
        if (elements * 4 > size)
            __builtin_trap();
        WriteBack(chunk);
    }
    try {
        SMapObjectsChunk chunk;
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(data, size), DTM_READ, "base");
        chunk.SerializeTree(tree);
        WriteBack(chunk);
    } catch (const _com_error&) {
        // A document that does not parse; its readers report the failure.
    }
    return 0;
}
