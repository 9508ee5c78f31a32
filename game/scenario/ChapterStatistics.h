#pragma once
// The statistics of one visited chapter: its missions in the order played.
// Only won missions take part in its sums and record indices. The tracker
// creates one per player when a chapter is entered; the player record appends
// it to its campaign and adds the missions.

#include <string>

#include "game/scenario/IScenarioStatistics.h"
#include "game/scenario/StatisticsBranch.h"

constexpr int CLASS_ID_CHAPTER_STATISTICS = 0x1001006B;

class CChapterStatistics : public CTStatisticsBranch<IChapterStatistics, IMissionStatistics> {
public:
    ~CChapterStatistics() override;

    void SetName(const std::string& name) { SetBranchName(name); }
    // Takes an owning reference.
    void AddMission(IMissionStatistics* mission) { AddChild(mission); }

protected:
    bool IsCounted(IMissionStatistics* mission) override;
};
