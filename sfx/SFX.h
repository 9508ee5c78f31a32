#pragma once
// The sound engine while it plays nothing: no sound device is opened, so it
// is silent from Start on, yet it keeps what the program sets and reads back:
// the started state, the switches, the distance and roll-off factors, both
// master volumes (as 0 to 255) and the pause states.

#include "base/RefCount.h"
#include "sfx/ISFX.h"

constexpr int CLASS_ID_SFX = 0x10090001;

class CSFX : public CTRefCount<ISFX> {
public:
    bool IsStarted() override { return bStarted; }
    // Silent, without a device: true.
    bool Start(HWND window, int driver, int outputType, int mixRate, int channels) override;
    void Stop() override { bStarted = false; }
    void EnableSFX(bool on) override { bSFXEnabled = on; }
    void EnableStreams(bool on) override { bStreamsEnabled = on; }
    // No device is in use: false whatever the switch says.
    bool IsSFXEnabled() override { return false; }
    bool IsStreamsEnabled() override { return false; }
    void SetDistanceFactor(float factor) override { fDistanceFactor = factor; }
    void SetRolloffFactor(float factor) override { fRolloffFactor = factor; }
    void SetSFXMasterVolume(float volume) override;
    int GetSFXMasterVolume() override { return nSFXMasterVolume; }
    void SetStreamMasterVolume(float volume) override;
    void PlayStream(const char* /*melody*/, bool /*looped*/, int /*fadeMs*/) override {}
    void StopStream(int /*fadeMs*/) override {}
    bool IsStreamPlaying() override { return false; }
    void SetStreamVolume(float /*volume*/) override {}
    float GetStreamVolume() override { return 0; }
    int PlaySound(ISound* /*sound*/, bool /*looped*/, unsigned int /*startPosition*/) override { return -1; }
    void UpdateSound(ISound* /*sound*/) override {}
    void StopSoundByKey(ISound* /*sound*/) override {}
    int StopChannel(int channel) override { return channel == -1 ? -1 : 0; }
    void Update() override {}
    bool PauseAll(bool pause) override { return bPaused = pause; }
    bool PauseStream(bool pause) override { return bStreamPaused = pause; }
    bool IsPaused() override { return bPaused; }
    bool IsPlaying(ISound* /*sound*/) override { return false; }
    unsigned int GetPosition(ISound* /*sound*/) override { return 0; }
    void SetPosition(ISound* /*sound*/, unsigned int /*position*/) override {}

    bool IsSFXSwitchOn() const { return bSFXEnabled; }
    bool IsStreamsSwitchOn() const { return bStreamsEnabled; }
    float GetDistanceFactor() const { return fDistanceFactor; }
    float GetRolloffFactor() const { return fRolloffFactor; }
    int GetStreamMasterVolume() const { return nStreamMasterVolume; }
    bool IsStreamPaused() const { return bStreamPaused; }

private:
    bool bStarted = false;
    bool bSFXEnabled = true;
    bool bStreamsEnabled = true;
    float fDistanceFactor = 1;
    float fRolloffFactor = 1;
    int nSFXMasterVolume = 255;
    int nStreamMasterVolume = 255;
    bool bPaused = false;
    bool bStreamPaused = false;
};
