#include <chrono>
#include <vector>

#include "platform/fmod/SoundSystem.h"
#include "platform/fmod/Stream.h"

namespace {

constexpr auto SERVICE_PERIOD = std::chrono::milliseconds(10);

// Takes back the played buffers, refills them and keeps the source going;
// true once the stream has played to its end.
bool Service(CSoundSystem& sound, FSOUND_STREAM& stream) {
    const ALuint source = sound.channels[static_cast<size_t>(stream.channel)].source;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        ALint bytes = 0;
        alGetBufferi(buffer, AL_SIZE, &bytes);
        stream.framesDone +=
            static_cast<uint64_t>(bytes) / (2u * static_cast<unsigned>(stream.decoder->Channels()));
        QueueNextChunk(stream, source, buffer);
    }
    ALint queued = 0;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (queued == 0)
        return stream.endOfFile;
    // Ran dry before the refill: go on where it stopped.
    if (state == AL_STOPPED)
        alSourcePlay(source);
    return false;
}

}  // namespace

void CSoundSystem::StartStreamThread() {
    if (!oStreamThread.joinable())
        oStreamThread = std::thread([this] { StreamThreadLoop(); });
}

// The end callbacks run with the lock free, so that they may call the layer;
// a stream closed meanwhile is freed once its callback returns.
void CSoundSystem::StreamThreadLoop() {
    std::unique_lock guard(lock);
    while (!bStopStreams) {
        oWake.wait_for(guard, SERVICE_PERIOD, [this] { return bStopStreams; });
        if (bStopStreams)
            break;
        struct SEnded {
            FSOUND_STREAM* stream;
            FSOUND_STREAMCALLBACK callback;
            void* userData;
        };
        std::vector<SEnded> ended;
        for (FSOUND_STREAM* stream : streams) {
            if (stream->channel < 0 || channels[static_cast<size_t>(stream->channel)].paused)
                continue;
            if (!Service(*this, *stream))
                continue;
            HaltStream(stream);
            if (stream->endCallback != nullptr) {
                stream->inCallback = true;
                ended.push_back({stream, stream->endCallback, stream->endUserData});
            }
        }
        if (ended.empty())
            continue;
        guard.unlock();
        for (const SEnded& end : ended)
            end.callback(end.stream, nullptr, 0, end.userData);
        guard.lock();
        for (const SEnded& end : ended) {
            end.stream->inCallback = false;
            if (end.stream->closePending)
                FreeStream(end.stream);
        }
    }
}
