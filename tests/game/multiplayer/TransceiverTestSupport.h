#pragma once
// A single-player game around the transceiver for its tests and the
// history's: a recording AI logic, the real game timer, the real commands
// history and scenario tracker, and an input module that keeps what is
// posted, each in the registry for the fixture's life.

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/history/CommandsHistory.h"
#include "game/multiplayer/transceivers/SinglePlayerTransceiver.h"
#include "game/scenario/ScenarioTracker2.h"
#include "game/shell/modules/MainObjectFactory.h"
#include "kavio/IGlobalVars.h"
#include "kavio/random/RandomGenSeed.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"

using CCallLog = std::vector<std::string>;

// The common factory as in the game: the program's classes (the commands,
// the scenario tracker, the timers) and Kavio's random seed.
class CSeedClass : public CBasicObjectFactory {
public:
    CSeedClass() { RegisterType<CRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED); }
};

inline IObjectFactory* CommonFactoryWithGameClasses() {
    static CSeedClass seedClass;
    static const bool added =
        (CommonFactoryWithTimers(), GetKavioBinding().pSLS->AddFactory(GetMainObjectFactory()),
         GetKavioBinding().pSLS->AddFactory(&seedClass), true);
    (void)added;
    return GetKavioBinding().pSLS->GetFactory();
}

inline Bytes SaveObject(IRefCount* object) {
    return Save([&](IStructureSaver* saver) { object->Serialize(saver); }, CommonFactoryWithGameClasses());
}

inline void LoadObject(const Bytes& bytes, IRefCount* object) {
    object->Serialize(Open(bytes, CommonFactoryWithGameClasses()));
}

// An object of the world that the AI logic knows by an identifier.
class CWorldObject : public CTRefCount<IRefCount> {};

// Logs every call that carries an order, with the segment steps among them.
// Objects are known by identifiers from 100 on, in the order they are added.
class CRecordingAILogic : public CNullAILogic {
public:
    CCallLog vLog;
    bool bSuspended = false;
    std::vector<CRefPtr<CWorldObject>> vObjects;

    IRefCount* AddObject() {
        vObjects.emplace_back(new CWorldObject);
        return vObjects.back().Get();
    }

    bool IsSuspended() override { return bSuspended; }
    int GetNewGroupID() override { return ++nLastGroup; }
    void RegisterGroup(IRefCount* const* units, int count, GroupID group) override {
        std::string ids;
        for (int i = 0; i < count; ++i)
            ids += FormatString(" %d", GetObjectID(units[i]));
        vLog.push_back(FormatString("RegisterGroup %d:", group) + ids);
    }
    void UnitsToIDs(SGroupUnit* units, int count) override {
        for (int i = 0; i < count; ++i)
            units[i].id = GetObjectID(units[i].object);
    }
    void UnregisterGroup(GroupID group) override {
        vLog.push_back(FormatString("UnregisterGroup %d", group));
    }
    void GroupCommand(const SUnitOrder* order, GroupID group, bool placeToQueue) override {
        vLog.push_back(FormatString("GroupCommand %d %d queue %d fromAI %d target %d", order->Command, group,
                                    placeToQueue, order->FromAIFlag, GetObjectID(order->Target.Get())));
    }
    void UnitCommand(const SUnitOrder* order, GroupID group, int player) override {
        vLog.push_back(FormatString("UnitCommand %d %d player %d fromAI %d", order->Command, group, player,
                                    order->FromAIFlag));
    }
    void ShowAreas(int group, int areaType, bool show) override {
        vLog.push_back(FormatString("ShowAreas %d %d %d", group, areaType, show));
    }
    int GetObjectID(IRefCount* object) override {
        for (size_t i = 0; i < vObjects.size(); ++i) {
            if (vObjects[i].Get() == object)
                return static_cast<int>(i) + FIRST_ID;
        }
        return 0;
    }
    IRefCount* GetObjectByID(int id) override {
        // Recorded orders carry any id: one below the first is never subtracted.
        if (id < FIRST_ID)
            return nullptr;
        const auto index = static_cast<size_t>(id - FIRST_ID);
        return index < vObjects.size() ? vObjects[index].Get() : nullptr;
    }
    void Segment() override { vLog.push_back("Segment"); }

private:
    static constexpr int FIRST_ID = 100;
    int nLastGroup = 0;
};

