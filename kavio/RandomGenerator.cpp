/*
 * Hands out random numbers from a state held in the object, which Init seeds once and which seed
 * objects carry in and out by copy.
 */
#include "kavio/RandomGenerator.h"

#include "kavio/RandomGenSeed.h"

void CRandomGenerator::Init() {
    if (seeded != 0)
        return;
    CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
    seed->InitRandom();
    SetSeed(seed);
    // SetSeed leaves this flag alone, so a first Init after it still replaces the state.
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
