#pragma once
// The camera (the scene object 0x10060003, registered under its class
// identifier): where the view of the world is anchored. Moving it moves
// what the scene shows.

#include "outside/scene/ISceneObject.h"

constexpr int SINGLETON_CAMERA = CLASS_ID_SCENE_OBJECT_3;

// The point on the ground that the camera looks at, in world units.
struct SCameraPosition {
    float x;
    float y;
    float z;
};

class ICamera : public ISceneObject {
public:
    virtual void SetPosition(const SCameraPosition& position) = 0;
    // Fills `position` and returns it.
    virtual SCameraPosition* GetPosition(SCameraPosition* position) = 0;
};
