#include "tests/platform/fmod/SoundTestSupport.h"

CSample LoadSample(const std::string& bytes, unsigned int mode) {
    return CSample(FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(), mode, static_cast<int>(bytes.size())));
}
