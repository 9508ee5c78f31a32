// The start and the end of a mission: a mission record for every player, the
// players' colours, and at the end the minutes, objectives and counters of
// the mission, the campaign's progress variables, the bonus, the return of
// fallen units, skills, experience and the chapter script's
// "PlayerGainLevel" and "MissionFinished".

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/LuaScript.h"
#include "base/Random.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/scenario/IUserProfile.h"
#include "game/scenario/MissionStatistics.h"
#include "game/scenario/ScenarioScripts.h"
#include "game/scenario/ScenarioTracker2.h"
#include "game/scenario/ScenarioUnit.h"
#include "game/scenario/progress/ProgressSupport.h"
#include "game/shell/IGameTimer.h"
#include "platform/com/ComObjects.h"

namespace {

constexpr int NEUTRAL_SIDE = 2;
constexpr int NUM_COLOR_SLOTS = 4;
constexpr int DEFAULT_PLAYER_COLOR = static_cast<int>(0xFF000000);
constexpr int DEFAULT_NEUTRAL_COLOR = static_cast<int>(0xFF808080);
constexpr int DEFAULT_ALLIED_COLOR = static_cast<int>(0xFF00FFFF);
constexpr int DEFAULT_ENEMY_COLOR = static_cast<int>(0xFFFF0000);

// Mission statistics values.
constexpr int VALUE_OBJECTIVES_LEFT = 18;
constexpr int VALUE_OBJECTIVES_DONE = 19;
constexpr int VALUE_MINUTES = 17;
constexpr int VALUE_LOADS = 21;
constexpr int VALUE_OBJECTIVES = 22;
// Campaign statistics value.
constexpr int VALUE_EXPERIENCE = 23;

constexpr int STATUS_WON = 0;
constexpr int STATUS_FAILED = 1;
constexpr int STATUS_ABANDONED = 2;
constexpr int STATUS_LOST = 3;

constexpr int NO_START_TIME = -1;
constexpr double MINUTE_MS = 60000.0;
constexpr float DEFAULT_REINCARNATE_PROBABILITY = 0.5f;
// 1 / 32767: a draw of GetRandom as a fraction of one.
constexpr double RANDOM_SCALE = 3.0518509e-05;

// How many times faster than normal the game ran: 1 outside a network game.
double SpeedFactor(IGameTimer* timer) {
    if (GetProgressInt("MultiplayerGame", 0) == 0 || timer == nullptr)
        return 1.0;
    const int speed = timer->GetSpeed();
    return speed >= 0 ? speed + 1.0 : 1.0 / std::abs(speed - 1);
}

int MissionMinutes() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    const int start = GetProgressInt("Mission.Current.StartTime", NO_START_TIME);
    const Milliseconds now = timer != nullptr ? timer->GetGameTime() : 0;
    if (start == NO_START_TIME || static_cast<Milliseconds>(start) > now)
        return 0;
    return static_cast<int>((now - static_cast<Milliseconds>(start)) * (1.0 / MINUTE_MS) /
                            SpeedFactor(timer));
}

// The mission's open objectives and the secret ones that were revealed.
int CountObjectives(const std::string& mission) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    const auto* description =
        database != nullptr
            ? dynamic_cast<SMissionStats*>(database->GetGameStats(mission.c_str(), GAME_STATS_MISSION))
            : nullptr;
    if (description == nullptr)
        return 0;
    int count = 0;
    for (size_t i = 0; i < description->Objectives.size(); ++i)
        if (!description->Objectives[i].Secret ||
            GetProgressVar(FormatString("temp.%s.objective%d", mission.c_str(), static_cast<int>(i))) !=
                nullptr)
            ++count;
    return count;
}

int LoadCount(const SMissionGUID& mission) {
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    return profile != nullptr ? profile->GetLoadCounter(mission) : 0;
}

void SetMissionResults(const std::vector<CPlayerScenarioInfo*>& players, int status) {
    for (CPlayerScenarioInfo* player : players)
        player->SetMissionResult(status);
}

// Fallen units of the user come back under new names, one experience level
// down unless a draw below the reincarnation probability spares them.
void ReviveFallenUnits(CScenarioTracker2* tracker, CPlayerScenarioInfo* user) {
    std::vector<CScenarioUnit*> fallen;
    for (int i = 0; i < user->GetNumUnits(); ++i) {
        auto* unit = dynamic_cast<CScenarioUnit*>(user->GetUnit(i));
        if (unit != nullptr && unit->IsFlagged())
            fallen.push_back(unit);
    }
    if (fallen.empty())
        return;
    tracker->LoadOpponents();
    const char* probabilityText = GetProgressVar("World.ReincarnateProbability");
    const double probability =
        probabilityText != nullptr ? ParseFloat(probabilityText) : DEFAULT_REINCARNATE_PROBABILITY;
    auto* mission = dynamic_cast<CMissionStatistics*>(user->GetMissionStatistics());
    for (CScenarioUnit* unit : fallen) {
        const std::string oldName = unit->GetNameKey();
        const std::string typeName = unit->GetName();
        const double draw = GetRandom() * RANDOM_SCALE;
        unit->LevelDown(draw > probability);
        tracker->AssignPersonalName(unit, user->GetGeneralParty());
        if (mission != nullptr)
            mission->AddRecord(oldName, unit->GetNameKey(), typeName);
    }
}

