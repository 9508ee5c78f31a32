#pragma once
// What the sound layer's tests make for themselves beyond the listening
// support: samples loaded from encoded bytes, which the test owns.

#include <memory>
#include <string>

#include "platform/fmod/fmod.h"
#include "tests/support/WaveRecording.h"

// The channels the system and channel tests start the layer with.
constexpr int TEST_CHANNELS = 4;

struct SFreeSample {
    void operator()(FSOUND_SAMPLE* sample) const { FSOUND_Sample_Free(sample); }
};
// A sample the test owns; the layer keeps samples until they are freed.
using CSample = std::unique_ptr<FSOUND_SAMPLE, SFreeSample>;

// Loads encoded bytes as an unmanaged sample.
CSample LoadSample(const std::string& bytes, unsigned int mode = FSOUND_LOADMEMORY);

// The frames an MPEG audio frame decodes to.
constexpr int MP3_FRAME_SAMPLES = 1152;

// `count` MPEG-1 Layer III frames of silence at 44.1 kHz and 128 kbit/s, of
// one or two channels: a header, side information of zeros (no coded
// values) and zeros to the frame's 417 bytes.
std::string SilentMpegFrames(int count, int channels);

// WAV bytes with the format header's bits per sample changed to `bits`.
std::string WithSampleWidth(std::string wave, int bits);
