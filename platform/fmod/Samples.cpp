/*
 * Decodes sound from memory into 16-bit frames, uploads them to OpenAL and answers the sample
 * calls of the interface. Frames start in a sample's pcm; SampleBuffer puts them into an OpenAL
 * buffer when one is asked for, and DeleteSampleBuffer fetches them back, so that a sample
 * outlives the device. Sound().samples tells which pointers are live, and the system's lock is
 * held while it, the samples or the channels are touched. SampleBuffer, DeleteSampleBuffer and the
 * local helpers take no lock themselves. Loop points are stored first and wait in
 * loopPointsPending until OpenAL can accept them.
 */
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/fmod/SoundFile.h"
#include "platform/fmod/SoundSystem.h"
#include "platform/win32/DebugOutput.h"

namespace {

// Samples are short effects, decoded whole on the caller's thread; longer
// sound is streamed. 8 MiB holds 47 s of 16-bit stereo at 44.1 kHz; a
// sample that would decode to more is refused before it is decoded.
constexpr int64_t MAX_SAMPLE_BYTES = int64_t{8} << 20;
// Frames asked of the decoder at a time; pcm never grows more than this beyond what was really
// read.
constexpr int64_t DECODE_CHUNK_FRAMES = 65536;

// The frames of the bytes, or null when no decoder takes them or they are
// too long (`tooLong` then set).
std::unique_ptr<FSOUND_SAMPLE> Decode(const char* data, int length, bool& tooLong) {
    const std::unique_ptr<ISoundDecoder> decoder =
        OpenSoundMemory(reinterpret_cast<const unsigned char*>(data), static_cast<size_t>(length));
    if (!decoder)
        return nullptr;
    const int64_t total = decoder->Frames();
    if (total <= 0)
        return nullptr;
    // The header's length bounds the decoding below.
    const int channels = decoder->Channels();
    // Two bytes for each value: 8388608 bytes are 4194304 mono frames or 2097152 stereo ones.
    const int64_t maxFrames = MAX_SAMPLE_BYTES / (2 * channels);
    if (total > maxFrames) {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "FSOUND_Sample_Load: %lld frames of sound are more than a sample holds (%lld MiB); "
                      "longer sound is streamed\n",
                      static_cast<long long>(total), static_cast<long long>(MAX_SAMPLE_BYTES >> 20));
        OutputDebugStringA(message);
        tooLong = true;
        return nullptr;
    }
    auto sample = std::make_unique<FSOUND_SAMPLE>();
    sample->channels = channels;
    sample->frequency = decoder->Frequency();
    // Chunk by chunk: a header may promise frames the data does not hold.
    const auto width = static_cast<size_t>(channels);
    int64_t frames = 0;
    for (;;) {
        // The last chunk is the remainder: 150000 frames are read as 65536, 65536 and 18928, after
        // which nothing is wanted and the loop ends.
        const int64_t wanted = std::min(DECODE_CHUNK_FRAMES, total - frames);
        if (wanted <= 0)
            break;
        sample->pcm.resize(static_cast<size_t>(frames + wanted) * width);
        // Channels are interleaved in pcm, so a frame offset is multiplied by the channel count.
        const int64_t read = decoder->Read(sample->pcm.data() + frames * channels, wanted);
        frames += read;
        // A short read is the end of the data, whatever the header said.
        if (read < wanted)
            break;
    }
    if (frames <= 0)
        return nullptr;
    // Cuts the tail that a short last read left unfilled; the frame count below is likewise what
    // was decoded, and loop points are checked against it.
    sample->pcm.resize(static_cast<size_t>(frames) * width);
    sample->pcm.shrink_to_fit();
    sample->frames = static_cast<unsigned int>(frames);
    return sample;
}

// Loop points reach the buffer only while no channel holds it.
void ApplyLoopPoints(FSOUND_SAMPLE& sample) {
    // Without a buffer the points stay in the sample, and SampleBuffer applies them after the
    // upload.
    if (sample.buffer == 0)
        return;
    const ALint points[] = {sample.loopStart, sample.loopEnd};
    // Clears an older error, so that the check below speaks of this call alone.
    alGetError();
    alBufferiv(sample.buffer, AL_LOOP_POINTS_SOFT, points);
    // Points that OpenAL refuses stay pending, and the next SampleBuffer call tries again.
    sample.loopPointsPending = alGetError() != AL_NO_ERROR;
}

// OpenAL Soft's buffer mapping, by which a buffer is read back; without it
// the layer keeps its own copy of every sample's frames.
constexpr unsigned int MAP_READ_BIT = 0x1;

