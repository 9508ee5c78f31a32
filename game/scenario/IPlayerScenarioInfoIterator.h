#pragma once
// Walks the scenario tracker's players in their order, giving each player's
// record and number.

#include "base/RefCount.h"

class IPlayerScenarioInfo;

class IPlayerScenarioInfoIterator : public IRefCount {
public:
    virtual void Next() = 0;
    // True past the last player; an empty list starts there.
    virtual bool IsEnd() = 0;
    // The current player's record, without a reference.
    virtual IPlayerScenarioInfo* GetInfo() = 0;
    virtual int GetID() = 0;

protected:
    ~IPlayerScenarioInfoIterator() = default;
};
