#pragma once
// Carries a checksum of the game state, so that a player out of step is reported.

#include "base/RefCount.h"

constexpr int CLASS_ID_CONTROL_SUM_CHECK_COMMAND = 0x1001000F;

class CControlSumCheckCommand : public CTRefCount<IRefCount> {
public:
    ~CControlSumCheckCommand() override;
};
