#pragma once
// What the random generator's tests share.

#include <cstdint>
#include <vector>

#include "kavio/IRandomGen.h"

// The next `count` values of the generator.
inline std::vector<uint32_t> Draw(IRandomGen* generator, int count) {
    std::vector<uint32_t> values(static_cast<size_t>(count));
    for (uint32_t& value : values)
        value = generator->Get();
    return values;
}
