/*
 * Records the started state and scales master volumes from fractions to 0 to 255.
 */
#include "sfx/SFX.h"

namespace {

constexpr float FULL_VOLUME = 255;

}  // namespace

bool CSFX::Start(HWND /*window*/, int /*driver*/, int /*outputType*/, int /*mixRate*/, int /*channels*/) {
    bStarted = true;
    return true;
}

// The cast truncates: 0.5 gives 127.5, stored as 127.
void CSFX::SetSFXMasterVolume(float volume) { nSFXMasterVolume = static_cast<int>(volume * FULL_VOLUME); }

void CSFX::SetStreamMasterVolume(float volume) {
    nStreamMasterVolume = static_cast<int>(volume * FULL_VOLUME);
}
