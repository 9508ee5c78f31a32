#pragma once
// The AI-logic command that unregisters a group of units.

#include "base/RefCount.h"

constexpr int CLASS_ID_UNREGISTER_GROUP_COMMAND = 0x1001000B;

class CUnregisterGroupCommand : public CTRefCount<IRefCount> {
public:
    ~CUnregisterGroupCommand() override;
};