// The end of a mission that counts: progress variables, the bonus, fallen
// units, results, skills, experience and the chapter script.
void CompleteMission(CScenarioTracker2* tracker, const std::vector<CPlayerScenarioInfo*>& players,
                     CPlayerScenarioInfo* user, int status) {
    const std::string& missionName = tracker->GetMissionName();
    const int finished = GetProgressInt("Mission.Finished.Counter", 0);
    SetProgressInt("Mission.Finished.Counter", finished + 1);
    const std::string finishedKey = FormatString("Mission.Finished.%d", finished);
    SetProgressVar(finishedKey, missionName);
    SetProgressVar(finishedKey + ".ChapterName", tracker->GetChapterName());
    SetProgressVar("Mission." + missionName + ".Finished", "1");
    SetProgressInt("Mission.Current.Random", GetProgressInt("Mission." + missionName + ".Random", 0));

    if (status == STATUS_WON) {
        const char* bonus = GetProgressVar("Mission.Current.Bonus");
        if (bonus != nullptr && *bonus != '\0')
            GetPendingScriptActions().upgrades.push_back({bonus, GetUnitTypeSlotClass(bonus)});
    } else {
        RemoveProgressVar("Mission.Current.Bonus");
        user->SetCurrentUpgrade(std::string());
    }
    SetProgressVar("Mission.Last.FinishStatus", "0");

    ReviveFallenUnits(tracker, user);
    SetMissionResults(players, status);
    RecalcPlayerSkills(user);
    if (ICampaignStatistics* campaign = user->GetCampaignStatistics())
        user->SetExperience(campaign->GetValue(VALUE_EXPERIENCE));

    CLuaScript* script = tracker->GetScript();
    if (status != STATUS_WON || script == nullptr)
        return;
    lua_State* state = script->GetState();
    if (user->IsRankChanged())
        lua_dostring(state, FormatString("return PlayerGainLevel(%d)", user->GetRankInfo().rank).c_str());
    CallScriptWithText(state, "MissionFinished", missionName);
    tracker->ApplyScriptActions(true);
}

}  // namespace

void CScenarioTracker2::StartMission(const std::string& name) {
    if (!pUserPlayer) {
        DebugTrace("*** ScenarioTracker: mission \"%s\" not started: there is no user player\n",
                   name.c_str());
        return;
    }
    sMissionName = name;
    if (CoCreateGuid(&oMissionGUID) != S_OK)
        oMissionGUID = {};
    ToLower(sMissionName);

    for (SPlayerEntry& entry : vPlayers) {
        CRefPtr<CMissionStatistics> statistics = new CMissionStatistics;
        statistics->SetName(name);
        entry.record->AddMissionStatistics(statistics);
    }

    const int userSide = pUserPlayer->GetSide();
    int allies = 0;
    int enemies = 0;
    for (SPlayerEntry& entry : vPlayers) {
        CPlayerScenarioInfo* player = entry.record.Get();
        int color = 0;
        if (player == pUserPlayer.Get()) {
            color = GetProgressInt("Scene.PlayerColors.Player", DEFAULT_PLAYER_COLOR);
        } else if (userSide == NEUTRAL_SIDE || player->GetSide() == NEUTRAL_SIDE) {
            color = GetProgressInt("Scene.PlayerColors.Neutral", DEFAULT_NEUTRAL_COLOR);
        } else if (player->GetSide() == userSide) {
            color =
                GetProgressInt(FormatString("Scene.PlayerColors.Allied%d", allies + 1), DEFAULT_ALLIED_COLOR);
            allies = (allies + 1) % NUM_COLOR_SLOTS;
        } else {
            color =
                GetProgressInt(FormatString("Scene.PlayerColors.Enemy%d", enemies + 1), DEFAULT_ENEMY_COLOR);
            enemies = (enemies + 1) % NUM_COLOR_SLOTS;
        }
        SetProgressInt(FormatString("Scene.PlayerColors.Player%d", entry.id), color);
        player->SetColor(color);
    }
}

void CScenarioTracker2::FinishMission(int status) {
    CPlayerScenarioInfo* user = pUserPlayer.Get();
    IMissionStatistics* userMission = user != nullptr ? user->GetMissionStatistics() : nullptr;
    if (userMission == nullptr) {
        DebugTrace("*** ScenarioTracker: mission not finished: %s\n",
                   user == nullptr ? "there is no user player" : "no mission was started");
        return;
    }

    const int minutes = MissionMinutes();
    for (SPlayerEntry& entry : vPlayers)
        if (IMissionStatistics* mission = entry.record->GetMissionStatistics())
            mission->SetValue(VALUE_MINUTES, minutes);
    userMission->AddValue(VALUE_OBJECTIVES, CountObjectives(sMissionName));
    userMission->AddValue(VALUE_LOADS, LoadCount(oMissionGUID));
    userMission->AddValue(VALUE_OBJECTIVES_DONE, userMission->GetValue(VALUE_OBJECTIVES) -
                                                     userMission->GetValue(VALUE_OBJECTIVES_LEFT) -
                                                     userMission->GetValue(VALUE_OBJECTIVES_DONE));
    RemoveProgressVar("Mission.Current.Random");

    std::vector<CPlayerScenarioInfo*> players;
    for (SPlayerEntry& entry : vPlayers)
        players.push_back(entry.record.Get());
    if (status == STATUS_FAILED || status == STATUS_LOST)
        SetMissionResults(players, status);
    else if (status == STATUS_WON || status == STATUS_ABANDONED)
        CompleteMission(this, players, user, status);
    oMissionGUID = {};
}
