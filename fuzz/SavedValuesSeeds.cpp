// Writes the starting corpus of the saved-values fuzz target into the folder
// given as the only argument: a saved game's chunks of global variables and a
// table of serial variants, and a replay's XML of the same.

#include <string>
#include <unordered_map>

#include "fuzz/FuzzSupport.h"
#include "kavio/serial/SerialVariantT.h"
#include "kavio/serial/StructureSaver2.h"
#include "kavio/serial/ValueForms.h"
#include "kavio/services/GlobalVars.h"
#include "kavio/xml/DataTreeXML.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CRefPtr<CGlobalVars> vars = new CGlobalVars;
    vars->SetVar("a", "1");
    vars->SetVar("Multiplayer.a", "map");
    vars->SetWVar("a", L"\u0416\U0001F600");
    std::unordered_map<std::string, SSerialVariantT> options = {
        {"i2", short{-2}}, {"i4", 80},     {"r4", 0.5f},    {"r8", 2.5},
        {"text", L"abc"},  {"bool", true}, {"ui1", BYTE{7}}};

    const Bytes saved = Save([&](IStructureSaver* saver) {
        vars->Serialize(saver);
        SerializeChunk(saver, 3, options);
    });
    WriteSeed(folder, "saved-game-chunks", saved);
    const std::string xml = WriteTree([&](IDataTree* tree) {
        vars->SerializeByPrefix(tree, "");
        tree->StartChunk("Value");
        options["text"].SerializeTree(tree);
        tree->FinishChunk();
    });
    WriteSeed(folder, "replay.xml", xml);
    return 0;
}