// Entry points of the extension, fetched at run time because an OpenAL library need not have them.
struct SBufferMapping {
    using Storage = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei, unsigned int);
    using Map = void*(AL_APIENTRY*)(ALuint, ALsizei, ALsizei, unsigned int);
    using Unmap = void(AL_APIENTRY*)(ALuint);
    Storage storage;
    Map map;
    Unmap unmap;
};

// Null without the extension; asked with a context current.
const SBufferMapping* BufferMapping() {
    // Looked up once, on the first call; whether the extension is present is asked anew each time,
    // as the current context may have changed.
    static const SBufferMapping mapping = {
        reinterpret_cast<SBufferMapping::Storage>(alGetProcAddress("alBufferStorageSOFT")),
        reinterpret_cast<SBufferMapping::Map>(alGetProcAddress("alMapBufferSOFT")),
        reinterpret_cast<SBufferMapping::Unmap>(alGetProcAddress("alUnmapBufferSOFT")),
    };
    const bool present = alIsExtensionPresent("AL_SOFT_map_buffer") == AL_TRUE ||
                         alIsExtensionPresent("AL_SOFTX_map_buffer") == AL_TRUE;
    return present && mapping.storage != nullptr && mapping.map != nullptr && mapping.unmap != nullptr
               ? &mapping
               : nullptr;
}

// Looks the pointer up without reading through it, so a freed or foreign one is turned away. The
// caller holds the lock, and must keep it while it uses the sample.
FSOUND_SAMPLE* KnownSample(FSOUND_SAMPLE* sample) {
    return sample != nullptr && Sound().samples.contains(sample) ? sample : nullptr;
}

}  // namespace

// Creates the buffer on the first request and returns the same one afterwards, until the device
// closes. The result is 0 when there are no frames to upload or OpenAL refuses them. Pending loop
// points are applied here too, if no channel is using the sample.
ALuint CSoundSystem::SampleBuffer(FSOUND_SAMPLE* sample) {
    if (sample->buffer == 0) {
        if (sample->pcm.empty())
            return 0;
        alGetError();
        alGenBuffers(1, &sample->buffer);
        const ALenum format = sample->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const auto bytes = static_cast<ALsizei>(sample->pcm.size() * sizeof(int16_t));
        // Read access has to be requested when the storage is made; a buffer filled by
        // alBufferData could not be mapped later.
        const SBufferMapping* mapping = BufferMapping();
        if (mapping != nullptr)
            mapping->storage(sample->buffer, format, sample->pcm.data(), bytes, sample->frequency,
                             MAP_READ_BIT);
        else
            alBufferData(sample->buffer, format, sample->pcm.data(), bytes, sample->frequency);
        // On failure pcm is still whole, so a later call can upload again.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &sample->buffer);
            sample->buffer = 0;
            return 0;
        }
        // OpenAL's copy is the one kept; it is read back when the device
        // closes.
        if (mapping != nullptr)
            std::vector<int16_t>().swap(sample->pcm);
        // A new buffer knows nothing of points set before it existed, or set on the buffer of an
        // earlier device. An empty range is not sent.
        sample->loopPointsPending = sample->loopEnd > sample->loopStart;
    }
    if (sample->loopPointsPending) {
        // Channels whose sound ended no longer hold the buffer.
        for (SChannel& channel : channels)
            RefreshChannel(channel);
        // OpenAL refuses new loop points for a buffer attached to a source, so they wait for a
        // later call.
        if (!IsSampleInUse(sample))
            ApplyLoopPoints(*sample);
    }
    return sample->buffer;
}

