#pragma once
// The sound manager: sounds made from sample files shared by name, one table
// of samples for 2D sounds and one for 3D sounds. A sample is only registered
// when first named and loads when first played, so a missing file shows only
// then (ISFX::PlaySound answers -1).

#include "base/share/ISharedManager.h"

class ISound;

constexpr int SINGLETON_SOUND_MANAGER = 0x10090003;

class ISoundManager : public ISharedManager {
public:
    // A new sound (count 0) sharing the sample of that name with every 2D
    // sound made from it; null when no sample can be made.
    virtual ISound* Create2DSound(const char* name) = 0;
    // The same for 3D sounds, from the 3D table.
    virtual ISound* Create3DSound(const char* name) = 0;
    // The name of the sound's sample; empty when neither table holds it.
    virtual const char* GetSoundName(ISound* sound) = 0;

protected:
    ~ISoundManager() = default;
};
