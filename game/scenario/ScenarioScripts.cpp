/*
 * Runs the campaign's Lua scripts and carries their requests over to the user player's record.
 * LoadScript reads a file, gives a new Lua state the scenario functions and runs the text once.
 * Some of those functions answer questions about the player, some set global variables at once,
 * and others queue a request in one shared set of pending actions. ApplyScriptActions later
 * performs that queue on the player and empties it, so it has to follow the script calls whose
 * requests it should carry out. RecalcPlayerSkills reads and runs its own script by the same
 * steps, but in a temporary state, and stores the numbers it returns as skills.
 */
#include "game/scenario/ScenarioScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "base/GlobalVarScripts.h"
#include "base/KavioBinding.h"
#include "base/LuaScript.h"
#include "base/ScriptArguments.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/scenario/IScenarioStatistics.h"
#include "game/scenario/PlayerScenarioInfo.h"
#include "game/scenario/ScenarioRecords.h"
#include "game/scenario/ScenarioTracker2.h"
#include "game/scenario/SharedScriptFunctions.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IRandomGen.h"
#include "kavio/ISingleton.h"

namespace {

// Lua puts this name in its error messages; as all scripts share it, a message does not tell which
// file failed.
constexpr const char* SCRIPT_CHUNK_NAME = "Script";
constexpr const char* SCRIPT_EXTENSION = ".lua";
constexpr const char* SKILLS_SCRIPT = "scenarios\\scripts\\player_skills_recalc.lua";
constexpr const char* SKILLS_FUNCTION = "RecalcSkills";
// The statistics values that the skill script is given after the skills,
// first of the mission, then of the campaign.
constexpr int SKILL_STATISTICS[] = {1, 5, 3, 13, 7, 6, 8, 9, 18, 19, 17, 21};
// Zero bytes kept after a script's text in its buffer.
constexpr size_t SCRIPT_PADDING = 10;

constexpr int SCRIPT_ERROR_CHANNEL = 2;
constexpr uint32_t SCRIPT_ERROR_COLOR = 0xFFFF0000;

constexpr double RANDOM_RANGE = 4294967295.0;

// Statistics kinds of "GetStatisticsValue".
constexpr int STATISTICS_CAMPAIGN = 0;
constexpr int STATISTICS_CHAPTER = 1;
constexpr int STATISTICS_MISSION = 2;

// The mission value that counts the new slots a mission's end gave.
constexpr int VALUE_NEW_SLOTS = 16;

// ---- Arguments

std::string LowerTextAt(lua_State* state, int index) {
    // Names are lowered on the way in, so AddMedal and HasMedal agree on a medal however the
    // script spells it, and the variable names built from chapters and missions have one spelling.
    std::string text = ScriptTextAt(state, index);
    ToLower(text);
    return text;
}

// Null both without a tracker and without a user player, so the callers make one test for the two
// cases.
IPlayerScenarioInfo* UserPlayer() {
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    return tracker != nullptr ? tracker->GetUserPlayer() : nullptr;
}

// ---- The script functions

int ScriptErrorMessage(lua_State* state) {
    // Lua calls this function under the name _ERRORMESSAGE with the message on top of the stack,
    // hence index -1.
    const std::string message = FormatString("Script error: %s", ScriptTextAt(state, -1).c_str());
    if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        console->Write(SCRIPT_ERROR_CHANNEL, message.c_str(), SCRIPT_ERROR_COLOR, true);
    DebugTrace("%s\n", message.c_str());
    return 0;
}

int FinishCampaign(lua_State* /*state*/) {
    SetScriptGlobalVar("FinishingCampaign", "1");
    return 0;
}

int AddNewSlot(lua_State* state) {
    // Only queued here: the unit appears in the player's list when ApplyScriptActions runs, so a
    // script cannot count on it before then.
    GetPendingScriptActions().newSlots.push_back(ScriptTextAt(state, 1));
    return 0;
}

int ChangeDefault(lua_State* /*state*/) { return 0; }

int ChangeCurrent(lua_State* state) {
    GetPendingScriptActions().currentChanges.push_back({ScriptTextAt(state, 1), ScriptTextAt(state, 2)});
    return 0;
}

int AddUpgrade(lua_State* state) {
    // ApplyScriptActions takes the first queued upgrade and drops the rest: a script that adds "A"
    // and then "B" ends with "A" as the current upgrade.
    GetPendingScriptActions().upgrades.push_back({ScriptTextAt(state, 1), 0});
    return 0;
}

int AddBaseUpgrade(lua_State* state) {
    GetPendingScriptActions().depotUpgradesToAdd.push_back(ScriptTextAt(state, 1));
    return 0;
}

int RemoveBaseUpgrade(lua_State* state) {
    GetPendingScriptActions().depotUpgradesToRemove.push_back(ScriptTextAt(state, 1));
    return 0;
}

int AddMedal(lua_State* state) {
    GetPendingScriptActions().medals.push_back({LowerTextAt(state, 1), ScriptIntAt(state, 2)});
    return 0;
}

int EnableChapter(lua_State* state) {
    // Takes effect at once, without the queue. For "North" it sets Chapter.north.Status to 1 and
    // Chapter.New.Available to "north"; enabling a second chapter replaces the latter value but
    // leaves the first chapter's status set.
    const std::string name = LowerTextAt(state, 1);
    SetScriptGlobalVar(FormatString("Chapter.%s.Status", name.c_str()), "1");
    SetScriptGlobalVar("Chapter.New.Available", name.c_str());
    return 0;
}

int EnableMission(lua_State* state) {
    SetScriptGlobalVar("Mission." + LowerTextAt(state, 1) + ".Enabled", "1");
    return 0;
}

// RANDOM_RANGE is a double, so the division keeps its fraction. Without a random generator the
// script gets 0.
int RandomFloat(lua_State* state) {
    auto* random = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    return PushScriptNumber(state, random != nullptr ? random->Get() / RANDOM_RANGE : 0.0);
}

// The argument is read as an integer before the root is taken; 10 gives about 3.162.
int Sqrt(lua_State* state) {
    return PushScriptNumber(state, std::sqrt(static_cast<double>(ScriptIntAt(state, 1))));
}

// The second argument picks the statistics: 0 the campaign, 1 the current chapter, 2 the current
// mission. Another kind, a missing player or a level with no current record gives 0, which a
// script cannot tell from a stored 0.
int GetStatisticsValue(lua_State* state) {
    const int index = ScriptIntAt(state, 1);
    const int kind = ScriptIntAt(state, 2);
    IPlayerScenarioInfo* player = UserPlayer();
    IScenarioStatistics* statistics = nullptr;
    if (player != nullptr && kind == STATISTICS_CAMPAIGN)
        statistics = player->GetCampaignStatistics();
    else if (player != nullptr && kind == STATISTICS_CHAPTER)
        statistics = player->GetChapterStatistics();
    else if (player != nullptr && kind == STATISTICS_MISSION)
        statistics = player->GetMissionStatistics();
    return PushScriptNumber(state, statistics != nullptr ? statistics->GetValue(index) : 0);
}

int HasMedal(lua_State* state) {
    IPlayerScenarioInfo* player = UserPlayer();
    return PushScriptNumber(state, player != nullptr && player->HasMedal(LowerTextAt(state, 1)) ? 1 : 0);
}

// A null chapter counts as no wins, because the loop condition tests it before asking for its
// children; callers may pass the current chapter unchecked.
int CountWonMissions(IChapterStatistics* chapter) {
    int won = 0;
    for (int i = 0; chapter != nullptr && i < chapter->GetNumChildren(); ++i) {
        IMissionStatistics* mission = chapter->GetChild(i);
        if (mission != nullptr && mission->GetResult() == MISSION_RESULT_WON)
            ++won;
    }
    return won;
}

// A second argument other than 0 limits the count to the current chapter; with 0 the wins of the
// campaign's chapters are added up, so chapters with 3 and 2 wins give 5. The first argument is
// not read.
int GetNumMissions(lua_State* state) {
    const bool chapterOnly = ScriptIntAt(state, 2) != 0;
    IPlayerScenarioInfo* player = UserPlayer();
    int won = 0;
    if (player != nullptr && chapterOnly) {
        won = CountWonMissions(player->GetChapterStatistics());
    } else if (player != nullptr) {
        ICampaignStatistics* campaign = player->GetCampaignStatistics();
        for (int i = 0; campaign != nullptr && i < campaign->GetNumChildren(); ++i)
            won += CountWonMissions(campaign->GetChild(i));
    }
    return PushScriptNumber(state, won);
}

int IsBitSet(lua_State* state) {
    const auto value = static_cast<uint32_t>(ScriptIntAt(state, 1));
    // Only the bit number's low five bits count, so bit 35 is bit 3.
    const uint32_t bit = static_cast<uint32_t>(ScriptIntAt(state, 2)) & 31u;
    // The result is the bit's own value, not 1: for value 12, bit 3 gives 8 and bit 1 gives 0. Bit
    // 31 comes out negative through the signed cast, so scripts should compare with 0 rather than
    // test for a positive number.
    return PushScriptNumber(state, static_cast<int32_t>(value & (1u << bit)));
}

// ---- Running a script

// A new state with the scenario functions, holding the script's text run
// once; null when the text fails to run (the error went to the console).
std::unique_ptr<CLuaScript> RunScriptText(std::vector<char>& text) {
    auto script = std::make_unique<CLuaScript>(0);
    if (script->GetState() == nullptr)
        return nullptr;
    // The functions must be registered before the text runs, since statements outside any function
    // may already call them.
    script->RegisterFunctions(ScenarioScriptFunctions());
    // The text must come from ReadScriptFile: the padding is taken off its size again, so a file
    // of 100 bytes has a buffer of 110 and Lua is given 100. A buffer shorter than the padding
    // would make the unsigned length wrap round.
    if (lua_dobuffer(script->GetState(), text.data(), text.size() - SCRIPT_PADDING, SCRIPT_CHUNK_NAME) != 0)
        return nullptr;
    return script;
}

}  // namespace

