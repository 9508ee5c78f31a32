#pragma once
// A seed: a copy of the random generator's whole state, taken out of it and
// put back, so that a replay, a saved game or a generated map can reproduce
// the same sequence. Created by Kavio's factory as class 0x100B0005.

#include "base/RefCount.h"

class IDataStream;
class IDataTree;

constexpr int CLASS_ID_RANDOM_GEN_SEED = 0x100B0005;

class IRandomGenSeed : public IRefCount {
public:
    // Seeds from the system's random source, or as InitZero while the global
    // variable "fixrandom" is a non-zero number ("%i").
    virtual void InitRandom() = 0;
    // Seeds from zeros: the generator's standard zero-seed sequence.
    virtual void InitZero() = 0;
    // Elements "RandCounter", "RandA", "RandB", "RandC", "RandRSL", "RandMem"
    // in this order. Reading keeps the fields whose element is missing and
    // refuses a state no generator can have: false, nothing changed.
    virtual bool SerializeTree(IDataTree* tree) = 0;
    // False when the stream takes fewer than the 2064 bytes.
    virtual bool SaveToStream(IDataStream* stream) = 0;
    // False, with the state unchanged, when the stream holds fewer than 2064
    // bytes or a state no generator can have.
    virtual bool LoadFromStream(IDataStream* stream) = 0;

protected:
    ~IRandomGenSeed() = default;
};
