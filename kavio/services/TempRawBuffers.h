#pragma once
// Ten scratch byte buffers that any deliverable may borrow by number. A
// borrower owns a buffer only until the next request for the same number.

#include <array>
#include <cstddef>
#include <memory>

#include "platform/win32/Types.h"

class CTempRawBuffers {
public:
    static constexpr int COUNT = 10;

    // Every buffer starts with 32 zero bytes in use.
    CTempRawBuffers();

    // The start of buffer `index`, grown to exactly `size` bytes of capacity
    // when it has less, keeping its bytes in use; null for an index outside
    // 0 to 9.
    BYTE* Get(unsigned size, int index);

private:
    struct SBuffer {
        std::unique_ptr<BYTE[]> data;
        size_t used = 0;
        size_t capacity = 0;
    };

    std::array<SBuffer, COUNT> vBuffers;
};
