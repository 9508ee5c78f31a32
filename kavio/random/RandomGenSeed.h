#pragma once
// The seed object behind IRandomGenSeed; the generator reads and writes its
// state directly.

#include "kavio/IRandomGenSeed.h"
#include "kavio/random/IsaacState.h"

class CRandomGenSeed : public CTRefCount<IRandomGenSeed> {
public:
    void InitRandom() override;
    void InitZero() override;
    bool SerializeTree(IDataTree* tree) override;
    bool SaveToStream(IDataStream* stream) override { return state.Save(stream); }
    bool LoadFromStream(IDataStream* stream) override { return state.Load(stream); }
    // Chunks 1 to 6; reading refuses an invalid state (-1, nothing changed).
    int Serialize(IStructureSaver* saver) override { return state.Serialize(saver, CHUNK_STATE) ? 0 : -1; }

    SIsaacState state{};

private:
    static constexpr ChunkID CHUNK_STATE = 1;  // the first of the state's six
};
