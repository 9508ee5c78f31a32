#pragma once
// The AI-logic command given to units; the commands history records these.

#include "base/RefCount.h"

constexpr int CLASS_ID_UNIT_COMMAND = 0x1001000D;

class CUnitCommand : public CTRefCount<IRefCount> {
public:
    ~CUnitCommand() override;
};