// Gives up the buffer but keeps the sample usable: the next SampleBuffer call uploads the frames
// again. CloseDevice calls this after deleting the sources and while the context is still current,
// which the mapping and the deletion both need.
void CSoundSystem::DeleteSampleBuffer(FSOUND_SAMPLE* sample) {
    if (sample->buffer == 0)
        return;
    const SBufferMapping* mapping = BufferMapping();
    // A filled pcm means the layer kept its own copy, and nothing has to be read back.
    if (mapping != nullptr && sample->pcm.empty()) {
        // 1000 stereo frames are 2000 values, or 4000 bytes.
        const size_t values = static_cast<size_t>(sample->frames) * static_cast<size_t>(sample->channels);
        const auto bytes = static_cast<ALsizei>(values * sizeof(int16_t));
        if (const void* frames = mapping->map(sample->buffer, 0, bytes, MAP_READ_BIT)) {
            const auto* first = static_cast<const int16_t*>(frames);
            // Copied before the unmapping, after which the pointer is no longer valid.
            sample->pcm.assign(first, first + values);
            mapping->unmap(sample->buffer);
        }
    }
    alDeleteBuffers(1, &sample->buffer);
    sample->buffer = 0;
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int /*index*/, const char* data, unsigned int mode, int length) {
    if ((mode & FSOUND_LOADMEMORY) == 0 || data == nullptr || length <= 0) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return nullptr;
    }
    bool tooLong = false;
    // Decoded before the lock is taken, so a long decode does not hold up the no-sound clock or
    // other callers.
    std::unique_ptr<FSOUND_SAMPLE> sample = Decode(data, length, tooLong);
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (!sample) {
        Fail(tooLong ? FMOD_ERR_MEMORY : FMOD_ERR_FILE_FORMAT);
        return nullptr;
    }
    if ((mode & FSOUND_LOOP_NORMAL) != 0)
        sample->loopMode = FSOUND_LOOP_NORMAL;
    // Registered while the unique_ptr still owns it, so a failing insertion leaks nothing. From
    // the release on, the sample lives until FSOUND_Sample_Free deletes it.
    sound.samples.insert(sample.get());
    return sample.release();
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (KnownSample(sample) == nullptr)
        return;
    // Channels let go first, because OpenAL will not delete a buffer that a source still holds.
    for (SChannel& channel : sound.channels) {
        if (channel.sample == sample)
            sound.ReleaseChannel(channel);
    }
    // Deleted directly, without the reading back of DeleteSampleBuffer, since the frames go with
    // the sample.
    if (sample->buffer != 0)
        alDeleteBuffers(1, &sample->buffer);
    sound.samples.erase(sample);
    delete sample;
}

signed char FSOUND_Sample_SetLoopMode(FSOUND_SAMPLE* sample, unsigned int loopMode) {
    const std::lock_guard guard(Sound().lock);
    if (KnownSample(sample) == nullptr || (loopMode != FSOUND_LOOP_OFF && loopMode != FSOUND_LOOP_NORMAL))
        return Fail(FMOD_ERR_INVALID_PARAM);
    sample->loopMode = loopMode;
    return true;
}

// The caller's end is the last frame played, while the stored one is the frame after it, as OpenAL
// expects. In a sample of 1000 frames, 0 and 999 loop the whole and are stored as 0 and 1000; an
// end of 1000 is refused.
signed char FSOUND_Sample_SetLoopPoints(FSOUND_SAMPLE* sample, int start, int end) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (KnownSample(sample) == nullptr || start < 0 || end < start ||
        static_cast<unsigned int>(end) >= sample->frames)
        return Fail(FMOD_ERR_INVALID_PARAM);
    sample->loopStart = start;
    sample->loopEnd = end + 1;
    // Set before the attempt, so the points are not lost when the sample is in use or has no
    // buffer yet.
    sample->loopPointsPending = true;
    if (!sound.IsSampleInUse(sample))
        ApplyLoopPoints(*sample);
    return true;
}

// Counts frames, not bytes or values. An unknown sample gives 0 and leaves the last error as it
// was.
unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
    const std::lock_guard guard(Sound().lock);
    return KnownSample(sample) != nullptr ? sample->frames : 0;
}

// Any of the four pointers may be null and is then skipped. Only the frequency comes from the
// sample; the rest are constants.
signed char FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan,
                                      int* priority) {
    const std::lock_guard guard(Sound().lock);
    if (KnownSample(sample) == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    if (frequency != nullptr)
        *frequency = sample->frequency;
    if (volume != nullptr)
        *volume = 255;
    if (pan != nullptr)
        *pan = 128;
    if (priority != nullptr)
        *priority = 128;
    return true;
}

signed char FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float minimum, float maximum) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    // Written as negated comparisons so that a NaN distance is refused as well.
    if (KnownSample(sample) == nullptr || !(minimum > 0.0f) || !(maximum >= minimum))
        return Fail(FMOD_ERR_INVALID_PARAM);
    sample->minDistance = minimum;
    sample->maxDistance = maximum;
    // Positional channels that already hold the sample take the new distances at once.
    for (SChannel& channel : sound.channels) {
        if (channel.positional && channel.sample == sample) {
            alSourcef(channel.source, AL_REFERENCE_DISTANCE, minimum);
            alSourcef(channel.source, AL_MAX_DISTANCE, maximum);
        }
    }
    return true;
}
