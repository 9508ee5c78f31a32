#pragma once
// One sound file, loaded once into a sample of the sound library and shared
// by name through the sound manager. Loading is lazy: the sample is made the
// first time a sound of it plays or is asked about.

#include <string>

#include "base/RefCount.h"
#include "base/share/ISharedResource.h"
#include "platform/fmod/fmod.h"

constexpr int CLASS_ID_SOUND_SAMPLE = 0x10090002;

class CSoundSample : public CTRefCount<ISharedResource> {
public:
    ~CSoundSample() override;

    void SwapData(ISharedResource* other) override;
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }
    // Deferred (non-zero): nothing. Otherwise reads "<name><SharedResource.Sound.Ext>"
    // from the main data storage into a sample, unless one is there.
    bool Load(int deferred) override;
    void Unload() override {}

    // Applies the loop mode to the loaded sample. A load does not apply it:
    // the first looped play of a sample not yet loaded does not loop.
    void SetLooped(bool looped);
    // Applies the distance to the loaded sample at once, else at its load.
    void SetMinDistance(float distance);
    // Loads the sample and sets its loop mode, and its loop points unless
    // one of them is -1; the looped flag of SetLooped stays.
    void SetLoop(bool looped, int loopStart, int loopEnd);
    // Of the loaded sample, loading it first; 0 when it cannot be loaded.
    unsigned int GetLength();
    // The sample's default frequency, loading it first; 44000 unless the
    // library gives one.
    int GetFrequency();
    FSOUND_SAMPLE* GetFMODSample() const { return pSample; }

protected:
    void ClearContents() override;

private:
    std::string sName;
    FSOUND_SAMPLE* pSample = nullptr;
    unsigned int nLoadMode = 0;
    bool bLooped = false;
    float fMinDistance = 45.0f;
};
