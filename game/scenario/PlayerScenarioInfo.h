#pragma once
// What the scenario tracker knows of one player.

#include "base/RefCount.h"

constexpr int CLASS_ID_PLAYER_SCENARIO_INFO = 0x10010069;

class CPlayerScenarioInfo : public CTRefCount<IRefCount> {
public:
    ~CPlayerScenarioInfo() override;
};
