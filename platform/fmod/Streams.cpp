/*
 * Opens, plays, halts and closes streams, and decodes the chunks they play. FSOUND_Stream_OpenFile
 * puts a stream into the system's set, and the other calls accept a stream only while it is there
 * and not waiting to be freed. Playing ties it to one channel and fills its buffers. From then on
 * the stream thread calls QueueNextChunk for each buffer it takes back, until the end of the file
 * leaves the queue empty. HaltStream undoes what playing set up, and FreeStream deletes the
 * stream.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/fmod/SoundFile.h"
#include "platform/fmod/SoundSystem.h"
#include "platform/fmod/Stream.h"
#include "platform/win32/Paths.h"

namespace {

FSOUND_STREAM* KnownStream(FSOUND_STREAM* stream) {
    CSoundSystem& sound = Sound();
    // The set is asked before closePending is read, so a pointer to a stream already freed is
    // compared but not followed.
    return stream != nullptr && sound.streams.contains(stream) && !stream->closePending ? stream : nullptr;
}

}  // namespace

bool QueueNextChunk(FSOUND_STREAM& stream, ALuint source, ALuint buffer) {
    if (stream.endOfFile)
        return false;
    ISoundDecoder& decoder = *stream.decoder;
    const int channels = decoder.Channels();
    stream.scratch.resize(FSOUND_STREAM::BUFFER_FRAMES * static_cast<size_t>(channels));
    int64_t frames = 0;
    // Goes round until the chunk is full or the file gives out. A looping file of 20000 frames
    // fills two chunks, then joins its last 3616 frames to 4576 from its start. One of 3000 frames
    // rewinds twice within a chunk: 3000 + 3000 + 2192.
    for (bool rewound = false;;) {
        const int64_t read =
            decoder.Read(stream.scratch.data() + frames * channels, FSOUND_STREAM::BUFFER_FRAMES - frames);
        frames += read;
        if (frames == FSOUND_STREAM::BUFFER_FRAMES)
            break;
        // The loop point falls inside the chunk, so that the source never
        // waits for the next one there. A file that gives nothing from its
        // start has nothing to loop.
        if (!stream.looping || (rewound && read <= 0) || !decoder.Rewind()) {
            stream.endOfFile = true;
            break;
        }
        rewound = true;
    }
    // A file of exactly 16384 frames ends here on the third call, with nothing left to queue.
    if (frames <= 0)
        return false;
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, stream.scratch.data(), static_cast<ALsizei>(frames * channels * 2),
                 decoder.Frequency());
    alSourceQueueBuffers(source, 1, &buffer);
    return true;
}

void CSoundSystem::HaltStream(FSOUND_STREAM* stream) {
    if (stream->channel < 0)
        return;
    SChannel& channel = channels[static_cast<size_t>(stream->channel)];
    // The order matters: OpenAL lets go of a queue only on a stopped source, and refuses to delete
    // buffers still attached to one.
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, 0);
    alDeleteBuffers(FSOUND_STREAM::BUFFER_COUNT, stream->buffers.data());
    stream->buffers = {};
    channel.reserved = false;
    channel.paused = false;
    channel.stream = nullptr;
    stream->channel = -1;
}

void CSoundSystem::FreeStream(FSOUND_STREAM* stream) {
    HaltStream(stream);
    // Changes the set, so it must not run while a loop walks over streams.
    streams.erase(stream);
    delete stream;
}

// Only one or two channels of a rate OpenAL takes.
FSOUND_STREAM* FSOUND_Stream_OpenFile(const char* fileName, unsigned int mode, int /*length*/) {
    if (fileName == nullptr) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return nullptr;
    }
    auto stream = std::make_unique<FSOUND_STREAM>();
    stream->looping = (mode & FSOUND_LOOP_NORMAL) != 0;
    // Only a file that is there can be of a wrong format.
    const std::string path = ToNativePath(fileName);
    std::error_code ignored;
    const bool found = std::filesystem::is_regular_file(path, ignored);
    // Decoder setup happens before the lock is taken, so a slow disk does not hold up the stream
    // thread's refills.
    if (found)
        stream->decoder = OpenSoundFile(path);
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (!stream->decoder) {
        Fail(found ? FMOD_ERR_FILE_FORMAT : FMOD_ERR_FILE_NOTFOUND);
        return nullptr;
    }
    sound.streams.insert(stream.get());
    return stream.release();
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (!sound.IsOpen() || KnownStream(stream) == nullptr) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return -1;
    }
    // Gives back the stream's own channel first, so a restart finds one even when all the others
    // are taken. If no channel is found after this, the stream stays stopped.
    sound.HaltStream(stream);
    int number = -1;
    if (channel == FSOUND_FREE) {
        number = sound.TakeFreeChannel();
    } else if (SChannel* chosen = sound.FindChannel(channel)) {
        sound.ReleaseChannel(*chosen);
        chosen->reserved = true;
        number = channel;
    }
    if (number < 0) {
        Fail(FMOD_ERR_CHANNEL_ALLOC);
        return -1;
    }
    SChannel& taken = sound.channels[static_cast<size_t>(number)];
    sound.ResetSource(taken);
    taken.reserved = true;
    taken.stream = stream;
    stream->channel = number;
    stream->endOfFile = false;
    stream->framesDone = 0;
    stream->decoder->Rewind();
    alGenBuffers(FSOUND_STREAM::BUFFER_COUNT, stream->buffers.data());
    // A short file leaves some buffers unqueued: 10000 frames fill one with 8192 and one with
    // 1808, and the third call returns false.
    for (ALuint buffer : stream->buffers) {
        if (!QueueNextChunk(*stream, taken.source, buffer))
            break;
    }
    alSourcePlay(taken.source);
    return number;
}

signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                         void* userData) {
    const std::lock_guard guard(Sound().lock);
    if (KnownStream(stream) == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    stream->endCallback = callback;
    stream->endUserData = userData;
    return true;
}

signed char FSOUND_Stream_SetSynchCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                           void* /*userData*/) {
    const std::lock_guard guard(Sound().lock);
    return KnownStream(stream) != nullptr && callback == nullptr ? true : Fail(FMOD_ERR_INVALID_PARAM);
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    CSoundSystem& sound = Sound();
    const std::lock_guard guard(sound.lock);
    if (KnownStream(stream) == nullptr)
        return Fail(FMOD_ERR_INVALID_PARAM);
    if (stream->inCallback) {
        // The callback may have started the stream again, so it is halted here; the stream thread
        // still holds the pointer and frees it afterwards.
        sound.HaltStream(stream);
        stream->closePending = true;
    } else {
        sound.FreeStream(stream);
    }
    return true;
}
