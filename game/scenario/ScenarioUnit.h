#pragma once
// A unit that the scenario carries from mission to mission.

#include "base/RefCount.h"

constexpr int CLASS_ID_SCENARIO_UNIT = 0x10010068;

class CScenarioUnit : public CTRefCount<IRefCount> {
public:
    ~CScenarioUnit() override;
};
