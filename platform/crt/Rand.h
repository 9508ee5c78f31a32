#pragma once
// The Windows C runtime's rand/srand. Code that must reproduce the sequence a
// Windows build produced (maps, lock-step games) calls these, never glibc's
// rand(), which has another sequence and another range. The state is per
// thread and starts as after srand(1), as in the multi-threaded runtime.

#include <cstdint>

namespace NCrt {

constexpr int RAND_MAX_VALUE = 32767;

void srand(unsigned int seed);

// 0 to RAND_MAX_VALUE.
int rand();

// One step of the same generator on a state of the caller's own.
int RandStep(uint32_t& state);

}  // namespace NCrt
