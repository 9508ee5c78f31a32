#pragma once
// The sound manager while no sample can be played: a registered manager with
// its modes and its published extension that makes no sound.

#include "base/share/SharedManagerShell.h"
#include "sfx/ISoundManager.h"

constexpr int CLASS_ID_SOUND_MANAGER = 0x10090003;

class CSoundManager : public CTSharedManagerShell<ISoundManager> {
public:
    CSoundManager() : CTSharedManagerShell({{"SharedResource.Sound.Ext", ".wav"}}) {}

    ISound* Create2DSound(const char* /*name*/) override { return nullptr; }
    ISound* Create3DSound(const char* /*name*/) override { return nullptr; }
    const char* GetSoundName(ISound* /*sound*/) override { return ""; }
};
