#pragma once
// What the sound engine's tests play and where their samples come from: a
// sound that starts itself 2D or 3D with the volume and pan it is given, a
// scene whose debugging panel keeps the values it is handed, settings set
// for a test's life, and sound files in a main data storage held in memory.

#include <map>
#include <string>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "sfx/engine/SFXVisitor.h"
#include "sfx/sounds/BaseSound.h"
#include "sfx/sounds/SoundSample.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"

// 2D until it is given a position, 3D from then on.
class CTestSound : public CBaseSound {
public:
    explicit CTestSound(CSoundSample* sample = nullptr, float volume = 1.0f, float pan = 0.0f)
        : fVolume(volume), fPan(pan) {
        SetSample(sample);
    }

    int Accept(ISFXVisitor* visitor) override {
        return bPlaced ? visitor->Visit3D(this, &oPlace) : visitor->Visit2D(this);
    }
    void SetPosition(const CVec3* position) override {
        oPlace = *position;
        bPlaced = true;
    }
    void GetPosition(CVec3* position) override { *position = oPlace; }
    void SetMinDistance(float /*distance*/) override {}
    void SetLoop(bool /*looped*/, int /*loopStart*/, int /*loopEnd*/) override {}
    void SetVolume(float volume) override { fVolume = volume; }
    float GetVolume() override { return fVolume; }
    void SetPan(float pan) override { fPan = pan; }
    float GetPan() override { return fPan; }
    unsigned int GetLength() override { return 0; }
    int GetFrequency() override { return 0; }

private:
    float fVolume;
    float fPan;
    CVec3 oPlace = {};
    bool bPlaced = false;
};

// The newest text of every name, as the scene's panel would show it.
class CRecordingDebugInfo final : public IDebugInfo {
public:
    void SetValue(const char* name, const char* text) override { mValues[name] = text; }

    std::map<std::string, std::string> mValues;
};

class CDebugInfoScene : public CNullScene {
public:
    IDebugInfo* GetDebugInfo() override { return &oInfo; }

    CRecordingDebugInfo oInfo;
};

// A global variable set, or removed when `value` is null, for the object's
// life; the value it had before comes back at the end.
class CGlobalVarSlot {
public:
    CGlobalVarSlot(const char* name, const char* value) : sName(name) {
        IGlobalVars* vars = Vars();
        const char* previous = vars->GetVar(name);
        bHadValue = previous != nullptr;
        if (bHadValue)
            sPrevious = previous;
        if (value != nullptr)
            vars->SetVar(name, value);
        else
            vars->RemoveVar(name);
    }
    ~CGlobalVarSlot() {
        if (bHadValue)
            Vars()->SetVar(sName.c_str(), sPrevious.c_str());
        else
            Vars()->RemoveVar(sName.c_str());
    }
    CGlobalVarSlot(const CGlobalVarSlot&) = delete;
    CGlobalVarSlot& operator=(const CGlobalVarSlot&) = delete;

private:
    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

    std::string sName;
    std::string sPrevious;
    bool bHadValue = false;
};

// Sound files "<name>.wav" in a memory storage that stands as the main data
// storage for the object's life.
class CSoundFiles {
public:
    void Add(const char* name, const std::string& bytes) {
        CRefPtr<IDataStream> stream = pStorage->CreateStream((std::string(name) + ".wav").c_str(),
                                                             STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    }

    // A sample of that name, not loaded yet.
    static CRefPtr<CSoundSample> Sample(const char* name) {
        CRefPtr<CSoundSample> sample = new CSoundSample;
        sample->SetSharedResourceName(name);
        return sample;
    }

private:
    CGlobalVarSlot oExtension{"SharedResource.Sound.Ext", ".wav"};
    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
};
