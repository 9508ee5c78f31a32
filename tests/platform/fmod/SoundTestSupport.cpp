/*
 * Loads encoded bytes into samples the caller owns, and makes or alters such bytes for the size
 * and width cases.
 */
#include "tests/platform/fmod/SoundTestSupport.h"

#include <cstdint>

CSample LoadSample(const std::string& bytes, unsigned int mode) {
    return CSample(FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(), mode, static_cast<int>(bytes.size())));
}

std::string SilentMpegFrames(int count, int channels) {
    // 144 * 128000 / 44100 is about 417.96, cut to 417 for a frame without padding.
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = channels == 1 ? '\xC0' : '\x00';
    std::string frames;
    frames.reserve(frame.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        frames += frame;
    return frames;
}

std::string WithSampleWidth(std::string wave, int bits) {
    // The chunk's body holds the format tag, channels, rate, byte rate and
    // block size before the width.
    const size_t chunk = wave.find("fmt ");
    // The width sits 8 + 14 bytes into the chunk, low byte first, so 7 becomes 07 00. Without room
    // for it the bytes return unchanged.
    if (chunk != std::string::npos && chunk + 24 <= wave.size()) {
        wave[chunk + 22] = static_cast<char>(bits & 0xFF);
        wave[chunk + 23] = static_cast<char>(bits >> 8);
    }
    return wave;
}
