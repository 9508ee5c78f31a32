// The engine's music: one melody streamed from a plain file of the data
// folder, one queued melody, and the fade worker. Every function here runs
// under the stream lock, which the library's stream thread (the end
// callback) and the fade worker take as well.
//
// The stream's channel number is kept after the melody ends, but the
// library hands the channel to other sounds once the stream no longer plays
// on it: the engine touches it only while the melody plays.
#include <algorithm>
#include <set>
#include <string_view>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "sfx/engine/SoundEngine.h"
#include "sfx/engine/StreamLock.h"

namespace {

// The library's flag for a sound played without 3D placement.
constexpr unsigned int STREAM_MODE_2D = 0x2000;
constexpr const char* MELODY_EXTENSIONS[] = {".mp3", ".ogg"};

// Guarded by the stream lock.
std::set<CSoundEngine*>& LiveEngines() {
    static std::set<CSoundEngine*> engines;
    return engines;
}

// A melody name stays below the data folder: not absolute, no drive, no
// ".." part.
bool StaysInDataFolder(std::string_view name) {
    if (name.empty() || name.front() == '\\' || name.front() == '/' ||
        name.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

float CSoundEngine::UnitVolume(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }

void CSoundEngine::NoteLive(CSoundEngine* engine, bool live) {
    const CStreamLock lock;
    if (live)
        LiveEngines().insert(engine);
    else
        LiveEngines().erase(engine);
}

CSoundEngine::SMelodyInfo CSoundEngine::GetCurrentMelody() {
    const CStreamLock lock;
    return oCurrentMelody;
}

CSoundEngine::SMelodyInfo CSoundEngine::GetQueuedMelody() {
    const CStreamLock lock;
    return oQueuedMelody;
}

uint32_t CSoundEngine::GetStreamEndTime() {
    const CStreamLock lock;
    return nStreamEndTime;
}

void CSoundEngine::SetStreamMasterVolume(float volume) {
    const CStreamLock lock;
    nStreamMasterVolume = static_cast<uint8_t>(UnitVolume(volume) * 255.0f);
    SendStreamVolume();
}

int CSoundEngine::GetStreamMasterVolume() {
    const CStreamLock lock;
    return nStreamMasterVolume;
}

void CSoundEngine::SetStreamVolume(float volume) {
    const CStreamLock lock;
    fStreamVolume = UnitVolume(volume);
    SendStreamVolume();
}

float CSoundEngine::GetStreamVolume() {
    const CStreamLock lock;
    return fStreamVolume;
}

void CSoundEngine::SendStreamVolume() {
    if (bStreamPlaying && nStreamChannel != -1)
        FSOUND_SetVolume(nStreamChannel, static_cast<int>(nStreamMasterVolume * fStreamVolume));
}

bool CSoundEngine::IsStreamPlaying() {
    const CStreamLock lock;
    return bStreamPlaying;
}

bool CSoundEngine::PauseStream(bool pause) {
    const CStreamLock lock;
    if (pause == bStreamPaused)
        return pause;
    if (bStreamPlaying && nStreamChannel != -1)
        FSOUND_SetPaused(nStreamChannel, pause ? 1 : 0);
    bStreamPaused = pause;
    return pause;
}

void CSoundEngine::PlayStream(const char* melody, bool looped, int fadeMs) {
    CStreamLock lock;
    if (!bStreamsEnabled)
        return;
    // A worker whose melody has ended by itself takes the lock once more on
    // its way out; from here on a worker that runs is one that fades.
    if (oFadeOff.IsRunning() && !oFadeOff.IsFading()) {
        lock.Leave();
        oFadeOff.Stop();
        lock.Enter();
    }
    ReadDataFolder();
    SMelodyInfo wanted;
    wanted.name = melody != nullptr ? melody : "";
    wanted.looped = looped;
    if (bStreamPlaying && oCurrentMelody.name == wanted.name)
        return;
    if (fadeMs > 0 && bStreamPlaying) {
        oQueuedMelody = wanted;
        // A running fade starts the new queued melody when it ends; a new
        // one does not wait, since no worker runs.
        if (!oFadeOff.IsRunning())
            oFadeOff.Start(fadeMs);
        return;
    }
    if (oFadeOff.IsRunning()) {
        // Left running, the worker would fade the new melody out and stop
        // it. Its end starts nothing: the queued melody waits for this one.
        SMelodyInfo queued = oQueuedMelody;
        oQueuedMelody = {};
        lock.Leave();
        oFadeOff.Stop();
        lock.Enter();
        oQueuedMelody = queued;
    }
    StartMelody(wanted);
    ForgetMelodyChannel();
}

void CSoundEngine::StopStream(int fadeMs) {
    CStreamLock lock;
    // A fade under way ends first. Its worker's last act is this call with
    // no fade, which must not wait for itself.
    if (!CStreamFadeOff::IsWorkerThread() && oFadeOff.IsRunning()) {
        lock.Leave();
        const bool workerStopped = oFadeOff.Stop();
        lock.Enter();
        // The worker has stopped the melody and started the queued one. A
        // worker whose melody ended by itself meanwhile stopped nothing: the
        // melody that took over is the one to stop.
        if (fadeMs <= 0 && workerStopped)
            return;
    }
    if (fadeMs > 0 && bStreamPlaying) {
        oFadeOff.Start(fadeMs);
        return;
    }
    CloseStream();
    EndStream();
}

void CSoundEngine::StartMelody(const SMelodyInfo& melody) {
    const SMelodyInfo chosen = melody;
    SetStreamVolume(1.0f);
    CloseStream();
    oCurrentMelody = chosen;
    const unsigned int mode = (chosen.looped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF) | STREAM_MODE_2D;
    pStream = OpenMelody(chosen.name, mode);
    // A melody that finds no free channel is dropped as one whose file is
    // missing: a later PlayStream tries again.
    if (pStream == nullptr || !PlayOpenStream()) {
        CloseStream();
        oCurrentMelody.name.clear();
        nStreamChannel = -1;
        return;
    }
    nStreamEndTime = UINT32_MAX;
    bStreamPlaying = true;
}

FSOUND_STREAM* CSoundEngine::OpenMelody(const std::string& name, unsigned int mode) const {
    if (!StaysInDataFolder(name))
        return nullptr;
    std::string folder = sDataFolder;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    for (const char* extension : MELODY_EXTENSIONS) {
        if (FSOUND_STREAM* stream = FSOUND_Stream_OpenFile((folder + name + extension).c_str(), mode, 0))
            return stream;
    }
    return nullptr;
}

// At its start the stream volume has just been set to 1.0; at a looped
// melody's replay during a fade the volume goes back up until the next step.
bool CSoundEngine::PlayOpenStream() {
    nStreamChannel = FSOUND_Stream_Play(FSOUND_FREE, pStream);
    if (nStreamChannel == -1)
        return false;
    FSOUND_SetPan(nStreamChannel, FSOUND_STEREOPAN);
    FSOUND_SetVolume(nStreamChannel, nStreamMasterVolume);
    FSOUND_Stream_SetEndCallback(pStream, OnStreamEnd, this);
    if (bStreamPaused)
        FSOUND_SetPaused(nStreamChannel, 1);
    return true;
}

void CSoundEngine::CloseStream() {
    if (pStream == nullptr)
        return;
    FSOUND_Stream_SetEndCallback(pStream, nullptr, nullptr);
    FSOUND_Stream_SetSynchCallback(pStream, nullptr, nullptr);
    if (bStreamPlaying)
        FSOUND_StopSound(nStreamChannel);
    FSOUND_Stream_Close(pStream);
    pStream = nullptr;
    bStreamPlaying = false;
    oCurrentMelody.name.clear();
}

void CSoundEngine::EndStream() {
    // A melody that ends by itself while it fades hands over at once: left
    // running, the worker would fade out and stop the melody that follows.
    if (PlayQueuedMelody()) {
        oFadeOff.Cancel();
        return;
    }
    // The library loops a looped melody itself and reports no end of it;
    // one that reports it anyway plays it again.
    if (!oCurrentMelody.name.empty() && oCurrentMelody.looped && pStream != nullptr) {
        if (PlayOpenStream()) {
            bStreamPlaying = true;
            return;
        }
        CloseStream();
        nStreamChannel = -1;
    }
    oCurrentMelody.name.clear();
    bStreamPlaying = false;
    nStreamEndTime = nLastRealTime;
}

// The queued melody starts even when it bears the name of the melody that
// just ended: that one no longer plays.
bool CSoundEngine::PlayQueuedMelody() {
    if (!bStreamsEnabled || oQueuedMelody.name.empty())
        return false;
    StartMelody(oQueuedMelody);
    oQueuedMelody.name.clear();
    return true;
}

void CSoundEngine::ReadDataFolder() {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    const char* name = storage != nullptr ? storage->GetName() : nullptr;
    sDataFolder = name != nullptr ? name : "";
}

// A callback already on its way when its stream was closed, or its engine
// destroyed, arrives all the same: only the end of the engine's open stream
// counts.
signed char CSoundEngine::OnStreamEnd(FSOUND_STREAM* stream, void* /*buffer*/, int /*length*/, void* engine) {
    const CStreamLock lock;
    auto* self = static_cast<CSoundEngine*>(engine);
    if (stream == nullptr || !LiveEngines().contains(self) || stream != self->pStream)
        return 1;
    // The library has taken the channel back.
    self->bStreamPlaying = false;
    self->EndStream();
    return 1;
}
