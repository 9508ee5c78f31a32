/*
 * Walks one campaign from its name to a won first mission without any screens. The name leads to
 * the campaign record, the record to its first chapter, and that to the chapter's first mission;
 * the scenario tracker is then driven through all of them in one call. Each lookup is checked
 * before the tracker is first told anything, so a false result leaves its state untouched.
 */
#include "outside/screens/CampaignStep.h"

#include <cstdlib>
#include <string>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/CampaignStats.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/scenario/IScenarioTracker.h"
#include "outside/screens/DatabaseRecords.h"

namespace {

// Neither a network game (1) nor a custom mission of the command line (4).
constexpr int CAMPAIGN_TYPE = 0;
constexpr int MISSION_WON = 0;

// The database makes a campaign record for every campaign asked for, so the
// record is one.
READS_DATABASE_RECORDS
const SCampaignStats* FindCampaign(const std::string& name) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    return database != nullptr
               ? static_cast<const SCampaignStats*>(database->GetGameStats(name.c_str(), GAME_STATS_CAMPAIGN))
               : nullptr;
}

}  // namespace

READS_DATABASE_RECORDS
bool PlayNamedCampaign() {
    const char* name = std::getenv(CAMPAIGN_VARIABLE);
    // A variable set to nothing counts as unset, and neither case is traced.
    if (name == nullptr || *name == '\0')
        return false;
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    const SCampaignStats* campaign = FindCampaign(name);
    // Since a record is made even for an unknown name, a mistyped campaign shows up here as an
    // empty chapter list, not as null.
    if (tracker == nullptr || campaign == nullptr || campaign->AllChapters.empty()) {
        DebugTrace("Screens: no campaign \"%s\" with a chapter to play\n", name);
        return false;
    }
    const SCampaignStats::SChapter& chapter = campaign->AllChapters.front();
    const SChapterStats* chapterStats = chapter.chapterStats;
    if (chapterStats == nullptr || chapterStats->Missions.empty()) {
        DebugTrace("Screens: the chapter \"%s\" of campaign \"%s\" has no mission to play\n",
                   chapter.Chapter.c_str(), name);
        return false;
    }
    const std::string& mission = chapterStats->Missions.front().Mission;
    // From the outside in: the chapter is entered within the started campaign, and the mission
    // started within that chapter.
    tracker->StartCampaign(name, CAMPAIGN_TYPE);
    tracker->EnterChapter(chapter.Chapter);
    tracker->StartMission(mission);
    tracker->FinishMission(MISSION_WON);
    DebugTrace("Screens: campaign \"%s\" played: chapter \"%s\", mission \"%s\" won\n", name,
               chapter.Chapter.c_str(), mission.c_str());
    return true;
}
