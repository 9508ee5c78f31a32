#pragma once
// The mask manager (class and singleton 0x100C0001): the interface's masks
// shared by name. The program creates it through the common factory at start
// and publishes it.

#include "base/share/ISharedManager.h"

class IUIMask;

constexpr int CLASS_ID_MASK_MANAGER = 0x100C0001;
constexpr int SINGLETON_MASK_MANAGER = 0x100C0001;

class IMaskManager : public ISharedManager {
public:
    // The mask of that name, loaded on first request; null when it cannot be
    // loaded. No reference is added for the caller.
    virtual IUIMask* GetMask(const char* name) = 0;
    // The name under which the manager holds the mask; empty when it holds it
    // under none.
    virtual const char* GetMaskName(IUIMask* mask) = 0;

protected:
    ~IMaskManager() = default;
};