// The table is built on the first call and lives as long as the program, so the returned pointer
// stays valid. It joins the functions of this file with the global variable functions.
const luaL_Reg* ScenarioScriptFunctions() {
    static const luaL_Reg ownFunctions[] = {
        {"_ERRORMESSAGE", ScriptErrorMessage},
        {"OutputStringValue", OutputStringValue},
        {"FinishCampaign", FinishCampaign},
        {"AddNewSlot", AddNewSlot},
        {"ChangeDefault", ChangeDefault},
        {"ChangeCurrent", ChangeCurrent},
        {"AddUpgrade", AddUpgrade},
        {"AddBaseUpgrade", AddBaseUpgrade},
        {"RemoveBaseUpgrade", RemoveBaseUpgrade},
        {"AddMedal", AddMedal},
        {"EnableChapter", EnableChapter},
        {"EnableMission", EnableMission},
        {"RandomFloat", RandomFloat},
        {"Sqrt", Sqrt},
        {"GetStatisticsValue", GetStatisticsValue},
        {"HasMedal", HasMedal},
        {"GetNumMissions", GetNumMissions},
        {"IsBitSet", IsBitSet},
        {"SetUserProfileVar", SetUserProfileVar},
        {"GetUserProfileVar", GetUserProfileVar},
    };
    static const std::vector<luaL_Reg> functions = [] {
        std::vector<luaL_Reg> rows(std::begin(ownFunctions), std::end(ownFunctions));
        const std::span<const luaL_Reg> globalVars = GlobalVarScriptFunctions();
        rows.insert(rows.end(), globalVars.begin(), globalVars.end());
        // The row of nulls ends the list; the function returns a bare pointer without a count, so
        // it has to stay last.
        rows.push_back({nullptr, nullptr});
        return rows;
    }();
    return functions.data();
}

