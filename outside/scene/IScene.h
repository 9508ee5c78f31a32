#pragma once
// The scene (singleton 0x10060001): what the game shows of the world, and
// the sounds placed in it.

#include "base/Vectors.h"
#include "outside/scene/IDebugInfo.h"
#include "outside/scene/ISceneObject.h"

class IUIScreen;

constexpr int SINGLETON_SCENE = 0x10060001;

// The flags the interface asks for a ground point with.
constexpr int GROUND_POINT_FLAGS_UI = 1;

class IScene : public ISceneObject {
public:
    // Plays a sample by name at a place; the game passes 3, 2, 0, 0, 0, 0 for
    // the six settings that follow the position.
    virtual void PlaySound(const char* name, const CVec3& position, int setting1, int setting2, int setting3,
                           int setting4, int setting5, int setting6) = 0;
    // After the main loop has closed its last screen.
    virtual void OnInterfacesCleared() = 0;
    virtual void SetParticlesDensity(float density) = 0;
    // The screen's size or mode changed.
    virtual void OnScreenChanged() = 0;
    // Lives as long as the scene.
    virtual IDebugInfo* GetDebugInfo() = 0;
    // The interface screen the player works in, or null; no reference.
    virtual IUIScreen* GetCurrentScreen() = 0;
    // Fills `ground` with the point of the ground, in world units, that lies
    // under the screen point.
    virtual void GetGroundPoint(CVec3* ground, const CVec2& screenPoint, int flags) = 0;
};
