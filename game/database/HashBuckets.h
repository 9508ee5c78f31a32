#pragma once
// The bucket count that the record database's hash tables start with.

#include <cstddef>

constexpr std::size_t HASH_BUCKETS = 100;
