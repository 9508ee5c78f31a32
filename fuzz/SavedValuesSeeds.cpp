// Writes the starting corpus of the saved-values fuzz target into the folder
// given as the only argument: a saved game's chunks of global variables and a
// table of serial variants, and a replay's XML of the same.

#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "kavio/DataTreeXML.h"
#include "kavio/GlobalVars.h"
#include "kavio/MemFileStream.h"
#include "kavio/SerialVariantT.h"
#include "kavio/StructureSaver2.h"
#include "kavio/ValueForms.h"

namespace {

void WriteSeed(const std::string& folder, const std::string& name, IDataStream* stream) {
    std::vector<char> bytes(static_cast<size_t>(stream->GetSize()));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    stream->Read(bytes.data(), static_cast<int>(bytes.size()));
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    CRefPtr<CGlobalVars> vars = new CGlobalVars;
    vars->SetVar("a", "1");
    vars->SetVar("Multiplayer.a", "map");
    vars->SetWVar("a", L"\u0416\U0001F600");
    std::unordered_map<std::string, SSerialVariantT> options = {
        {"i2", short{-2}}, {"i4", 80},     {"r4", 0.5f},    {"r8", 2.5},
        {"text", L"abc"},  {"bool", true}, {"ui1", BYTE{7}}};

    CRefPtr<IDataStream> saved = new CMemFileStream;
    {
        CRefPtr<IStructureSaver> saver = new CStructureSaver2(saved, SSM_WRITE, nullptr, nullptr, nullptr);
        vars->Serialize(saver);
        SerializeChunk(saver.Get(), 3, options);
    }
    WriteSeed(folder, "saved-game-chunks", saved);

    CRefPtr<IDataStream> xml = new CMemFileStream;
    {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(xml, DTM_WRITE, "base");
        vars->SerializeByPrefix(tree, "");
        tree->StartChunk("Value");
        options["text"].SerializeTree(tree);
        tree->FinishChunk();
    }
    WriteSeed(folder, "replay.xml", xml);
    return 0;
}
