/*
 * Lets tests of the option actions see what was asked of the engine services. The recording
 * doubles append call arguments to public vectors, which a test reads afterwards in call order.
 * The text manager and the display mode list work the other way round: the test fills them first
 * and the double hands the data out. The doubles do not clear their vectors, so one used in
 * several steps keeps adding to the same record.
 */
#pragma once
// Doubles of the services the option actions reach through the registry:
// each records the calls the actions make and answers the rest with nothing.
// CRegisteredDouble publishes one for the life of a test.

#include <array>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"

// The order of the two members matters. pDouble is initialised first, so oSlot gets a finished
// object, and destroyed last, so this reference outlives the slot. Swapping the declarations would
// pass an uninitialised pointer to the slot.
template <class T>
class CRegisteredDouble {
public:
    explicit CRegisteredDouble(int id) : oSlot(id, pDouble) {}
    T* operator->() const { return pDouble.Get(); }

private:
    CRefPtr<T> pDouble = new T;
    CRegistrySlot oSlot;
};

class CRecordingGameTimer : public CNullGameTimer {
public:
    std::vector<int> speeds;

    // Echoes the request, so a caller that uses the result sees its speed accepted unchanged.
    int SetSpeed(int speed) override {
        speeds.push_back(speed);
        return speed;
    }
};

// A text of a double text manager.
class CFixedText : public CTRefCount<IText> {
public:
    std::wstring text;

    const wchar_t* GetText() override { return text.c_str(); }
    int GetLength() override { return static_cast<int>(text.size()); }
    // Null becomes an empty text, because assigning a null pointer to std::wstring is undefined.
    void SetText(const wchar_t* value) override { text = value ? value : L""; }
    bool IsChanged() override { return false; }
    void ResetChanged() override {}
    void SwapData(ISharedResource*) override {}
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return ""; }
    void SetSharedResourceName(const char*) override {}
    bool Load(int) override { return false; }
    void Unload() override {}
};

// Knows the dialogs the test gives it, by exact name.
class CFixedTextManager : public CTRefCount<ITextManager> {
public:
    std::vector<std::pair<std::string, CRefPtr<CFixedText>>> texts;

    // Duplicate names are stored, but GetText stops at the first match, so a later entry cannot
    // replace an earlier one.
    void Add(const std::string& name, const std::wstring& text) {
        CRefPtr<CFixedText> entry = new CFixedText;
        entry->text = text;
        texts.emplace_back(name, entry);
    }
    IText* GetText(const char* name) override {
        for (auto& [key, text] : texts) {
            if (key == name)
                return text.Get();
        }
        return nullptr;
    }
    bool LoadTextTable(const char*) override { return false; }
    IText* GetString(const char*) override { return nullptr; }
    const char* GetTextName(IText*) override { return ""; }
    bool Init() override { return true; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    int Clear(int, int, int) override { return 0; }
};

class CRecordingSFX : public CNullSFX {
public:
    std::vector<float> musicVolumes, effectVolumes;
    void SetStreamMasterVolume(float volume) override { musicVolumes.push_back(volume); }
    void SetSFXMasterVolume(float volume) override { effectVolumes.push_back(volume); }
};

class CRecordingScene : public CNullScene {
public:
    std::vector<std::string> sounds;
    std::vector<float> densities;
    // Folds a call into one line of text to compare. %g drops trailing zeros, so a position of
    // 1.5, 2, 0 is written as (1.5 2 0).
    void PlaySound(const char* name, const CVec3& at, int a, int b, int c, int d, int e, int f) override {
        sounds.push_back(
            FormatString("%s (%g %g %g) %d %d %d %d %d %d", name, at.x, at.y, at.z, a, b, c, d, e, f));
    }
    void SetParticlesDensity(float density) override { densities.push_back(density); }
};

class CRecordingSceneResources : public CNullSceneResources {
public:
    std::vector<float> densities;
    void SetParticlesDensity(float density) override { densities.push_back(density); }
};

class CRecordingAILogic : public CNullAILogic {
public:
    std::vector<int> difficulties;
    void SetDifficulty(int difficulty) override { difficulties.push_back(difficulty); }
};

class CRecordingCursor : public CNullCursor {
public:
    std::vector<int> modes;
    std::vector<float> sensitivities;
    void SetCursorMode(int mode) override { modes.push_back(mode); }
    void SetSensitivity(float sensitivity) override { sensitivities.push_back(sensitivity); }
};

class CRecordingInput : public CNullInput {
public:
    std::vector<std::pair<int, bool>> deviceModes;
    void SetDeviceMode(int device, bool enabled) override { deviceModes.emplace_back(device, enabled); }
};

class CRecordingTextureManager : public CNullTextureManager {
public:
    std::vector<int> qualities;
    void SetTextureQuality(int quality) override { qualities.push_back(quality); }
};

class CRecordingGFX : public CNullGFX {
public:
    std::vector<SDisplayMode> modes;  // ends with the zero record
    std::vector<bool> optBuffers;
    std::vector<std::array<float, 3>> gammas;
    std::vector<D3DGAMMARAMP> ramps;
    std::vector<bool> calibrated;

    // No count goes with the pointer, so the test must add the zero record before the call. Adding
    // modes later may move the array and leave the pointer dangling.
    const SDisplayMode* GetDisplayModes() override { return modes.data(); }
    void SetOptBuffers(bool on) override { optBuffers.push_back(on); }
    void SetGamma(float brightness, float contrast, float gamma) override {
        gammas.push_back({brightness, contrast, gamma});
    }
    // Copies the ramp, so a test can inspect it after the caller's own is gone. The same index in
    // ramps and calibrated belongs to the same call.
    bool SetGammaRamp(const D3DGAMMARAMP* ramp, bool calibrate) override {
        ramps.push_back(*ramp);
        calibrated.push_back(calibrate);
        return true;
    }
};
