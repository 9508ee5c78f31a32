// Reads arbitrary bytes in every form a random state arrives in: a ".seed"
// file, the generator's stream form and the chunks of a saved game, and draws
// past the end of a block from whatever was accepted.

#include <cstddef>
#include <cstdint>

#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "kavio/serial/StructureSaver2.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int DRAWS = 300;

void Draw(IRandomGen* generator) {
    for (int i = 0; i < DRAWS; ++i)
        generator->Get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CRefPtr<CRandomGenerator> generator = new CRandomGenerator;
    CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
    if (seed->LoadFromStream(MemoryStream(data, size))) {
        generator->SetSeed(seed);
        Draw(generator);
    }
    if (generator->LoadFromStream(MemoryStream(data, size)))
        Draw(generator);

    CRefPtr<IDataStream> saved = MemoryStream(data, size);
    CRefPtr<IStructureSaver> saver = new CStructureSaver2(saved, SSM_READ, nullptr, nullptr, nullptr);
    if (saver->StartChunk(1)) {
        generator->Serialize(saver);
        Draw(generator);
        seed->Serialize(saver);
        generator->SetSeed(seed);
        Draw(generator);
        saver->FinishChunk();
    }
    return 0;
}
