// The start of a campaign and the entry into a chapter: the players of a
// campaign with their sides, parties and names, a chapter record for every
// player, and the chapter script's "EnterChapter".

#include <string>

#include "base/KavioBinding.h"
#include "base/LuaScript.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/CampaignStats.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/scenario/ChapterStatistics.h"
#include "game/scenario/ScenarioTracker2.h"
#include "game/scenario/progress/ProgressSupport.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IOptionSystem.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace {

constexpr int USER_PLAYER = 0;
constexpr int ENEMY_PLAYER = 1;
constexpr int NEUTRAL_PLAYER = 2;
// A network game's campaign has no players of its own: the game adds them.
constexpr int NETWORK_CAMPAIGN_TYPE = 1;

constexpr char PLAYER_NAME_OPTION[] = "GamePlay.PlayerName";
constexpr char ENEMY_NAME_TEXT[] = "textes\\opponents\\enemy";
constexpr char NEUTRAL_NAME_TEXT[] = "textes\\opponents\\neutral";

constexpr int SCRIPT_CONSOLE_CHANNEL = 4;
constexpr uint32_t SCRIPT_FAILURE_COLOR = 0xFFFF0000;

template <class T>
T* FindGameStats(const std::string& name, int kind) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    return database != nullptr ? dynamic_cast<T*>(database->GetGameStats(name.c_str(), kind)) : nullptr;
}

// The player's name as the options hold it, converted to text when it is
// another kind of value; false when it cannot be.
bool ReadPlayerNameOption(std::wstring* name) {
    auto* options = FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM);
    _variant_t value;
    if (options == nullptr || !options->GetValue(PLAYER_NAME_OPTION, &value))
        return false;
    try {
        if (value.vt != VT_BSTR)
            value.ChangeType(VT_BSTR);
    } catch (const _com_error&) {
        return false;
    }
    *name = value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
    return true;
}

// The text's wide string; false when the text manager does not hold it.
bool ReadOpponentName(const char* key, std::wstring* name) {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    IText* text = texts != nullptr ? texts->GetText(key) : nullptr;
    if (text == nullptr || text->GetText() == nullptr)
        return false;
    *name = text->GetText();
    return true;
}

void SetupOpponent(IPlayerScenarioInfo* player, int side, const char* nameKey, const char* party) {
    player->SetSide(side);
    std::wstring name;
    if (ReadOpponentName(nameKey, &name))
        player->SetName(name);
    player->SetParty(party);
}

}  // namespace

void CScenarioTracker2::StartCampaign(const std::string& name, int type) {
    pUserPlayer.Reset();
    vPlayers.clear();
    sCampaignName = name;
    ToLower(sCampaignName);
    nCampaignType = type;
    vTemplates.clear();
    const auto* campaign = FindGameStats<SCampaignStats>(name, GAME_STATS_CAMPAIGN);
    if (campaign != nullptr)
        vTemplates = campaign->Templates;
    sChapterName.clear();
    sMissionName.clear();

    if (type != NETWORK_CAMPAIGN_TYPE) {
        if (IPlayerScenarioInfo* user = AddPlayer(USER_PLAYER)) {
            SetUserPlayer(USER_PLAYER);
            user->SetSide(0);
            if (campaign != nullptr)
                user->SetParty(campaign->PlayerAllianceSide);
            std::wstring playerName;
            if (ReadPlayerNameOption(&playerName))
                user->SetName(playerName);
        }
        if (IPlayerScenarioInfo* enemy = AddPlayer(ENEMY_PLAYER))
            SetupOpponent(enemy, 1, ENEMY_NAME_TEXT, "enemy");
        if (IPlayerScenarioInfo* neutral = AddPlayer(NEUTRAL_PLAYER))
            SetupOpponent(neutral, 2, NEUTRAL_NAME_TEXT, "neutral");
    }
    LoadDifficulty();
}

bool CScenarioTracker2::EnterChapter(const std::string& name) {
    std::string chapter = name;
    ToLower(chapter);
    const std::string visitedKey = "Chapter." + chapter + ".Visited";
    SetProgressInt(visitedKey, GetProgressInt(visitedKey, 0) + 1);
    if (chapter == sChapterName)
        return false;

    RemoveProgressVar("Chapter.IsFirst");
    if (!sChapterName.empty())
        SetProgressVar("Chapter." + sChapterName + ".Status", "2");
    sChapterName = chapter;

    for (SPlayerEntry& entry : vPlayers) {
        CRefPtr<CChapterStatistics> statistics = new CChapterStatistics;
        statistics->SetName(chapter);
        entry.record->AddChapterStatistics(statistics);
    }

    const auto* description = FindGameStats<SChapterStats>(chapter, GAME_STATS_CHAPTER);
    if (description == nullptr)
        return true;
    if (LoadScript(description->Script)) {
        CallScriptWithText(pScript->GetState(), "EnterChapter", chapter);
        ApplyScriptActions(false);
    } else if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER)) {
        const std::string line =
            FormatString("Can't load chapter script from file \"%s\"", description->Script.c_str());
        console->Write(SCRIPT_CONSOLE_CHANNEL, line.c_str(), SCRIPT_FAILURE_COLOR, true);
    }
    return true;
}
