#pragma once
// The sounds of the interface: played by the scene at the origin, with the
// settings every interface sound takes; nothing plays without a scene.

#include "base/KavioBinding.h"
#include "outside/scene/IScene.h"

inline void PlayInterfaceSound(const char* name) {
    // The scene's arguments after the position.
    constexpr int SOUND_SETTINGS[] = {3, 2, 0, 0, 0, 0};
    auto* scene = FindSingleton<IScene>(SINGLETON_SCENE);
    if (scene == nullptr)
        return;
    const CVec3 origin = {0, 0, 0};
    scene->PlaySound(name, origin, SOUND_SETTINGS[0], SOUND_SETTINGS[1], SOUND_SETTINGS[2], SOUND_SETTINGS[3],
                     SOUND_SETTINGS[4], SOUND_SETTINGS[5]);
}
