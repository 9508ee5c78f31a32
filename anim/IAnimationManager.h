#pragma once
// The animation manager (class and singleton 0x10020002): sprite and mesh
// animations made from animation files shared by name. The program creates
// it on the animation module's factory at start, publishes it and saves and
// clears it with the other shared-resource managers; modules that show
// animated objects ask it for their animations through the singleton.

#include "anim/IMeshAnimation.h"
#include "anim/ISpriteAnimation.h"
#include "base/share/ISharedManager.h"

constexpr int ANIMATION_MODULE_ID = 0x10020001;
constexpr int CLASS_ID_ANIMATION_MANAGER = 0x10020002;
constexpr int SINGLETON_ANIMATION_MANAGER = 0x10020002;

class IAnimationManager : public ISharedManager {
public:
    // A sprite animation of the sprite animation file of that name, else a
    // complex sprite showing sprite 0 of the sprites pack of that name; null
    // when neither loads, or for a null name. Count 0: the caller takes the
    // first reference.
    virtual ISpriteAnimation* CreateSpriteAnimation(const char* name) = 0;
    // A mesh animation over a skeleton of its own made from the skeleton
    // file of that name, playing the mesh animation file of that name when
    // there is one; null without a skeleton, or for a null name. Count 0.
    virtual IMeshAnimation* CreateMeshAnimation(const char* name) = 0;

protected:
    ~IAnimationManager() = default;
};
