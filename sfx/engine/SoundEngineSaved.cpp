// The engine's saved state. Sound effects that played when the game was
// saved do not resume; the melody starts again from its beginning.
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "sfx/engine/SoundEngine.h"
#include "sfx/engine/StreamLock.h"

namespace {

constexpr ChunkID CHUNK_STREAM_VOLUME = 1;
constexpr ChunkID CHUNK_STREAM_PLAYING = 2;
constexpr ChunkID CHUNK_OUTPUT_ACTIVE = 3;
constexpr ChunkID CHUNK_LAST_REAL_TIME = 4;
constexpr ChunkID CHUNK_STREAM_CHANNEL = 5;
constexpr ChunkID CHUNK_LISTENER_DISTANCE = 6;
constexpr ChunkID CHUNK_RESERVED = 7;
constexpr ChunkID CHUNK_FADE_OFF = 9;
constexpr ChunkID CHUNK_CURRENT_MELODY = 10;
constexpr ChunkID CHUNK_QUEUED_MELODY = 11;
constexpr ChunkID CHUNK_ALL_PAUSED = 12;
constexpr ChunkID CHUNK_STREAM_PAUSED = 13;

constexpr ChunkID CHUNK_MELODY_LOOPED = 1;
constexpr ChunkID CHUNK_MELODY_NAME = 2;

}  // namespace

int CSoundEngine::SMelodyInfo::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_MELODY_LOOPED, looped);
    SerializeChunk(saver, CHUNK_MELODY_NAME, name);
    return 0;
}

int CSoundEngine::Serialize(IStructureSaver* saver) {
    const bool reading = saver->IsReading();
    if (reading) {
        // A fade of the game being left ends first, as at Stop, and starts
        // nothing of that game; its worker needs the lock to end.
        {
            const CStreamLock lock;
            oCurrentMelody.name.clear();
            oQueuedMelody.name.clear();
        }
        oFadeOff.Stop();
    }
    const CStreamLock lock;
    if (reading) {
        ReadDataFolder();
        CloseStream();
        mSoundChannels.clear();
        mChannelSounds.clear();
        nStreamEndTime = nLastRealTime;
    }
    SerializeChunk(saver, CHUNK_STREAM_VOLUME, fStreamVolume);
    if (reading)
        fStreamVolume = UnitVolume(fStreamVolume);
    SerializeChunk(saver, CHUNK_STREAM_PLAYING, bStreamPlaying);
    SerializeChunk(saver, CHUNK_OUTPUT_ACTIVE, bOutputActive);
    SerializeChunk(saver, CHUNK_LAST_REAL_TIME, nLastRealTime);
    SerializeChunk(saver, CHUNK_STREAM_CHANNEL, nStreamChannel);
    SerializeChunk(saver, CHUNK_LISTENER_DISTANCE, fListenerDistance);
    // Nothing uses these bytes; a new save writes zeros.
    if (!reading)
        vReserved.fill(0);
    saver->DataChunk(CHUNK_RESERVED, vReserved.data(), static_cast<int>(vReserved.size()));
    SerializeChunk(saver, CHUNK_FADE_OFF, oFadeOff);
    SerializeChunk(saver, CHUNK_CURRENT_MELODY, oCurrentMelody);
    SerializeChunk(saver, CHUNK_QUEUED_MELODY, oQueuedMelody);
    SerializeChunk(saver, CHUNK_ALL_PAUSED, bAllPaused);
    SerializeChunk(saver, CHUNK_STREAM_PAUSED, bStreamPaused);
    if (!reading)
        return 0;
    // Nothing plays until the melody starts again: the saved flag and
    // channel belong to the game that wrote them.
    bStreamPlaying = false;
    if (oFadeOff.TakeEndedFade()) {
        // The fade had no time left: its melody stops, and the queued one
        // follows, as at a fade's end.
        oCurrentMelody.name.clear();
        EndStream();
    } else if (!oCurrentMelody.name.empty() && bStreamsEnabled) {
        StartMelody(oCurrentMelody);
    }
    return 0;
}
