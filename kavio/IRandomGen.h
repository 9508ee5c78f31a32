#pragma once
// The random generator: the source of every random number of the game that
// must be reproducible, registered by Kavio as singleton -3. It is the ISAAC
// generator; its state can be taken out as a seed and put back. Callers reduce
// the 32-bit result themselves: a to b is a + Get() % (b - a + 1), or a when
// b < a; below n is Get() % n; 0 to 1 is Get() * (1 / (2^32 - 1)).
// Its stream form is the seeded flag (4 bytes) and the state (2064 bytes);
// Serialize writes them as seven chunks.

#include <cstdint>

#include "base/RefCount.h"

class IDataStream;
class IRandomGenSeed;

class IRandomGen : public IRefCount {
public:
    // Seeds from a new random seed, once: does nothing when already seeded.
    virtual void Init() = 0;
    // Copies the state of a seed made by Kavio's factory; any other object
    // is ignored. Does not mark the generator seeded.
    virtual void SetSeed(IRandomGenSeed* seed) = 0;
    // A new seed (count 0) holding the current state.
    virtual IRandomGenSeed* GetSeed() = 0;
    virtual uint32_t Get() = 0;
    // False when the stream takes fewer than the 2068 bytes.
    virtual bool SaveToStream(IDataStream* stream) = 0;
    // False, with the generator unchanged, when the stream holds fewer than
    // 2068 bytes or a state no generator can have.
    virtual bool LoadFromStream(IDataStream* stream) = 0;

protected:
    ~IRandomGen() = default;
};
