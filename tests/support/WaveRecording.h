#pragma once
// What the listening tests share: tones that libsndfile encodes into memory,
// an OpenAL Soft configuration that sends the mix to a wave file, the file
// read back and cut into the tones heard one after another, each measured
// for length, loudness per speaker and pitch.
//
// OpenAL Soft reads its configuration once per process, at its first use, so
// the playing runs in a fresh process of the test program, which
// RunCurrentTestAlone starts and bounds.

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr double TONE_HZ = 440.0;
constexpr int TONE_RATE = 44100;

// `frames` of a sine at `amplitude` of full scale in each of `channels`,
// encoded as `format` (SF_FORMAT_...); empty when libsndfile cannot write it.
std::string EncodeTone(int format, int channels, int rate, int frames, double amplitude = 0.5);
// 16-bit WAV, as the game's sounds come.
std::string ToneWave(int frames, int channels = 1, int rate = TONE_RATE);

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

struct SBurst {
    size_t first = 0;  // frames
    size_t end = 0;
};
// Stretches of sound between silences, found in 10 ms blocks.
std::vector<SBurst> FindBursts(const SRecording& recording);

// The wave writer's order of the speakers.
enum ESpeaker { FRONT_LEFT, FRONT_RIGHT, BACK_LEFT, BACK_RIGHT, SPEAKERS };

struct SMeasure {
    double seconds = 0;
    std::array<double, SPEAKERS> power = {};  // mean square
    double hz = 0;                            // on the loudest speaker

    double Level(ESpeaker a, ESpeaker b) const { return std::sqrt(power[a] + power[b]); }
    double Left() const { return Level(FRONT_LEFT, BACK_LEFT); }
    double Right() const { return Level(FRONT_RIGHT, BACK_RIGHT); }
    double Front() const { return Level(FRONT_LEFT, FRONT_RIGHT); }
    double Back() const { return Level(BACK_LEFT, BACK_RIGHT); }
    double Loudness() const { return std::sqrt(power[0] + power[1] + power[2] + power[3]); }
};
// A burst of a quadraphonic recording, less 30 ms at each edge, where the
// cut blocks and the mixer's gain ramps lie.
SMeasure Measure(const SRecording& recording, const SBurst& burst);

// Runs the test under way again, alone, in a fresh process of this program
// with `settings` ("NAME=value") added to the environment, for what must be
// a process's first use of a library. Answers the exit status; -1 when it
// could not start or had to be killed at the limit.
int RunCurrentTestAlone(const std::vector<std::string>& settings,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(60000));

// Runs the test under way again alone with the wave writer on and
// `playingVariable` set, which tells the child to play, then measures each
// tone of the quadraphonic mix. Empty, with a failure added to the test,
// when the child fails or the mix does not hold exactly `tones` tones.
std::vector<SMeasure> RecordTones(const char* playingVariable, size_t tones,
                                  std::chrono::milliseconds limit = std::chrono::milliseconds(60000));

// Polls `done` until it holds or the limit passes; answers its last answer.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
