/*
 * Turns the multiplayer variables into the player records, the player mask and the scenario
 * tracker's players. SetUpPlayers reads the counts, then hands out the 16 player numbers in three
 * passes that share one table of used numbers: gaming players, absent players of a replayed
 * history, neutral fillers. Each pass takes only numbers still free, so the order of the passes
 * decides who gets a contested number. The AI logic and the tracker may each be missing; the
 * returned set-up is filled all the same.
 */
#include "game/multiplayer/transceivers/PlayerSetup.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/multiplayer/transceivers/TransceiverServices.h"
#include "game/scenario/IPlayerScenarioInfo.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "kavio/IGlobalVars.h"
#include "outside/ailogic/IAILogic.h"

namespace {

constexpr int PLAYER_NUMBERS = 16;
constexpr int NO_PLAYER = -1;
constexpr int NO_SIDE = -1;

constexpr char NEUTRAL_PARTY[] = "Neutral";
constexpr char NEUTRAL_NAME_TEXT[] = "textes\\opponents\\neutral";
constexpr char UNKNOWN_SIDE_NAME[] = "Unknown";
constexpr wchar_t UNKNOWN_PLAYER_NAME[] = L"Unknown Player";
constexpr wchar_t ABSENT_PLAYER_NAME[] = L"AbsentPlayer";

using CUsedNumbers = std::array<bool, PLAYER_NUMBERS>;

// The variables come from the staging room or from a replay file that
// players pass around, so a number may be anything.
bool IsFreeNumber(int logicID, const CUsedNumbers& used) {
    // The range tests come first, so a number such as -1 or 16 never indexes the table.
    return logicID >= 0 && logicID < PLAYER_NUMBERS && !used[static_cast<size_t>(logicID)];
}

// The side goes into the variable's name as it stands, so side -1 asks for
// "Multiplayer.Side-1.Name"; a variable that is not there gives the unknown name.
std::string SideName(int side) {
    IGlobalVars* vars = GetGlobalVars();
    const char* name =
        vars != nullptr ? vars->GetVar(FormatString("Multiplayer.Side%d.Name", side).c_str()) : nullptr;
    return name != nullptr ? name : UNKNOWN_SIDE_NAME;
}

std::wstring PlayerName(int index) {
    IGlobalVars* vars = GetGlobalVars();
    const wchar_t* name =
        vars != nullptr ? vars->GetWVar(FormatString("Multiplayer.Player%d.Name", index).c_str()) : nullptr;
    return name != nullptr ? name : UNKNOWN_PLAYER_NAME;
}

std::wstring NeutralName() {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    IText* text = texts != nullptr ? texts->GetText(NEUTRAL_NAME_TEXT) : nullptr;
    const wchar_t* name = text != nullptr ? text->GetText() : nullptr;
    return name != nullptr ? name : L"";
}

void AddTrackerPlayer(IScenarioTracker* tracker, int logicID, const std::string& party,
                      const std::wstring& name, int side) {
    IPlayerScenarioInfo* player = tracker != nullptr ? tracker->AddPlayer(logicID) : nullptr;
    if (player == nullptr)
        return;
    player->SetParty(party);
    player->SetName(name);
    player->SetSide(side);
}

void SetUpGamingPlayers(IAILogic* ai, IScenarioTracker* tracker, SPlayerSetup& setup, CUsedNumbers& used) {
    // The index counts the entries of the variables and is not the player number: entry 0 may well
    // hold number 5.
    for (int index = 0; index < setup.gamingPlayers; ++index) {
        SMultiplayerPlayerRecord record;
        record.name = PlayerName(index);
        record.side = GetGlobalVarInt(FormatString("Multiplayer.Player%d.Side", index).c_str(), NO_SIDE);
        record.logicID =
            GetGlobalVarInt(FormatString("Multiplayer.Player%d.LogicID", index).c_str(), NO_PLAYER);
        // A number past the tables, or one taken already, is dropped before
        // anybody hears of it: it would take over a player set up before.
        if (!IsFreeNumber(record.logicID, used))
            continue;
        AddTrackerPlayer(tracker, record.logicID, SideName(record.side), record.name, record.side);
        // This stands before the side test below, so our own number reaches the AI logic and the
        // tracker even when no side is set for it.
        if (record.logicID == setup.ourPlayerID) {
            if (ai != nullptr)
                ai->SetLocalPlayer(record.side, record.logicID);
            if (tracker != nullptr)
                tracker->SetUserPlayer(record.logicID);
        }
        // Without a side the player gets no record and no mask bit, and his number stays free for
        // the later passes.
        if (record.side == NO_SIDE)
            continue;
        // Numbers 0 and 3 give 1 | 8 = 9. The cast is there because the operands are widened to
        // int.
        setup.playerMask = static_cast<uint16_t>(setup.playerMask | (1u << record.logicID));
        used[static_cast<size_t>(record.logicID)] = true;
        setup.players.push_back(record);
    }
}

// A replayed history may hold players who did not join the playback: they
// keep their recorded number and side instead of becoming neutral.
void SetUpAbsentPlayers(IScenarioTracker* tracker, int gamingPlayers, CUsedNumbers& used) {
    auto* history = FindSingleton<ICommandsHistory>(SINGLETON_COMMANDS_HISTORY);
    if (history == nullptr)
        return;
    int absent = 0;
    // The history's first entries count as the players who joined: with 2 gaming players and 4
    // recorded ones, only entries 2 and 3 are looked at.
    for (int index = gamingPlayers; index < history->GetNumPlayers(); ++index) {
        const int logicID = history->GetPlayerLogicID(index);
        if (!IsFreeNumber(logicID, used))
            continue;
        const int side = history->GetPlayerSide(index);
        // The counter moves only when a player is added, so the names run AbsentPlayer0,
        // AbsentPlayer1 without gaps even if entries were skipped.
        AddTrackerPlayer(tracker, logicID, SideName(side), ABSENT_PLAYER_NAME + std::to_wstring(absent++),
                         side);
        // Keeps the neutral pass off this number. No record or mask bit is made, so the set-up
        // lists gaming players alone.
        used[static_cast<size_t>(logicID)] = true;
    }
}

}  // namespace

