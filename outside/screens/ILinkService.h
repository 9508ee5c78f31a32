#pragma once
// The interface-screens module's link service.

#include "base/RefCount.h"

constexpr int CLASS_ID_LINK_SERVICE = 0x100E00EC;
// The game registers the service under its class identifier.
constexpr int SINGLETON_LINK_SERVICE = CLASS_ID_LINK_SERVICE;

class ILinkService : public IRefCount {
public:
    virtual void Init() = 0;
    // A pair of numbers from a window script; whether the module took it.
    virtual bool ProcessLink(int first, int second) = 0;
};
