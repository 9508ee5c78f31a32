// The music side of the engine while no melody can be streamed: the
// switches, volumes and pause state are kept, nothing is opened or queued.
#include "sfx/engine/SoundEngine.h"

#include <algorithm>

void CSoundEngine::SetStreamMasterVolume(float volume) {
    nStreamMasterVolume =
        static_cast<uint8_t>(std::clamp(volume > 0.0f ? volume : 0.0f, 0.0f, 1.0f) * 255.0f);
}

void CSoundEngine::PlayStream(const char* /*melody*/, bool /*looped*/, int /*fadeMs*/) {}

void CSoundEngine::StopStream(int /*fadeMs*/) {}

void CSoundEngine::SetStreamVolume(float volume) {
    fStreamVolume = std::clamp(volume > 0.0f ? volume : 0.0f, 0.0f, 1.0f);
}

bool CSoundEngine::PauseStream(bool pause) { return bStreamPaused = pause; }

void CSoundEngine::CloseStream() {
    pStream = nullptr;
    nStreamChannel = -1;
    bStreamPlaying = false;
}

void CSoundEngine::PlayQueuedMelody() {}
