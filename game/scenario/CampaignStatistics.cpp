/*
 * Adds the campaign type to the shared statistics branch and saves it after the branch's own data.
 */
#include "game/scenario/CampaignStatistics.h"

namespace {
constexpr ChunkID CHUNK_CAMPAIGN_STATS_TYPE = 3;
}  // namespace

CCampaignStatistics::~CCampaignStatistics() = default;

void CCampaignStatistics::Init(const std::string& name, int campaignType) {
    SetBranchName(name);
    nCampaignType = campaignType;
}

int CCampaignStatistics::Serialize(IStructureSaver* saver) {
    CTStatisticsBranch::Serialize(saver);
    SerializeRaw4(saver, CHUNK_CAMPAIGN_STATS_TYPE, &nCampaignType);
    return 0;
}

// Lost missions are left out one level down, by the chapter's own IsCounted.
bool CCampaignStatistics::IsCounted(IChapterStatistics* /*chapter*/) { return true; }
