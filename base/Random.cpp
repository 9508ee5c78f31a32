/*
 * Keeps one seed for all callers, which each draw passes on.
 */
#include "base/Random.h"

#include "platform/crt/Rand.h"

namespace {
uint32_t seed = 0;
}

int GetRandom() { return NCrt::RandStep(seed); }

void SetRandomSeed(uint32_t value) { seed = value; }
