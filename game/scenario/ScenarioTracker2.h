#pragma once
// The player's progress through a campaign's chapters and missions.

#include "base/RefCount.h"

constexpr int CLASS_ID_SCENARIO_TRACKER = 0x10010064;

class CScenarioTracker2 : public CTRefCount<IRefCount> {
public:
    ~CScenarioTracker2() override;
};
