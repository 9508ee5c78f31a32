#include "Rand.h"

#include <cstdint>

namespace NCrt {

namespace {
thread_local uint32_t holdRand = 1;
}

void srand(unsigned int seed) { holdRand = seed; }

int rand() {
    holdRand = holdRand * 214013u + 2531011u;
    return static_cast<int>((holdRand >> 16) & 0x7FFF);
}

}  // namespace NCrt
