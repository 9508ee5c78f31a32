#pragma once
// The AI-logic command given to a group of units.

#include "base/RefCount.h"

constexpr int CLASS_ID_GROUP_COMMAND = 0x1001000C;

class CGroupCommand : public CTRefCount<IRefCount> {
public:
    ~CGroupCommand() override;
};
