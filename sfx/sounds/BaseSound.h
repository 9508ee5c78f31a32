#pragma once
// What every sound has: the sample it plays and the channel it last started
// on, which the engine sets. The sample is shared with every sound of its
// file, so its distance and loop settings are the file's.
//
// Saved form of this part: chunk 1 the sample as an object reference, chunk 2
// the channel. A restored channel no longer plays this sound.

#include "base/RefCount.h"
#include "sfx/ISound.h"
#include "sfx/sounds/SoundSample.h"

class CBaseSound : public CTRefCount<ISound> {
public:
    // Null when the sound has none.
    CSoundSample* GetSample() const { return pSample; }
    void SetSample(CSoundSample* sample) { pSample = sample; }
    int GetChannel() const { return nChannel; }
    // The engine's channel for the sound's latest play.
    void SetChannel(int channel) {
        nChannel = channel;
        bChannelRestored = false;
    }
    // Whether the channel is the one the engine gave the latest play, not
    // one read back from a saved game: a restored sample takes over the
    // library sample of its name, so the library alone cannot tell whether
    // the channel still plays this sound.
    bool HasOwnChannel() const { return nChannel != -1 && !bChannelRestored; }

    // On the sample; nothing without one.
    void SetMinDistance(float distance) override;
    void SetLoop(bool looped, int loopStart, int loopEnd) override;
    // 0 without a sample.
    unsigned int GetLength() override;
    // 44000 without a sample.
    int GetFrequency() override;

protected:
    // Reading takes the sample only when it is a sound sample.
    void SerializeBase(IStructureSaver* saver);
    // Lets go of the sample and forgets the channel.
    void ClearContents() override;

private:
    CRefPtr<CSoundSample> pSample;
    int nChannel = -1;
    bool bChannelRestored = false;
};
