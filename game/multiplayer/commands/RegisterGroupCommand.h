#pragma once
// The AI-logic command that registers a group of units.

#include "base/RefCount.h"

constexpr int CLASS_ID_REGISTER_GROUP_COMMAND = 0x1001000A;

class CRegisterGroupCommand : public CTRefCount<IRefCount> {
public:
    ~CRegisterGroupCommand() override;
};
