#pragma once
// The stamp of "objects.xml" that the seed caches of the database cache's
// fuzz target hold; the target reads under it.

#include <cstdint>

constexpr uint32_t OBJECTS_CACHE_SEED_STAMP = 0x30B1A2C3;
