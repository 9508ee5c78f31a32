#pragma once
// The animation manager (class and singleton 0x10020002): sprite and mesh
// animations shared by name. The program creates it on the animation
// module's factory at start, publishes it and clears it with the other
// shared-resource managers; the animations themselves come with the module.

#include "base/share/ISharedManager.h"

constexpr int ANIMATION_MODULE_ID = 0x10020001;
constexpr int CLASS_ID_ANIMATION_MANAGER = 0x10020002;
constexpr int SINGLETON_ANIMATION_MANAGER = 0x10020002;

class IAnimationManager : public ISharedManager {
protected:
    ~IAnimationManager() = default;
};
