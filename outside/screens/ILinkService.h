#pragma once
// The interface-screens module's link service.

#include "base/RefCount.h"

constexpr int CLASS_ID_LINK_SERVICE = 0x100E00EC;

class ILinkService : public IRefCount {
public:
    virtual void Init() = 0;
};
