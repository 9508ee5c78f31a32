/*
 * Plays samples on numbered channels, each backed by one OpenAL source, and lets callers steer
 * them by number. A channel is reserved, reset to a neutral 2D state, given its buffer and
 * started; it comes free by an explicit stop or when a later call looks at it and finds its source
 * stopped. The FSOUND functions hold the sound system's lock for their whole run, while the
 * CSoundSystem methods here take none and count on the caller holding it. Channels that carry a
 * stream share most of these controls, but halting them is left to the stream's own code.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/fmod/SoundSystem.h"
#include "platform/fmod/Stream.h"

// Finds free channels as well as reserved ones; callers that need a sound on the channel go
// through ReservedChannel.
SChannel* CSoundSystem::FindChannel(int channel) {
    if (channel < 0 || static_cast<size_t>(channel) >= channels.size())
        return nullptr;
    return &channels[static_cast<size_t>(channel)];
}

// Nothing reports the end of a sound, so the source is polled whenever the channel matters. A
// paused or not yet started source does not read AL_STOPPED and keeps its channel, and a channel
// without a sample is left alone.
void CSoundSystem::RefreshChannel(SChannel& channel) {
    // A looping sample never ends by itself.
    if (!channel.reserved || channel.sample == nullptr || channel.looping)
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED)
        ReleaseChannel(channel);
}

void CSoundSystem::ReleaseChannel(SChannel& channel) {
    // With a stream on the channel, HaltStream does the whole job and the fields below are not
    // touched here.
    if (channel.stream != nullptr) {
        HaltStream(channel.stream);
        return;
    }
    alSourceStop(channel.source);
    // The stop must come first, as OpenAL refuses to change the buffer of a playing or paused
    // source. Detaching matters too: a buffer still attached to a source cannot be deleted.
    alSourcei(channel.source, AL_BUFFER, 0);
    channel.reserved = false;
    channel.paused = false;
    channel.looping = false;
    channel.sample = nullptr;
}

// Gives the lowest free number, already reserved, so a caller that then fails must clear the flag
// itself. Refreshing on the way makes channels of finished sounds usable at once; a sound still
// going is not displaced, and -1 means that none is free.
int CSoundSystem::TakeFreeChannel() {
    for (size_t i = 0; i < channels.size(); ++i) {
        RefreshChannel(channels[i]);
        if (!channels[i].reserved) {
            channels[i].reserved = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CSoundSystem::ResetSource(SChannel& channel) {
    // Rewound, not stopped: a stopped source reads as a sound that ended.
    alSourceRewind(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    alSourcei(channel.source, AL_LOOPING, AL_FALSE);
    alSourcef(channel.source, AL_GAIN, 1.0f);
    alSourcef(channel.source, AL_PITCH, 1.0f);
    const float still[] = {0.0f, 0.0f, 0.0f};
    alSourcefv(channel.source, AL_VELOCITY, still);
    channel.paused = false;
    channel.looping = false;
    channel.positional = false;
    channel.pan = 128;
    channel.startOffset = 0;
    // Position is taken from the listener and roll-off is zero, which makes the channel 2D.
    // FSOUND_3D_SetAttributes undoes both; ApplyPan below needs `positional` already cleared, or
    // it would do nothing.
    alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(channel.source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(channel.source, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcef(channel.source, AL_MAX_DISTANCE, std::numeric_limits<float>::max());
    ApplyPan(channel);
}

// A 2D channel sits one unit from the listener, on the side its pan says,
// and distance does not weaken it.
void CSoundSystem::ApplyPan(SChannel& channel) {
    if (channel.positional)
        return;
    // Pan 128 gives 0, the middle; 192 gives 64/127, about 0.50, and so a z of about -0.86, still
    // one unit away. Pan 0 gives -128/127, just past -1, and without the clamp the square root
    // below would be taken of a negative number.
    const float side =
        channel.pan == FSOUND_STEREOPAN ? 0.0f : std::clamp((channel.pan - 128) / 127.0f, -1.0f, 1.0f);
    const float place[] = {side, 0.0f, -std::sqrt(1.0f - side * side)};
    alSourcefv(channel.source, AL_POSITION, place);
}

// Does not refresh the channels: a sample that has played out still counts as used until some call
// releases its channel, which is also when its buffer leaves the source.
bool CSoundSystem::IsSampleInUse(const FSOUND_SAMPLE* sample) const {
    return std::any_of(channels.begin(), channels.end(), [sample](const SChannel& channel) {
        return channel.reserved && channel.sample == sample;
    });
}

namespace {

// The reserved channel of that number; null for any other.
SChannel* ReservedChannel(int number) {
    CSoundSystem& sound = Sound();
    SChannel* channel = sound.FindChannel(number);
    // The refresh may release the channel, so the flag is tested only afterwards. The number of a
    // sound that has ended is thereby treated like one that never existed.
    if (channel != nullptr)
        sound.RefreshChannel(*channel);
    return channel != nullptr && channel->reserved ? channel : nullptr;
}

int NoChannel(int error) {
    Fail(error);
    return -1;
}

}  // namespace

int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* /*dsp*/, signed char startPaused) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (!sound.IsOpen())
        return NoChannel(FMOD_ERR_UNINITIALIZED);
    // The pointer is looked up before anything is read through it, so one that is not in the table
    // is refused without being followed.
    if (sample == nullptr || !sound.samples.contains(sample))
        return NoChannel(FMOD_ERR_INVALID_PARAM);
    int number = channel;
    if (channel == FSOUND_FREE) {
        number = sound.TakeFreeChannel();
    } else if (SChannel* chosen = sound.FindChannel(channel)) {
        // A channel asked for by number is taken over, whatever it was playing.
        sound.ReleaseChannel(*chosen);
        chosen->reserved = true;
    } else {
        number = -1;
    }
    if (number < 0)
        return NoChannel(FMOD_ERR_CHANNEL_ALLOC);
    SChannel& taken = sound.channels[static_cast<size_t>(number)];
    sound.ResetSource(taken);
    const ALuint buffer = sound.SampleBuffer(sample);
    if (buffer == 0) {
        // Gives back the reservation made above; otherwise the channel would stay taken with no
        // sample, and RefreshChannel would not free it.
        taken.reserved = false;
        return NoChannel(FMOD_ERR_MEMORY);
    }
    taken.reserved = true;
    taken.sample = sample;
    alSourcei(taken.source, AL_BUFFER, static_cast<ALint>(buffer));
    taken.looping = (sample->loopMode & FSOUND_LOOP_NORMAL) != 0;
    alSourcei(taken.source, AL_LOOPING, taken.looping ? AL_TRUE : AL_FALSE);
    // A paused start leaves the source in AL_INITIAL, from where FSOUND_SetPaused can start it
    // later.
    taken.paused = startPaused != 0;
    if (!taken.paused)
        alSourcePlay(taken.source);
    return number;
}

