#pragma once
// The seed object behind IRandomGenSeed; the generator reads and writes its
// state directly.

#include "kavio/IRandomGenSeed.h"
#include "kavio/IsaacState.h"

class CRandomGenSeed : public CTRefCount<IRandomGenSeed> {
public:
    void InitRandom() override;
    void InitZero() override;

    SIsaacState state{};
};
