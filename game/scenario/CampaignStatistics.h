#pragma once
// The statistics of one campaign for one player: its chapters in the order
// entered, all of which take part in its sums and record indices, and the
// type the campaign was started with. The tracker creates one per player and
// hands it to the player record, which owns the tree from here down.

#include <string>

#include "game/scenario/IScenarioStatistics.h"
#include "game/scenario/StatisticsBranch.h"

constexpr int CLASS_ID_CAMPAIGN_STATISTICS = 0x1001006A;

class CCampaignStatistics : public CTStatisticsBranch<ICampaignStatistics, IChapterStatistics> {
public:
    ~CCampaignStatistics() override;

    int GetCampaignType() override { return nCampaignType; }
    // Chunks 1 the name, 2 the chapters, 3 the campaign type.
    int Serialize(IStructureSaver* saver) override;

    void Init(const std::string& name, int campaignType);
    // Takes an owning reference.
    void AddChapter(IChapterStatistics* chapter) { AddChild(chapter); }

protected:
    bool IsCounted(IChapterStatistics* chapter) override;

private:
    // 0 until Init; clearing the contents keeps it.
    int nCampaignType = 0;
};
