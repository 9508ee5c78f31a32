/*
 * Passes a sound's distance, loop, length and frequency calls on to the sample it holds, with
 * fixed answers when it has none, and saves that sample together with the channel number.
 */
#include "sfx/sounds/BaseSound.h"

#include "base/SavedReference.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr ChunkID CHUNK_SAMPLE = 1;
constexpr ChunkID CHUNK_CHANNEL = 2;
constexpr int NO_SAMPLE_FREQUENCY = 44000;

}  // namespace

void CBaseSound::SetMinDistance(float distance) {
    if (pSample)
        pSample->SetMinDistance(distance);
}

void CBaseSound::SetLoop(bool looped, int loopStart, int loopEnd) {
    if (pSample)
        pSample->SetLoop(looped, loopStart, loopEnd);
}

unsigned int CBaseSound::GetLength() { return pSample ? pSample->GetLength() : 0; }

int CBaseSound::GetFrequency() { return pSample ? pSample->GetFrequency() : NO_SAMPLE_FREQUENCY; }

void CBaseSound::SerializeBase(IStructureSaver* saver) {
    SerializeSharedReference(saver, CHUNK_SAMPLE, pSample, {CLASS_ID_SOUND_SAMPLE});
    // Reading fills nChannel directly instead of through SetChannel, and the flag set next keeps
    // HasOwnChannel false until SetChannel is called again.
    saver->DataChunk(CHUNK_CHANNEL, &nChannel, sizeof(nChannel));
    if (saver->IsReading())
        bChannelRestored = true;
}

void CBaseSound::ClearContents() {
    pSample.Reset();
    nChannel = -1;
    bChannelRestored = false;
}
