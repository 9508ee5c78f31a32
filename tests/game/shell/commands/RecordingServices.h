/*
 * Lets a test run shell commands without the real services and then read what they called. The
 * doubles log through the one LogCall, so calls to different services form a single sequence whose
 * order can be compared. Methods that do not log give fixed answers, while the profile and the
 * tracker also keep values that a test sets or inspects. CRegisteredServices makes the doubles
 * reachable by id and takes them away again; it holds bare pointers, so the test must keep the
 * objects alive for longer than the registration.
 */
#pragma once
// Doubles of the services the MOD change and the saved games call, each
// writing its calls into the calls log of RecordingMainLoop.h, and a fixture
// part that registers them for a test's life.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/scenario/IUserProfile.h"
#include "game/shell/IFilesInspector.h"
#include "game/shell/ITextManager.h"
#include "gfx/IFontManager.h"
#include "kavio/IDataStorage.h"
#include "kavio/IRandomGenSeed.h"
#include "tests/game/scenario/NullScenarioTracker.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/support/NullModules.h"
#include "tests/support/NullObjectsDB.h"
#include "tests/support/NullUserProfile.h"

// Keeps the MOD name as well as logging it, so a test can check the final state apart from the
// order of calls.
class CRecordingProfile : public CNullUserProfile {
public:
    std::string sMOD;

    // The name is logged and stored exactly as received, closing backslash included. An empty name
    // logs "SetMOD " with the space left at the end.
    void SetMOD(const std::string& name) override {
        LogCall(FormatString("SetMOD %s", name.c_str()));
        sMOD = name;
    }
    const std::string& GetMOD() override { return sMOD; }
    // Only the first field of the GUID goes into the line: one with Data1 of 42 logs
    // "IncLoadCounter 42", whatever its other fields hold.
    void IncLoadCounter(const GUID& mission) override {
        LogCall(FormatString("IncLoadCounter %d", static_cast<int>(mission.Data1)));
    }
};

// Clear is the one call that leaves a line; lookups find nothing and give null.
class CRecordingTextManager : public CTRefCount<ITextManager> {
public:
    bool Init() override { return true; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    // Logs the first argument alone, so a difference in the other two does not show in a test.
    int Clear(int mode, int, int) override {
        LogCall(FormatString("Texts.Clear %d", mode));
        return 0;
    }
    bool LoadTextTable(const char*) override { return false; }
    IText* GetString(const char*) override { return nullptr; }
    IText* GetText(const char*) override { return nullptr; }
    const char* GetTextName(IText*) override { return ""; }
};

class CRecordingInspector : public CTRefCount<IFilesInspector> {
public:
    bool AddEntry(const std::string&, IFilesInspectorEntry*) override { return false; }
    bool RemoveEntry(const std::string&) override { return false; }
    IFilesInspectorEntry* GetEntry(const std::string&) override { return nullptr; }
    // Compares the pointer with the storage registered as main at the time of the call, so the
    // line tells which object was inspected and not just that one was. Null counts as "other".
    bool InspectStorage(IDataStorage* storage) override {
        const bool main =
            storage != nullptr && storage == FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
        LogCall(main ? "Inspector.InspectStorage main" : "Inspector.InspectStorage other");
        return true;
    }
    void ClearEntries() override { LogCall("Inspector.ClearEntries"); }
};

class CRecordingObjectsDB : public CNullObjectsDB {
public:
    bool Load() override {
        LogCall("GDB.Load");
        return true;
    }
};

// Clear is silent here, unlike that of the text manager, so clearing fonts never appears in an
// expected log.
class CRecordingFontManager : public CTRefCount<IFontManager> {
public:
    bool Init() override { return true; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    int Clear(int, int, int) override { return 0; }
    // Gives no font. A caller that is expected to log SetFont next must therefore go on with a
    // null one.
    IGFXFont* GetFont(const char* name) override {
        LogCall(FormatString("GetFont %s", name));
        return nullptr;
    }
};

class CRecordingGFX : public CNullGFX {
public:
    // Accepts any font, null included, and leaves the font out of the line.
    bool SetFont(IGFXFont*) override {
        LogCall("SetFont");
        return true;
    }
};

// Only Save is logged. The quotes around its file name make an empty name visible in the line.
class CRecordingHistory : public CTRefCount<ICommandsHistory> {
public:
    void Clear() override {}
    bool StartPlayback() override { return false; }
    bool Load(const char*) override { return false; }
    void Save(const char* fileName) override { LogCall(FormatString("History.Save '%s'", fileName)); }
    void StopPlayback() override {}
    void AddCommand(int, IAILogicCommand*) override {}
    void PlaySegment(int, ITransceiver*) override {}
    void SetStartMapCheckSum(int) override {}
    int GetNumPlayers() override { return 0; }
    int GetPlayerLogicID(int) override { return -1; }
    int GetPlayerSide(int) override { return -1; }
    const char* GetMODName() override { return ""; }
    const char* GetMODVersion() override { return ""; }
};

// Gives the record and the seed it is set up with, and records what a load
// restores.
class CRecordingTracker : public CNullScenarioTracker {
public:
    SRandomMissionInfo oInfo;
    CRefPtr<IRandomGenSeed> pSeed;
    // Data1 is 42, which makes the mission easy to recognise in a logged line. GetMissionGUID
    // hands out a pointer to this member, valid only while the tracker lives.
    SMissionGUID oGUID = {42, 0, 0, {}};
    // What RestoreRandomMissionMap got.
    SRandomMissionInfo oRestored;
    CRefPtr<IRandomGenSeed> pRestoredSeed;

    const SMissionGUID* GetMissionGUID() override { return &oGUID; }
    // Copies out the record and seed that the test placed in `oInfo` and `pSeed`. With no seed
    // set, the caller receives null and no reference is added.
    void GetRandomMissionInfo(const char* mission, SRandomMissionInfo* info, IRandomGenSeed** seed) override {
        LogCall(FormatString("GetRandomMissionInfo %s", mission));
        *info = oInfo;
        // The caller owns a reference of what it gets.
        if (pSeed != nullptr)
            pSeed->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
        *seed = pSeed;
    }
    // Keeps what it was given apart from `oInfo` and `pSeed`, so a test can compare what was saved
    // with what came back.
    void RestoreRandomMissionMap(const char* mission, const SRandomMissionInfo& info,
                                 IRandomGenSeed* seed) override {
        LogCall(FormatString("RestoreRandomMissionMap %s", mission));
        oRestored = info;
        pRestoredSeed = seed;
    }
};

// Registers services for the object's life.
class CRegisteredServices {
public:
    // Registers in the order of the list and keeps the list, because the destructor needs the same
    // ids.
    explicit CRegisteredServices(std::vector<std::pair<int, IRefCount*>> services)
        : vServices(std::move(services)) {
        for (auto [id, object] : vServices)
            GetKavioBinding().pSingleton->Register(id, object);
    }
    // Removes by id alone and does not touch the objects.
    ~CRegisteredServices() {
        for (auto [id, object] : vServices)
            GetKavioBinding().pSingleton->Remove(id);
    }
    // A copy would remove the same ids in its own destructor, while the original still counts on
    // them being registered.
    CRegisteredServices(const CRegisteredServices&) = delete;
    CRegisteredServices& operator=(const CRegisteredServices&) = delete;

private:
    std::vector<std::pair<int, IRefCount*>> vServices;
};
