#include "kavio/random/RandomGenerator.h"

#include "kavio/IDataStream.h"
#include "kavio/random/RandomGenSeed.h"

void CRandomGenerator::Init() {
    if (seeded != 0)
        return;
    CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
    seed->InitRandom();
    SetSeed(seed);
    seeded = 1;
}

void CRandomGenerator::SetSeed(IRandomGenSeed* seed) {
    if (auto* known = dynamic_cast<CRandomGenSeed*>(seed))
        state = known->state;
}

IRandomGenSeed* CRandomGenerator::GetSeed() {
    auto* seed = new CRandomGenSeed;
    seed->state = state;
    return seed;
}

uint32_t CRandomGenerator::Get() { return state.Next(); }

bool CRandomGenerator::SaveToStream(IDataStream* stream) {
    return stream != nullptr && stream->Write(&seeded, sizeof(seeded)) == static_cast<int>(sizeof(seeded)) &&
           state.Save(stream);
}

bool CRandomGenerator::LoadFromStream(IDataStream* stream) {
    uint32_t flag = 0;
    if (stream == nullptr || stream->Read(&flag, sizeof(flag)) != static_cast<int>(sizeof(flag)) ||
        !state.Load(stream))
        return false;
    seeded = flag;
    return true;
}

int CRandomGenerator::Serialize(IStructureSaver* saver) {
    uint32_t flag = seeded;
    saver->DataChunk(CHUNK_SEEDED, &flag, sizeof(flag));
    if (!state.Serialize(saver, CHUNK_STATE))
        return -1;
    seeded = flag;
    return 0;
}
