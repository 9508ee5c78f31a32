#pragma once
// One player's record in the scenario tracker.

#include "base/RefCount.h"

class IPlayerScenarioInfo : public IRefCount {
public:
    // Zero-terminated; owned by the record.
    virtual const wchar_t* GetName() = 0;
    // The player's side; 2 is the neutral side.
    virtual void SetSide(int side) = 0;
    virtual int GetSide() = 0;

protected:
    ~IPlayerScenarioInfo() = default;
};