signed char FSOUND_StopSound(int channel) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    SChannel* found = ReservedChannel(channel);
    if (found == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    sound.ReleaseChannel(*found);
    return true;
}

signed char FSOUND_SetPaused(int channel, signed char paused) {
    const std::lock_guard guard(Sound().lock);
    SChannel* found = ReservedChannel(channel);
    if (found == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    found->paused = paused != 0;
    // The state decides whether OpenAL is called, because alSourcePlay on a source that is already
    // playing would start it again from the beginning. A stopped source is not revived here.
    ALint state = AL_STOPPED;
    alGetSourcei(found->source, AL_SOURCE_STATE, &state);
    if (found->paused && state == AL_PLAYING)
        alSourcePause(found->source);
    else if (!found->paused && (state == AL_PAUSED || state == AL_INITIAL))
        alSourcePlay(found->source);
    return true;
}

signed char FSOUND_SetVolume(int channel, int volume) {
    const std::lock_guard guard(Sound().lock);
    SChannel* found = ReservedChannel(channel);
    if (found == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    // Volumes outside 0 to 255 are clamped; 64 becomes a gain of about 0.25.
    alSourcef(found->source, AL_GAIN, static_cast<float>(std::clamp(volume, 0, 255)) / 255.0f);
    return true;
}

signed char FSOUND_SetPan(int channel, int pan) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    SChannel* found = ReservedChannel(channel);
    if (found == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    // FSOUND_STEREOPAN is kept unclamped so that ApplyPan can recognise it. On a positional
    // channel the pan is stored but not heard.
    found->pan = pan == FSOUND_STEREOPAN ? pan : std::clamp(pan, 0, 255);
    sound.ApplyPan(*found);
    return true;
}

signed char FSOUND_SetCurrentPosition(int channel, unsigned int offset) {
    const std::lock_guard guard(Sound().lock);
    SChannel* found = ReservedChannel(channel);
    // The offset counts frames and must lie before the sample's end, so a sample of 1000 frames
    // takes 0 to 999. A channel without a sample is refused.
    if (found == nullptr || found->sample == nullptr || offset >= found->sample->frames)
        return Fail(FMOD_ERR_INVALID_PARAM);
    alSourcei(found->source, AL_SAMPLE_OFFSET, static_cast<ALint>(offset));
    found->startOffset = offset;
    return true;
}

unsigned int FSOUND_GetCurrentPosition(int channel) {
    const std::lock_guard guard(Sound().lock);
    SChannel* found = ReservedChannel(channel);
    if (found == nullptr)
        return 0;
    // A source not yet started keeps its offset for the start but reads 0.
    ALint state = AL_INITIAL;
    alGetSourcei(found->source, AL_SOURCE_STATE, &state);
    if (state == AL_INITIAL)
        return found->startOffset;
    ALint offset = 0;
    alGetSourcei(found->source, AL_SAMPLE_OFFSET, &offset);
    // A stream's finished frames are added to the source's own offset: 44100 done and an offset of
    // 500 give 44600. For a plain sample the offset stands alone.
    const uint64_t done = found->stream != nullptr ? found->stream->framesDone : 0;
    return static_cast<unsigned int>(done + static_cast<uint64_t>(std::max(offset, 0)));
}

// True for a paused channel too, since only the reservation counts; FSOUND_GetChannelsPlaying
// leaves paused ones out.
signed char FSOUND_IsPlaying(int channel) {
    const std::lock_guard guard(Sound().lock);
    return ReservedChannel(channel) != nullptr;
}

FSOUND_SAMPLE* FSOUND_GetCurrentSample(int channel) {
    const std::lock_guard guard(Sound().lock);
    SChannel* found = ReservedChannel(channel);
    return found != nullptr ? found->sample : nullptr;
}

int FSOUND_GetChannelsPlaying() {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    int playing = 0;
    for (SChannel& channel : sound.channels) {
        sound.RefreshChannel(channel);
        ALint state = AL_STOPPED;
        alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
        if (channel.reserved && state == AL_PLAYING)
            ++playing;
    }
    return playing;
}

// Positions arrive left-handed (z ahead); OpenAL's z points behind.
signed char FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    SChannel* found = ReservedChannel(channel);
    if (found == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    // The distances and the roll-off follow their own calls afterwards.
    if (!found->positional) {
        found->positional = true;
        alSourcei(found->source, AL_SOURCE_RELATIVE, AL_FALSE);
        // Takes the factor set so far; FSOUND_3D_Listener_SetRolloffFactor later reaches only
        // channels already marked positional.
        alSourcef(found->source, AL_ROLLOFF_FACTOR, sound.rolloffFactor);
        if (found->sample != nullptr) {
            alSourcef(found->source, AL_REFERENCE_DISTANCE, found->sample->minDistance);
            alSourcef(found->source, AL_MAX_DISTANCE, found->sample->maxDistance);
        }
    }
    if (position != nullptr) {
        const float place[] = {position[0], position[1], -position[2]};
        alSourcefv(found->source, AL_POSITION, place);
    }
    if (velocity != nullptr) {
        const float speed[] = {velocity[0], velocity[1], -velocity[2]};
        alSourcefv(found->source, AL_VELOCITY, speed);
    }
    return true;
}
