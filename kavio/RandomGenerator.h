#pragma once
// The generator behind IRandomGen, created unseeded by the registry.

#include "kavio/IRandomGen.h"
#include "kavio/IsaacState.h"

class CRandomGenerator : public CTRefCount<IRandomGen> {
public:
    void Init() override;
    void SetSeed(IRandomGenSeed* seed) override;
    IRandomGenSeed* GetSeed() override;
    uint32_t Get() override;

protected:
    void ClearContents() override { seeded = 0; }

private:
    uint32_t seeded = 0;
    SIsaacState state{};
};
