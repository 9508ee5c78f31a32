/*
 * Hands out random numbers from its own ISAAC state. Seeds are copied into and out of that state,
 * so numbers drawn later do not alter a seed. Init draws a new seed only while nSeeded is 0.
 */
#include "kavio/random/RandomGenerator.h"

#include "kavio/IDataStream.h"
#include "kavio/random/RandomGenSeed.h"

void CRandomGenerator::Init() {
    if (nSeeded != 0)
        return;
    CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
    seed->InitRandom();
    SetSeed(seed);
    nSeeded = 1;
}

void CRandomGenerator::SetSeed(IRandomGenSeed* seed) {
    // A null seed or one of another class fails the cast and leaves the state as it was.
    if (auto* known = dynamic_cast<CRandomGenSeed*>(seed))
        oState = known->state;
}

IRandomGenSeed* CRandomGenerator::GetSeed() {
    auto* seed = new CRandomGenSeed;
    seed->state = oState;
    return seed;
}

uint32_t CRandomGenerator::Get() { return oState.Next(); }

bool CRandomGenerator::SaveToStream(IDataStream* stream) {
    return stream != nullptr &&
           stream->Write(&nSeeded, sizeof(nSeeded)) == static_cast<int>(sizeof(nSeeded)) &&
           oState.Save(stream);
}

bool CRandomGenerator::LoadFromStream(IDataStream* stream) {
    uint32_t flag = 0;
    if (stream == nullptr || stream->Read(&flag, sizeof(flag)) != static_cast<int>(sizeof(flag)) ||
        !oState.Load(stream))
        return false;
    // Set only after the state has loaded, so a failed load leaves both as they were.
    nSeeded = flag;
    return true;
}

int CRandomGenerator::Serialize(IStructureSaver* saver) {
    uint32_t flag = nSeeded;
    saver->DataChunk(CHUNK_SEEDED, &flag, sizeof(flag));
    if (!oState.Serialize(saver, CHUNK_STATE))
        return -1;
    nSeeded = flag;
    return 0;
}
