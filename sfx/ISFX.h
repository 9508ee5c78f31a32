#pragma once
// The sound engine: sound effects on free channels and one streamed melody at
// a time, with master volumes and switches that the player's options set. The
// program creates it by class identifier, publishes it as a singleton, starts
// it with its main window and stops it at shut-down; sounds come from the
// sound manager (ISoundManager). Volumes are set as 0.0 to 1.0 and read back
// as 0 to 255. The engine saves itself in place through its Serialize; sound
// effects that played when a game was saved do not resume.
//
// Threads: every call is for the main thread, the one that starts the
// engine, but for the stream volume calls (SetStreamVolume,
// GetStreamVolume, SetStreamMasterVolume), which any thread may make at any
// time, as the engine's own fade worker does. The engine's workers (the
// sound library's stream thread, which reports a melody's end, and the fade
// worker) share the melody's state with the main thread under a lock of the
// module and leave the sound effects' channels alone. Two threads calling
// the other operations at once are not supported.

#include "base/RefCount.h"
#include "platform/win32/Types.h"

class ISound;

// The sound engine's singleton identifier.
constexpr int SINGLETON_SFX = 0x10090001;

class ISFX : public IRefCount {
public:
    virtual bool IsStarted() = 0;
    // Output type 0 none, 1 wave-out, 2 DirectSound, 3 A3D. A sound device
    // that fails to open leaves the engine silent and not started, and the
    // answer is still true; false only for a sound library too old.
    virtual bool Start(HWND window, int driver, int outputType, int mixRate, int channels) = 0;
    virtual void Stop() = 0;
    virtual void EnableSFX(bool on) = 0;
    virtual void EnableStreams(bool on) = 0;
    // False while no sound device is in use, whatever the switch says.
    virtual bool IsSFXEnabled() = 0;
    virtual bool IsStreamsEnabled() = 0;
    virtual void SetDistanceFactor(float factor) = 0;
    virtual void SetRolloffFactor(float factor) = 0;
    virtual void SetSFXMasterVolume(float volume) = 0;
    virtual int GetSFXMasterVolume() = 0;
    virtual void SetStreamMasterVolume(float volume) = 0;
    // The melody is a data-folder path without extension. A fade time of 0
    // cuts over at once.
    virtual void PlayStream(const char* melody, bool looped, int fadeMs) = 0;
    virtual void StopStream(int fadeMs) = 0;
    virtual bool IsStreamPlaying() = 0;
    virtual void SetStreamVolume(float volume) = 0;
    virtual float GetStreamVolume() = 0;
    // The channel the sound plays on, or -1 (no sound, effects off, no sample,
    // no free channel).
    virtual int PlaySound(ISound* sound, bool looped, unsigned int startPosition) = 0;
    // Applies the sound's volume and pan to its channel.
    virtual void UpdateSound(ISound* sound) = 0;
    virtual void StopSoundByKey(ISound* sound) = 0;
    // -1 for channel -1, else 0.
    virtual int StopChannel(int channel) = 0;
    // The periodic step.
    virtual void Update() = 0;
    // Pauses or resumes every sound but the melody; returns the new state.
    virtual bool PauseAll(bool pause) = 0;
    // Pauses or resumes the melody; returns the new state.
    virtual bool PauseStream(bool pause) = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsPlaying(ISound* sound) = 0;
    // 0 when the sound is not playing.
    virtual unsigned int GetPosition(ISound* sound) = 0;
    virtual void SetPosition(ISound* sound, unsigned int position) = 0;

protected:
    ~ISFX() = default;
};
