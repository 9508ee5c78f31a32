#pragma once
// A sound library that plays nothing: it defines every FSOUND_ function of
// platform/fmod/fmod.h, writes each call down as text and answers as the test
// programs it. Unit tests of the sound engine link `recording_sound_library`
// instead of `platform_fmod`, so they run without a device, a thread or a
// decoder, and can check what the engine asked for and how it copes with
// each answer.
//
// One line per call, the arguments in order, integers in decimal, floats
// with %g, text in quotes, other pointers in hex or "null":
//   FSOUND_Init(44100,32,1)   FSOUND_SetHWND(0x1234)   FSOUND_GetDriverName(0)
//   FSOUND_PlaySoundEx(-1,S1,null,1)   FSOUND_3D_SetAttributes(3,1,2,3,null)
//   FSOUND_Sample_SetMinMaxDistance(S1,45,1e+09)   FSOUND_Stream_OpenFile("a\b.ogg",2,0)
// Samples made here are "S1", "S2"... and streams "T1", "T2"... in the order
// they were made; a freed sample or closed stream still reads "S1(freed)" or
// "T1(closed)", so that a use after free shows in the log instead of
// touching memory. A sample or stream from elsewhere reads as its address.
// Pointers the library writes through (caps, defaults) read "out" or "null":
// their address says nothing. Callbacks and user data read as addresses.
//
// As the real library does, calls on a null sample or stream and on a
// negative channel answer false, 0, -1 or null whatever is programmed, and
// FSOUND_Sample_Load refuses anything but FSOUND_LOADMEMORY with data.
//
// Threads: every call may come from any thread; one lock keeps the log and
// the fakes whole, and no lock of the double is held while an end callback
// or the test's hook runs. End callbacks run when the test calls
// RunEndCallback (on the test's thread) or EndStreamOnThread (on a thread of
// the double's, as the library's stream thread would). The answers a test
// programs, `calls` read directly and onCall are set or read while no other
// thread calls the library. Call Reset before each test.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/fmod/fmod.h"

struct SRecordingSoundDriver {
    std::string name;
    unsigned int caps = 0;
};

struct SRecordingSampleDefaults {
    int frequency = 44100;
    int volume = 255;
    int pan = 128;
    int priority = 128;
};

struct SSoundLibraryCalls {
    std::vector<std::string> calls;

    float version = 3.74f;
    std::vector<SRecordingSoundDriver> drivers = {{"Test Driver", 0}};
    bool initResult = true;
    // What the calls that only set, stop or close something answer.
    bool commandResult = true;
    void* outputHandle = nullptr;
    int error = FMOD_ERR_NONE;

    // The play calls answer the front of the queue first (-1 to refuse a
    // channel); then a channel asked for by number; then nextChannel, which
    // counts up, so that a test need not program the plain case.
    std::deque<int> playChannels;
    int nextChannel = 0;
    // isPlaying, when set, decides instead of playingChannels.
    std::set<int> playingChannels;
    std::function<bool(int channel)> isPlaying;
    int channelsPlaying = 0;
    unsigned int currentPosition = 0;
    FSOUND_SAMPLE* currentSample = nullptr;

    bool failSampleLoads = false;
    // One second at 44.1 kHz, long enough for code that skips empty sounds.
    unsigned int sampleLength = 44100;
    SRecordingSampleDefaults sampleDefaults;
    // Off by default, as a missing file is the common case in a test tree.
    bool openStreams = false;
    // When set, decides which files open instead of openStreams.
    std::function<bool(const std::string& fileName)> fileOpens;

    // Runs on the calling thread after each call is written down, before the
    // call does its work; for tests that act at a given point of a call.
    std::function<void(const std::string& call)> onCall;

    // Waits for the end-callback threads, drops the calls, brings every
    // answer back to its default and frees the fake samples and streams:
    // pointers to them still held go stale.
    void Reset();
    // The calls since the last TakeCalls or Reset, which are then forgotten.
    std::vector<std::string> TakeCalls();
    // The same, left in place; from any thread.
    std::vector<std::string> CopyCalls() const;
    // Whether `call` is written down (since the last TakeCalls) within the
    // limit.
    bool WaitForCall(const std::string& call, std::chrono::milliseconds limit) const;

    // The n-th sample or stream made since Reset, counting from 1 as the
    // names do; freed ones included, null past the end.
    FSOUND_SAMPLE* Sample(int number) const;
    FSOUND_STREAM* Stream(int number) const;
    // The bytes a fake sample was loaded from; empty for any other pointer.
    std::string SampleBytes(const FSOUND_SAMPLE* sample) const;
    // Runs the end callback the engine set on a stream made here, as the
    // stream thread would when the stream ends. False when none is set or
    // the stream is closed.
    bool RunEndCallback(FSOUND_STREAM* stream);
    // RunEndCallback on a new thread; answers at once.
    void EndStreamOnThread(FSOUND_STREAM* stream);
    // Whether every thread of EndStreamOnThread has returned within the
    // limit; those that have are joined.
    bool JoinEndThreads(std::chrono::milliseconds limit);
};

SSoundLibraryCalls& SoundLibraryCalls();
