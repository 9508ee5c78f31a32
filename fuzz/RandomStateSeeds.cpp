// Writes the starting corpus of the random-state fuzz target into the folder
// given as the only argument: a ".seed" file, the generator's stream form and
// the generator's chunks as a saved game holds them.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "kavio/serial/StructureSaver2.h"
#include "tests/support/SaverTestSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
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

    const Bytes saved = Save([&](IStructureSaver* saver) {
        saver->StartChunk(1);
        generator->Serialize(saver);
        saver->FinishChunk();
    });
    WriteSeed(folder, "saved-game-chunks", saved);
    return 0;
}