SPlayerSetup SetUpPlayers(IAILogic* ai) {
    SPlayerSetup setup;
    setup.ourPlayerID = GetGlobalVarInt("Multiplayer.OurPlayerID", NO_PLAYER);
    const int playersInMap = GetGlobalVarInt("Multiplayer.NumPlayersInMap", -1);
    // Any negative count becomes -1, and a count above the table is cut: 20 gives 16.
    setup.playersInMap = playersInMap < 0 ? -1 : std::min(playersInMap, PLAYER_NUMBERS);
    if (ai != nullptr)
        ai->SetNumPlayers(setup.playersInMap);
    // The value bounds the loop over the gaming players, so it is forced into 0 to 16: -3 gives 0
    // and 40 gives 16.
    setup.gamingPlayers = std::clamp(GetGlobalVarInt("Multiplayer.NumGamingPlayers", 0), 0, PLAYER_NUMBERS);

    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    CUsedNumbers used{};
    SetUpGamingPlayers(ai, tracker, setup, used);
    // Must follow the gaming players, so that someone who joined the playback keeps his number
    // against a recorded player with the same one.
    if (GetGlobalVarInt("LoadCommandLineHistory", 0) == 1)
        SetUpAbsentPlayers(tracker, setup.gamingPlayers, used);

    const std::wstring neutralName = NeutralName();
    // Runs last, since only now is it known which numbers are left over.
    for (int logicID = 0; logicID < PLAYER_NUMBERS; ++logicID) {
        if (!used[static_cast<size_t>(logicID)])
            AddTrackerPlayer(tracker, logicID, NEUTRAL_PARTY, neutralName, NEUTRAL_SIDE);
    }
    return setup;
}
