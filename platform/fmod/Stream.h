#pragma once
// A stream: a file decoded chunk by chunk into a few buffers queued on its
// channel's source, which the stream thread refills and takes back.

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fmod/ISoundDecoder.h"
#include "platform/fmod/fmod.h"

struct FSOUND_STREAM {
    static constexpr int BUFFER_COUNT = 4;
    static constexpr int BUFFER_FRAMES = 8192;

    std::unique_ptr<ISoundDecoder> decoder;
    std::array<ALuint, BUFFER_COUNT> buffers = {};
    // -1 while it does not play.
    int channel = -1;
    // Opened with FSOUND_LOOP_NORMAL: plays from its start again at its end,
    // with no gap, and reports no end.
    bool looping = false;
    bool endOfFile = false;
    // Set while its end callback runs; a close then only marks it.
    bool inCallback = false;
    bool closePending = false;
    FSOUND_STREAMCALLBACK endCallback = nullptr;
    void* endUserData = nullptr;
    // Frames of the buffers already played and taken back.
    uint64_t framesDone = 0;
    std::vector<int16_t> scratch;
};

// Decodes the next chunk into the buffer and queues it on the source; false
// at the end of the file. A looping stream's chunk goes on from the file's
// start.
bool QueueNextChunk(FSOUND_STREAM& stream, ALuint source, ALuint buffer);
