/*
 * Makes 2D and 3D sounds from named samples and applies the shared table operations to both
 * tables. A creation call takes the sample from the table of its kind, makes a sound by class
 * identifier and joins the two. GetSoundName goes the other way, from the sound's class to its
 * table and then to the key.
 */
#include "sfx/SoundManager.h"

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "sfx/sounds/Sound2D.h"
#include "sfx/sounds/Sound3D.h"

namespace {

constexpr char EXTENSION_VARIABLE[] = "SharedResource.Sound.Ext";

// A new sound of the class (count 0) playing the table's sample of that
// name; null when either cannot be made.
template <class Sound>
ISound* CreateSound(CSoundShare& share, int classID, const char* name) {
    CSoundSample* sample = name != nullptr ? share.Get(name) : nullptr;
    if (sample == nullptr)
        return nullptr;
    IRefCount* made = CreateCommonObject<IRefCount>(classID);
    auto* sound = dynamic_cast<Sound*>(made);
    if (sound == nullptr) {
        // Another module's class under the identifier: let it go.
        if (made != nullptr) {
            // The object starts at count 0, so a reference is taken first for Release to have one
            // to give back.
            made->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
            made->Release(REF_ORDINARY, REF_MASK_ORDINARY);
        }
        return nullptr;
    }
    sound->SetSample(sample);
    return sound;
}

const char* KeyOf(const CSoundShare& share, const CBaseSound* sound) {
    // A sound without a sample and a sample the table has no name for both end as the empty
    // string, so the answer is never null.
    const char* key = sound->GetSample() != nullptr ? share.NameOf(sound->GetSample()) : nullptr;
    return key != nullptr ? key : "";
}

}  // namespace

int CSoundManager::Serialize(IStructureSaver* saver) {
    oShare2D.Serialize(saver);
    oShare3D.Serialize(saver);
    // The engine pointer is not written with the tables, so a load has to look it up again.
    if (saver->IsReading())
        pEngine = FindSingleton<ISFX>(SINGLETON_SFX);
    return 0;
}

bool CSoundManager::Init() {
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
        vars->SetVar(EXTENSION_VARIABLE, oShare2D.GetFileExtension().c_str());
        // Both tables write the same variable, so the 3D table's extension is the one that stays;
        // both are .wav.
        vars->SetVar(EXTENSION_VARIABLE, oShare3D.GetFileExtension().c_str());
    }
    pEngine = FindSingleton<ISFX>(SINGLETON_SFX);
    return true;
}

void CSoundManager::SetSerialMode(int mode) {
    oShare2D.SetSerialMode(mode);
    oShare3D.SetSerialMode(mode);
}

void CSoundManager::SetReloadMode(int mode) {
    oShare2D.SetReloadMode(mode);
    oShare3D.SetReloadMode(mode);
}

int CSoundManager::Clear(int mode, int /*frame*/, int /*bytes*/) {
    if (mode == SHARED_CLEAR_ALL) {
        oShare2D.ClearAll();
        oShare3D.ClearAll();
        return 0;
    }
    oShare2D.ClearUnreferenced();
    return oShare3D.ClearUnreferenced();
}

ISound* CSoundManager::Create2DSound(const char* name) {
    return CreateSound<CSound2D>(oShare2D, CLASS_ID_SOUND_2D, name);
}

ISound* CSoundManager::Create3DSound(const char* name) {
    return CreateSound<CSound3D>(oShare3D, CLASS_ID_SOUND_3D, name);
}

const char* CSoundManager::GetSoundName(ISound* sound) {
    // The cast of a null sound gives null, so null falls through both tests to the empty string.
    if (auto* sound2D = dynamic_cast<CSound2D*>(sound))
        return KeyOf(oShare2D, sound2D);
    if (auto* sound3D = dynamic_cast<CSound3D*>(sound))
        return KeyOf(oShare3D, sound3D);
    return "";
}

// Besides emptying the tables, drops the engine reference and replaces whatever modes
// SetSerialMode and SetReloadMode had set.
void CSoundManager::ClearContents() {
    oShare2D.ClearAll();
    oShare3D.ClearAll();
    pEngine.Reset();
    oShare2D.SetSerialMode(SHARE_SERIAL_KEEP_LOADED);
    oShare3D.SetSerialMode(SHARE_SERIAL_KEEP_LOADED);
    oShare2D.SetReloadMode(SHARE_RELOAD_NEVER);
    oShare3D.SetReloadMode(SHARE_RELOAD_NEVER);
}
