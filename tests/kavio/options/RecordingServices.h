#pragma once
// Doubles of the services the option actions reach through the registry:
// each records the calls the actions make and answers the rest with nothing.
// CRegisteredDouble publishes one for the life of a test.

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"

template <class T>
class CRegisteredDouble {
public:
    CRegisteredDouble(int id) : nId(id), pDouble(new T) {
        GetKavioBinding().pSingleton->Register(nId, pDouble);
    }
    ~CRegisteredDouble() { GetKavioBinding().pSingleton->Remove(nId); }
    T* operator->() const { return pDouble.Get(); }

private:
    int nId;
    CRefPtr<T> pDouble;
};

class CRecordingGameTimer : public CTRefCount<IGameTimer> {
public:
    std::vector<int> speeds;

    int SetSpeed(int speed) override {
        speeds.push_back(speed);
        return speed;
    }
    void Init() override {}
    ISingleTimer* GetGameTimer() override { return nullptr; }
    ISingleTimer* GetAbsTimer() override { return nullptr; }
    ISingleTimer* GetRealTimer() override { return nullptr; }
    Milliseconds GetGameTime() override { return 0; }
    Milliseconds GetAbsTime() override { return 0; }
    Milliseconds GetRealTime() override { return 0; }
    ISegmentTimer* GetSegmentTimer1() override { return nullptr; }
    ISegmentTimer* GetSegmentTimer2() override { return nullptr; }
    Milliseconds GetSegmentTime1() override { return 0; }
    Milliseconds GetSegmentTime2() override { return 0; }
    void PauseGame(bool, int) override {}
    void PauseAbs(bool, int) override {}
    int GetPauseReason() override { return 0; }
    bool IsPausedBy(int) override { return false; }
    void SetFixedRate(float) override {}
    void Update(const Milliseconds&) override {}
    int GetSpeed() override { return 0; }
};

// A text of a double text manager.
class CFixedText : public CTRefCount<IText> {
public:
    std::wstring text;

    const wchar_t* GetText() override { return text.c_str(); }
    int GetLength() override { return static_cast<int>(text.size()); }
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
