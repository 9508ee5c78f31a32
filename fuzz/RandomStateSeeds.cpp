// Writes the starting corpus of the random-state fuzz target into the folder
// given as the only argument: a ".seed" file, the generator's stream form and
// the generator's chunks as a saved game holds them.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kavio/MemFileStream.h"
#include "kavio/RandomGenSeed.h"
#include "kavio/RandomGenerator.h"
#include "kavio/StructureSaver2.h"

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
    CRefPtr<CRandomGenerator> generator = new CRandomGenerator;
    CRefPtr<CRandomGenSeed> zero = new CRandomGenSeed;
    zero->InitZero();
    generator->SetSeed(zero);
    for (int i = 0; i < 100; ++i)
        generator->Get();

    CRefPtr<IRandomGenSeed> seed = generator->GetSeed();
    CRefPtr<IDataStream> seedFile = new CMemFileStream;
    seed->SaveToStream(seedFile);
    WriteSeed(folder, "map.seed", seedFile);

    CRefPtr<IDataStream> generatorForm = new CMemFileStream;
    generator->SaveToStream(generatorForm);
    WriteSeed(folder, "generator", generatorForm);

    CRefPtr<IDataStream> saved = new CMemFileStream;
    {
        CRefPtr<IStructureSaver> saver = new CStructureSaver2(saved, SSM_WRITE, nullptr, nullptr, nullptr);
        saver->StartChunk(1);
        generator->Serialize(saver);
        saver->FinishChunk();
    }
    WriteSeed(folder, "saved-game-chunks", saved);
    return 0;
}
