#pragma once
// The AI-logic command that shows areas of units.

#include "base/RefCount.h"

constexpr int CLASS_ID_SHOW_AREAS_COMMAND = 0x1001000E;

class CShowAreasCommand : public CTRefCount<IRefCount> {
public:
    ~CShowAreasCommand() override;
};
