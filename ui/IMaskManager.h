#pragma once
// The mask manager (class and singleton 0x100C0001): the interface's masks
// shared by name. The program creates it through the common factory at start
// and publishes it; the masks themselves come with the interface windows.

#include "base/share/ISharedManager.h"

constexpr int CLASS_ID_MASK_MANAGER = 0x100C0001;
constexpr int SINGLETON_MASK_MANAGER = 0x100C0001;

class IMaskManager : public ISharedManager {
protected:
    ~IMaskManager() = default;
};
