#pragma once
// The generator behind IRandomGen, created unseeded by the registry.

#include "kavio/IRandomGen.h"
#include "kavio/random/IsaacState.h"

class CRandomGenerator : public CTRefCount<IRandomGen> {
public:
    void Init() override;
    void SetSeed(IRandomGenSeed* seed) override;
    IRandomGenSeed* GetSeed() override;
    uint32_t Get() override;
    bool SaveToStream(IDataStream* stream) override;
    bool LoadFromStream(IDataStream* stream) override;
    // Chunk 1 the seeded flag, 2 to 7 the state; reading refuses an invalid
    // state (-1, nothing changed).
    int Serialize(IStructureSaver* saver) override;

protected:
    void ClearContents() override { nSeeded = 0; }

private:
    static constexpr ChunkID CHUNK_SEEDED = 1;
    static constexpr ChunkID CHUNK_STATE = 2;  // the first of the state's six

    uint32_t nSeeded = 0;
    SIsaacState oState{};
};
