#pragma once
// The scene's shared resources (singleton 0x1006001B): a shared-resource
// manager that also keeps the density of particle effects.

#include "base/share/ISharedManager.h"

constexpr int SINGLETON_SCENE_RESOURCES = 0x1006001B;

class ISceneResources : public ISharedManager {
public:
    // 0 to 1: the share of particles that effects emit.
    virtual void SetParticlesDensity(float density) = 0;
};