class CPostedInput : public CNullInput {
public:
    std::vector<int> vPosted;
    void PostMessage(int code, int param) override { vPosted.push_back(code + param); }
};

// The global variable's text, "<missing>" when there is none.
inline std::string VarText(const char* name) {
    const char* value = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->GetVar(name);
    return value != nullptr ? value : "<missing>";
}

inline void SetVar(const char* name, const char* value) {
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->SetVar(name, value);
}

inline void RemoveVar(const char* name) {
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->RemoveVar(name);
}

// The game time advances only through Frame, by whole milliseconds.
class CSinglePlayerGame {
public:
    CSinglePlayerGame()
        : pLogic(new CRecordingAILogic),
          pHistory(new CCommandsHistory),
          pTracker(new CScenarioTracker2),
          pTimer((CommonFactoryWithGameClasses(), InitedGameTimer())),
          pInput(new CPostedInput),
          pTransceiver(new CSinglePlayerTransceiver),
          oLogicSlot(SINGLETON_AI_LOGIC, pLogic),
          oHistorySlot(SINGLETON_COMMANDS_HISTORY, pHistory),
          oTrackerSlot(SINGLETON_SCENARIO_TRACKER, pTracker),
          oTimerSlot(SINGLETON_GAME_TIMER, pTimer),
          oInputSlot(SINGLETON_INPUT, pInput),
          oTransceiverSlot(SINGLETON_TRANSCEIVER, pTransceiver) {
        for (const char* name : VARIABLES)
            RemoveVar(name);
        pTransceiver->Init(GetKavioBinding().pSingleton, -1);
        // The game clock's first update only notes the clock, and lays the
        // segment grid at the game time.
        Frame(0);
    }
    ~CSinglePlayerGame() {
        for (const char* name : VARIABLES)
            RemoveVar(name);
    }

    // One frame after `milliseconds` of game time.
    void Frame(Milliseconds milliseconds) {
        nClock += milliseconds;
        pTimer->Update(nClock);
        pTransceiver->Segment();
    }

    // What the AI logic was asked since the last call.
    CCallLog TakeLog() {
        CCallLog log;
        log.swap(pLogic->vLog);
        return log;
    }

    CRefPtr<CRecordingAILogic> pLogic;
    CRefPtr<CCommandsHistory> pHistory;
    CRefPtr<CScenarioTracker2> pTracker;
    CRefPtr<CGameTimer> pTimer;
    CRefPtr<CPostedInput> pInput;
    CRefPtr<CSinglePlayerTransceiver> pTransceiver;

    // The variables the transceiver and the history read and write.
    static constexpr const char* VARIABLES[] = {
        "History.Playing",
        "HistoryClient",
        "LoadHistoryFileName",
        "SaveHistoryFileName",
        "MultiplayerGame",
        "ReplayError",
        "Mission.Current.Name",
        "Map.Current.Name",
        "Chapter.Current.Name",
        "Multiplayer.CheckSumMap",
        "Multiplayer.CheckSumRes",
        "Multiplayer.GameSpeed",
        "Multiplayer.MapName",
        "MOD.Name",
        "MOD.Version",
    };

private:
    Milliseconds nClock = 1000;
    CRegistrySlot oLogicSlot;
    CRegistrySlot oHistorySlot;
    CRegistrySlot oTrackerSlot;
    CRegistrySlot oTimerSlot;
    CRegistrySlot oInputSlot;
    CRegistrySlot oTransceiverSlot;
};
