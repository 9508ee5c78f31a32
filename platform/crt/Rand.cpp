/*
 * Steps a 32-bit linear congruential generator.
 */
#include "platform/crt/Rand.h"

namespace NCrt {

namespace {
thread_local uint32_t holdRand = 1;
}

void srand(unsigned int seed) { holdRand = seed; }

int rand() { return RandStep(holdRand); }

int RandStep(uint32_t& state) {
    // Wraps modulo 2^32; state 1 becomes 2745024, which returns 41.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace NCrt
