#pragma once
// Every time of the game is an unsigned 32-bit count of milliseconds; sums and
// differences wrap around, so a difference of two readings is right across
// the wrap.

#include <cstdint>

#include "base/RefCount.h"

using Milliseconds = uint32_t;

// What every timer has: a current value, which its owner may set.
class IBaseTimer : public IRefCount {
public:
    virtual Milliseconds GetValue() = 0;
    virtual void SetValue(const Milliseconds& value) = 0;

protected:
    ~IBaseTimer() = default;
};
