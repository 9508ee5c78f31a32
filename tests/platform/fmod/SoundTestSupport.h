#pragma once
// What the sound tests make for themselves: tones that libsndfile encodes
// into memory, an OpenAL Soft configuration that sends the mix to a wave
// file, and bounded waits for what the mixer does in its own time.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fmod/fmod.h"

constexpr double TONE_HZ = 440.0;
constexpr int TONE_RATE = 44100;

// `frames` of a sine at `amplitude` of full scale in each of `channels`,
// encoded as `format` (SF_FORMAT_...); empty when libsndfile cannot write it.
std::string EncodeTone(int format, int channels, int rate, int frames, double amplitude = 0.5);
// 16-bit WAV, as the game's sounds come.
std::string ToneWave(int frames, int channels = 1, int rate = TONE_RATE);
struct SFreeSample {
    void operator()(FSOUND_SAMPLE* sample) const { FSOUND_Sample_Free(sample); }
};
// A sample the test owns; the layer keeps samples until they are freed.
using CSample = std::unique_ptr<FSOUND_SAMPLE, SFreeSample>;

// Loads encoded bytes as an unmanaged sample.
CSample LoadSample(const std::string& bytes, unsigned int mode = FSOUND_LOADMEMORY);

struct SRecording {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};
// The file read back by libsndfile; nothing when it cannot be read.
std::optional<SRecording> ReadRecording(const std::filesystem::path& file);

// Mixes to `output` as quadraphonic floats, with nothing that would bend the
// gains (limiter, dither, HRTF) between the sources and the file.
std::string WaveWriterConfig(const std::filesystem::path& output);

// Runs the test under way again, alone, in a fresh process of this program
// with `settings` ("NAME=value") added to the environment, for what must be
// a process's first use of a library. Answers the exit status; -1 when it
// could not start or had to be killed at the limit.
int RunCurrentTestAlone(const std::vector<std::string>& settings,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(60000));

// Polls `done` until it holds or the limit passes; answers its last answer.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