// One queue for the whole program, because a Lua function receives nothing but its state. Requests
// of several scripts pile up here in call order until ApplyScriptActions clears them.
SScenarioScriptActions& GetPendingScriptActions() {
    static SScenarioScriptActions actions;
    return actions;
}

// On failure the buffer is left as it was. An empty file succeeds and gives just the padding,
// which runs as an empty script.
bool ReadScriptFile(const std::string& fileName, std::vector<char>* text) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(fileName.c_str(), STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return false;
    const int size = std::max(stream->GetSize(), 0);
    text->assign(static_cast<size_t>(size) + SCRIPT_PADDING, '\0');
    // A short read leaves zeros where the text did not arrive.
    stream->Read(text->data(), size);
    return true;
}

bool CScenarioTracker2::LoadScript(const std::string& name) {
    // The old script goes first, so any failure below leaves the tracker without a script rather
    // than with the former one.
    pScript.reset();
    std::vector<char> text;
    if (name.empty() || !ReadScriptFile(name + SCRIPT_EXTENSION, &text))
        return false;
    // Running the text here also carries out its statements outside functions, so loading alone
    // can queue actions or set global variables.
    pScript = RunScriptText(text);
    sScriptName = pScript ? name : std::string();
    return pScript != nullptr;
}

void CScenarioTracker2::ApplyScriptActions(bool fromMission) {
    CPlayerScenarioInfo* player = pUserPlayer.Get();
    // Without a user player the queue is left untouched, and its requests wait for a later call.
    if (player == nullptr)
        return;
    SScenarioScriptActions& actions = GetPendingScriptActions();

    // New slots come before the type changes below, so those changes reach the new units too. A
    // type queued twice gives two units.
    for (const std::string& type : actions.newSlots) {
        IScenarioUnit* unit = player->AddUnit(type);
        AssignPersonalName(unit, player->GetGeneralParty());
        const auto* added = dynamic_cast<CScenarioUnit*>(unit);
        DebugTrace("*** ScenarioScript: New slot \"%s\" added with name \"%s\"\n", type.c_str(),
                   added != nullptr ? added->GetNameKey().c_str() : "");
    }
    if (fromMission)
        if (IMissionStatistics* mission = player->GetMissionStatistics())
            mission->SetValue(VALUE_NEW_SLOTS, static_cast<int>(actions.newSlots.size()));
    // Cleared only now, since the mission value above is taken from the list's size.
    actions.newSlots.clear();

    // The current upgrade is replaced on each call: if no script asked for one, the earlier
    // upgrade is erased, not kept.
    if (actions.upgrades.empty()) {
        player->SetCurrentUpgrade(std::string());
        DebugTrace("*** ScenarioScript: No upgrades were set\n");
    } else {
        player->SetCurrentUpgrade(actions.upgrades.front().name);
        DebugTrace("*** ScenarioScript: New upgrade set to \"%s\"\n", actions.upgrades.front().name.c_str());
    }
    actions.upgrades.clear();

    for (const std::string& name : actions.depotUpgradesToAdd) {
        player->AddDepotUpgrade(name);
        DebugTrace("*** ScenarioScript: New depot upgrade \"%s\" added\n", name.c_str());
    }
    actions.depotUpgradesToAdd.clear();

    // Removal follows addition, so a name queued in both lists ends up outside the depot, though
    // it still counts among the new depot upgrades if it was added just now.
    for (const std::string& name : actions.depotUpgradesToRemove) {
        player->RemoveDepotUpgrade(name);
        DebugTrace("*** ScenarioScript: Old depot upgrade \"%s\" removed\n", name.c_str());
    }
    actions.depotUpgradesToRemove.clear();

    // Changes run in the order they were queued, each over the whole unit list, and are matched
    // against the names as earlier changes left them. Every unit of the old type is changed, not
    // just the first.
    for (const SScriptTypeChange& change : actions.currentChanges)
        for (int i = 0; i < player->GetNumUnits(); ++i) {
            IScenarioUnit* unit = player->GetUnit(i);
            if (unit == nullptr || unit->GetName() != change.from)
                continue;
            unit->ChangeType(change.to);
            DebugTrace("*** ScenarioScript: Current changed from \"%s\" to \"%s\"\n", change.from.c_str(),
                       change.to.c_str());
        }
    actions.currentChanges.clear();

    for (const SScriptMedal& medal : actions.medals) {
        player->AddMedal(medal.name, medal.slot);
        DebugTrace("*** ScenarioScript: new medal \"%s\" added at slot %d\n", medal.name.c_str(), medal.slot);
    }
    actions.medals.clear();
}

