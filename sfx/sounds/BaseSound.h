#pragma once
// What every sound has: the sample it plays and the channel it last started
// on, which the engine sets.

#include "base/RefCount.h"
#include "sfx/ISound.h"
#include "sfx/sounds/SoundSample.h"

class CBaseSound : public CTRefCount<ISound> {
public:
    // Null when the sound has none.
    CSoundSample* GetSample() const { return pSample; }
    void SetSample(CSoundSample* sample) { pSample = sample; }
    int GetChannel() const { return nChannel; }
    void SetChannel(int channel) { nChannel = channel; }

private:
    CRefPtr<CSoundSample> pSample;
    int nChannel = -1;
};
