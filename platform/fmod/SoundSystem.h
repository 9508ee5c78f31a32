#pragma once
// The layer's state, shared by its calls and its threads. One lock guards
// all of it; every FSOUND_ call takes it for its length, and the stream
// thread takes it for everything but the end callbacks. Functions here
// expect the lock held, but for the threads' start and stop. The stream
// thread, once started, lasts as long as the process, so that no call (an
// end callback's included) ever waits for a callback to end.

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/fmod/fmod.h"

struct FSOUND_SAMPLE {
    // 16-bit frames, interleaved. Once OpenAL holds them in the buffer, and
    // can hand them back, they are dropped here and read back when the
    // device closes, so that the sample outlives a device.
    std::vector<int16_t> pcm;
    int channels = 1;
    int frequency = 44100;
    unsigned int frames = 0;
    unsigned int loopMode = FSOUND_LOOP_OFF;
    // Frames, the end excluded; none while start == end.
    ALint loopStart = 0;
    ALint loopEnd = 0;
    // Loop points wait here while a channel holds the buffer.
    bool loopPointsPending = false;
    float minDistance = 1.0f;
    float maxDistance = 1000000000.0f;
    // Made on the first play with the current device.
    ALuint buffer = 0;
};

struct SChannel {
    ALuint source = 0;
    bool reserved = false;
    bool paused = false;
    // Set at the start from the sample's loop mode.
    bool looping = false;
    bool positional = false;
    int pan = 128;
    // Where a channel started paused will begin.
    unsigned int startOffset = 0;
    FSOUND_SAMPLE* sample = nullptr;
    FSOUND_STREAM* stream = nullptr;
};

class CSoundSystem {
public:
    // A program that ends without FSOUND_Close, or unloads the layer, still
    // ends its threads and closes the device.
    ~CSoundSystem();

    // Stops every channel and stream and closes the device.
    void CloseDevice();

    std::mutex lock;

    int outputType = FSOUND_OUTPUT_DSOUND;
    int driver = -1;
    std::atomic<int> lastError{FMOD_ERR_NONE};
    float distanceFactor = 1.0f;
    float rolloffFactor = 1.0f;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<SChannel> channels;
    // Every sample and stream not yet freed or closed.
    std::set<FSOUND_SAMPLE*> samples;
    std::set<FSOUND_STREAM*> streams;

    bool IsOpen() const { return context != nullptr; }
    // The channel of that number; null for -1, a number past the channels
    // or a closed system.
    SChannel* FindChannel(int channel);
    // A reserved channel whose sample ended by itself is free again.
    void RefreshChannel(SChannel& channel);
    // Stops the channel's sound and frees it; a stream on it stops too.
    void ReleaseChannel(SChannel& channel);
    // The first free channel's number; -1 when all are taken.
    int TakeFreeChannel();
    // Back to 2D, centred, full volume, no buffer, not looping.
    void ResetSource(SChannel& channel);
    // Places a 2D channel's source by its pan.
    void ApplyPan(SChannel& channel);
    // The sample's buffer with the current device; 0 when it cannot be made.
    ALuint SampleBuffer(FSOUND_SAMPLE* sample);
    // Deletes the sample's buffer, with its frames kept for the next device.
    void DeleteSampleBuffer(FSOUND_SAMPLE* sample);
    // Whether a channel plays the sample.
    bool IsSampleInUse(const FSOUND_SAMPLE* sample) const;

    // The stream thread's side; started by the first FSOUND_Init.
    void StartStreamThread();
    // Stops the stream and gives back its channel and buffers.
    void HaltStream(FSOUND_STREAM* stream);
    void FreeStream(FSOUND_STREAM* stream);

    // The no-sound output's clock, which mixes into a discarded buffer.
    // Stopped without the lock held, since the clock takes it; from any
    // thread, also from two at once.
    void StartClock(int mixRate);
    void StopClock();
    std::atomic<bool> clockRunning{true};

private:
    void StreamThreadLoop();
    void ClockLoop(const std::stop_token& stop, int mixRate);

    std::thread oStreamThread;
    // Taken under the lock.
    std::jthread oClock;
    std::condition_variable oWake;
    bool bStopStreams = false;
};

CSoundSystem& Sound();

// Sets the error FSOUND_GetError answers; returns false for `return Fail(...)`.
bool Fail(int error);
