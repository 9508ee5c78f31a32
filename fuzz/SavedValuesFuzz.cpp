// Reads arbitrary bytes as the stored forms of values: the chunks of a saved
// game holding the global variables and a table of serial variants, and a
// replay's XML holding variables by prefix and a serial variant.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "kavio/serial/SerialVariantT.h"
#include "kavio/serial/StructureSaver2.h"
#include "kavio/serial/ValueForms.h"
#include "kavio/services/GlobalVars.h"
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "tests/support/MemoryStreams.h"

namespace {

// Uses what was read, so that a damaged value shows.
void Dump(CGlobalVars* vars) {
    for (const char* name : {"a", "GFX.a", "Multiplayer.a"}) {
        vars->GetVar(name);
        vars->GetWVar(name);
    }
    vars->RemoveVarsByPrefix("Multiplayer.");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CRefPtr<CGlobalVars> vars = new CGlobalVars;
    vars->SetVar("GFX.a", "kept");
    {
        CRefPtr<IStructureSaver> saver =
            new CStructureSaver2(MemoryStream(data, size), SSM_READ, nullptr, nullptr, nullptr);
        vars->Serialize(saver);
        std::unordered_map<std::string, SSerialVariantT> options;
        SerializeChunk(saver.Get(), 3, options);
        for (auto& [name, value] : options)
            SSerialVariantT copy = value;
    }
    Dump(vars);
    try {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(data, size), DTM_READ, "base");
        vars->SerializeByPrefix(tree, "");
        SSerialVariantT value;
        if (tree->StartChunk("Value") == 1) {
            value.SerializeTree(tree);
            tree->FinishChunk();
        }
    } catch (const _com_error&) {
        // A document that does not parse; its readers report the failure.
    }
    Dump(vars);
    return 0;
}
