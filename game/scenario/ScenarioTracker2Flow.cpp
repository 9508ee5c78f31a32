// The campaign flow of the scenario tracker: the start of a campaign,
// entering a chapter, the start and the end of a mission. These steps keep
// the tracker's own members consistent; the players of a campaign, the
// statistics, the progress variables and the chapter script's entry points
// are added on top of them.

#include "base/Strings.h"
#include "game/scenario/ScenarioTracker2.h"

void CScenarioTracker2::StartCampaign(const std::string& name, int type) {
    pUserPlayer.Reset();
    vPlayers.clear();
    sCampaignName = name;
    ToLower(sCampaignName);
    nCampaignType = type;
    vTemplates.clear();
    sChapterName.clear();
    sMissionName.clear();
    LoadDifficulty();
}

bool CScenarioTracker2::EnterChapter(const std::string& name) {
    std::string chapter = name;
    ToLower(chapter);
    if (chapter == sChapterName)
        return false;
    sChapterName = chapter;
    return true;
}

void CScenarioTracker2::StartMission(const std::string& name) {
    sMissionName = name;
    ToLower(sMissionName);
}

void CScenarioTracker2::FinishMission(int /*status*/) { oMissionGUID = {}; }
