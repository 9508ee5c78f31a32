#pragma once
// The interface-screens module's services (identifiers 0x100Exxxx), created
// through the common factory and registered under their class identifiers
// at start, in this order: the screen service, the interface notifications,
// the link service.

#include "base/RefCount.h"

constexpr int SCREENS_MODULE_ID = 0x100E0001;
constexpr int CLASS_ID_SCREEN_SERVICE = 0x100E008A;

class IScreenService : public IRefCount {
public:
    virtual void Init() = 0;
};
