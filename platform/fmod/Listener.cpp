#include "platform/fmod/SoundSystem.h"

// Distances are counted in the game's units, `scale` of them to a metre;
// without velocities that changes nothing audible.
void FSOUND_3D_Listener_SetDistanceFactor(float scale) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (!(scale > 0.0f))
        return;
    sound.distanceFactor = scale;
    if (sound.IsOpen())
        alSpeedOfSound(343.3f * scale);
}

void FSOUND_3D_Listener_SetRolloffFactor(float scale) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (!(scale >= 0.0f))
        return;
    sound.rolloffFactor = scale;
    for (SChannel& channel : sound.channels) {
        if (channel.positional)
            alSourcef(channel.source, AL_ROLLOFF_FACTOR, scale);
    }
}
