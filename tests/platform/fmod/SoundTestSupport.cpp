#include "tests/platform/fmod/SoundTestSupport.h"

#include <cstdint>

CSample LoadSample(const std::string& bytes, unsigned int mode) {
    return CSample(FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(), mode, static_cast<int>(bytes.size())));
}

std::string WithSampleWidth(std::string wave, int bits) {
    // The chunk's body holds the format tag, channels, rate, byte rate and
    // block size before the width.
    const size_t chunk = wave.find("fmt ");
    if (chunk != std::string::npos && chunk + 24 <= wave.size()) {
        wave[chunk + 22] = static_cast<char>(bits & 0xFF);
        wave[chunk + 23] = static_cast<char>(bits >> 8);
    }
    return wave;
}
