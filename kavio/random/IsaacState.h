#pragma once
// The state of the ISAAC generator (32-bit words, 256-word tables), the same
// 2064 bytes in the generator and in a seed, stored in this field order.

#include <cstddef>
#include <cstdint>

#include "kavio/IStructureSaver.h"

class IDataStream;

struct SIsaacState {
    static constexpr int SIZE = 256;

    uint32_t RandCounter;    // results still unread in RandRSL; 0 to 256
    uint32_t RandRSL[SIZE];  // results; before Init, the seed material
    uint32_t RandMem[SIZE];
    uint32_t RandA;
    uint32_t RandB;
    uint32_t RandC;

    // Fills RandRSL with the next block of results.
    void Generate();
    // Mixes the seed material in RandRSL into the memory in two passes and
    // generates the first block; RandCounter becomes 256.
    void Init();
    // The next result, taken from the end of the block backwards.
    uint32_t Next();
    // False for a counter no block can hold, as a damaged or hostile file may
    // carry.
    bool IsValid() const { return RandCounter <= SIZE; }

    // The 2064 stored bytes; false when the stream takes fewer.
    bool Save(IDataStream* stream) const;
    // False, with the state unchanged, when the stream holds fewer bytes or
    // an invalid state.
    bool Load(IDataStream* stream);
    // The fields as six data chunks numbered from `firstID`, in field order.
    // A read that gives an invalid state is refused: false, state unchanged.
    bool Serialize(IStructureSaver* saver, ChunkID firstID);
};

static_assert(sizeof(SIsaacState) == 2064, "the stored form is the struct's bytes");
static_assert(offsetof(SIsaacState, RandC) == 2060);
