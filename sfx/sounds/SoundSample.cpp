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

std::string SoundFileName(const std::string& name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* extension = vars != nullptr ? vars->GetVar("SharedResource.Sound.Ext") : nullptr;
    return name + (extension != nullptr ? extension : "");
}

}  // namespace

CSoundSample::~CSoundSample() { ClearContents(); }

void CSoundSample::ClearContents() {
    FSOUND_Sample_Free(std::exchange(pSample, nullptr));
    sName.clear();
    nLoadMode = 0;
    bLooped = false;
    fMinDistance = 45.0f;
}

void CSoundSample::SwapData(ISharedResource* other) {
    if (auto* sample = dynamic_cast<CSoundSample*>(other))
        std::swap(pSample, sample->pSample);
}

bool CSoundSample::Load(int deferred) {
    if (deferred != 0 || pSample != nullptr)
        return true;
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
    FSOUND_SAMPLE* loaded =
        FSOUND_Sample_Load(FSOUND_UNMANAGED, bytes.data(), nLoadMode + FSOUND_LOADMEMORY, size);
    if (loaded == nullptr)
        return false;
    FSOUND_Sample_Free(std::exchange(pSample, loaded));
    FSOUND_Sample_SetMinMaxDistance(pSample, fMinDistance, MAX_DISTANCE);
    // The engine sets the loop before the first play loads the sample.
    FSOUND_Sample_SetLoopMode(pSample, bLooped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
    return true;
}

void CSoundSample::SetLooped(bool looped) {
    bLooped = looped;
    if (pSample != nullptr)
        FSOUND_Sample_SetLoopMode(pSample, looped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
}