// False means only that the skill script could not be read. Tutorial mode, a script that fails to
// run and a null player all return true with the skills unchanged.
bool RecalcPlayerSkills(IPlayerScenarioInfo* player) {
    const char* tutorial = GetScriptGlobalVar("TutorialMode");
    if (tutorial != nullptr && ParseInt(tutorial) != 0)
        return true;
    std::vector<char> text;
    if (!ReadScriptFile(SKILLS_SCRIPT, &text))
        return false;
    std::unique_ptr<CLuaScript> script = RunScriptText(text);
    if (!script || player == nullptr)
        return true;
    lua_State* state = script->GetState();
    // The level before the call marks where the results will begin, at height + 1, and is what the
    // stack is brought back to at the end.
    const int height = lua_gettop(state);

    IScenarioStatistics* mission = player->GetMissionStatistics();
    IScenarioStatistics* campaign = player->GetCampaignStatistics();
    // The order is fixed by position: the skills, then 12 mission values, then 12 campaign values.
    // Missing statistics still supply 12 zeros, so later arguments do not shift. The detour
    // through text rounds each skill: a float 0.35, really about 0.34999999, is passed as 0.35.
    std::vector<double> arguments;
    // The skills go as the call's text always gave them: with six decimals.
    for (int i = 0; i < NUM_PLAYER_SKILLS; ++i)
        arguments.push_back(std::strtod(FormatString("%f", player->GetSkill(i).value).c_str(), nullptr));
    for (IScenarioStatistics* statistics : {mission, campaign})
        for (const int index : SKILL_STATISTICS)
            arguments.push_back(statistics != nullptr ? statistics->GetValue(index) : 0);
    const int argumentCount = static_cast<int>(arguments.size());
    // Lua expects the function beneath its arguments, so it is pushed first. If the arguments
    // cannot be pushed, the stack is cut back to the old level and the result count below becomes
    // 0.
    lua_getglobal(state, SKILLS_FUNCTION);
    if (PushScriptNumbers(state, arguments.data(), argumentCount))
        CallScriptFunction(state, argumentCount, LUA_MULTRET);
    else
        lua_settop(state, height);

    // Only what RecalcSkills returned, and no more values than there are
    // skills.
    const int returned = std::min(lua_gettop(state) - height, NUM_PLAYER_SKILLS);
    // Results are matched to skills by position. If the script returns four values, the first four
    // skills are set and the others keep theirs.
    for (int i = 0; i < returned; ++i)
        player->SetSkill(i, static_cast<float>(lua_tonumber(state, height + 1 + i)));
    lua_settop(state, height);
    return true;
}
