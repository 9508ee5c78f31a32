/*
 * Turns a named sound file into an FMOD sample on first need and passes settings and queries on to
 * it. Load is the one place that makes the sample: SetLoop, GetLength and GetFrequency call it
 * first, while SetLooped and SetMinDistance act on FMOD only if the sample is already there.
 * ClearContents frees the sample and forgets the name, after which Load fails until a name is set
 * again.
 */
#include "sfx/sounds/SoundSample.h"

#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"

namespace {

// Sounds are placed at any distance beyond their minimum one.
constexpr float MAX_DISTANCE = 1000000000.0f;
// What a sample's frequency reads as when the library gives none.
constexpr int DEFAULT_FREQUENCY = 44000;

std::string SoundFileName(const std::string& name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* extension = vars != nullptr ? vars->GetVar("SharedResource.Sound.Ext") : nullptr;
    // The extension is appended as it stands, with no dot added: "door" and ".wav" give
    // "door.wav". Without the variable the name is used alone.
    return name + (extension != nullptr ? extension : "");
}

}  // namespace

CSoundSample::~CSoundSample() { ClearContents(); }

void CSoundSample::ClearContents() {
    // The pointer is nulled as the sample is freed, so the destructor's call after an earlier
    // clear frees nothing twice.
    if (pSample != nullptr)
        FSOUND_Sample_Free(std::exchange(pSample, nullptr));
    sName.clear();
    nLoadMode = 0;
    bLooped = false;
    fMinDistance = 45.0f;
}

// Only the FMOD samples change hands; each object keeps its own name, load mode and distance. An
// object of another class is left alone.
void CSoundSample::SwapData(ISharedResource* other) {
    if (auto* sample = dynamic_cast<CSoundSample*>(other))
        std::swap(pSample, sample->pSample);
}

bool CSoundSample::Load(int deferred) {
    if (deferred != 0 || pSample != nullptr)
        return true;
    // An emptied sample has no file left to load.
    if (sName.empty())
        return false;
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> file =
        storage != nullptr ? storage->OpenStream(SoundFileName(sName).c_str(), STREAM_ACCESS_READ) : nullptr;
    if (!file)
        return false;
    const int size = file->GetSize();
    if (size <= 0)
        return false;
    std::vector<char> bytes(static_cast<size_t>(size), 0);
    file->Read(bytes.data(), size);
    // FSOUND_LOADMEMORY makes FMOD take the pointer as the file's bytes rather than as a file
    // name, so the size must go with it.
    FSOUND_SAMPLE* loaded =
        FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(), nLoadMode + FSOUND_LOADMEMORY, size);
    if (loaded == nullptr)
        return false;
    // Only an unloaded sample gets this far: there is nothing to free.
    pSample = loaded;
    FSOUND_Sample_SetMinMaxDistance(pSample, fMinDistance, MAX_DISTANCE);
    return true;
}

void CSoundSample::SetLooped(bool looped) {
    bLooped = looped;
    if (pSample != nullptr)
        FSOUND_Sample_SetLoopMode(pSample, looped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
}

void CSoundSample::SetMinDistance(float distance) {
    fMinDistance = distance;
    if (pSample != nullptr)
        FSOUND_Sample_SetMinMaxDistance(pSample, distance, MAX_DISTANCE);
}

void CSoundSample::SetLoop(bool looped, int loopStart, int loopEnd) {
    Load(0);
    FSOUND_Sample_SetLoopMode(pSample, looped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
    if (loopStart != -1 && loopEnd != -1) {
        Load(0);
        FSOUND_Sample_SetLoopPoints(pSample, loopStart, loopEnd);
    }
}

unsigned int CSoundSample::GetLength() {
    Load(0);
    return FSOUND_Sample_GetLength(pSample);
}

int CSoundSample::GetFrequency() {
    int frequency = DEFAULT_FREQUENCY;
    Load(0);
    // FMOD writes the frequency over the preset default; the null arguments skip volume, pan and
    // priority.
    FSOUND_Sample_GetDefaults(pSample, &frequency, nullptr, nullptr, nullptr);
    return frequency;
}
