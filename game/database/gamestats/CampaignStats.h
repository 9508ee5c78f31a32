#pragma once
// A campaign: a sequence of chapters.

#include <string>
#include <vector>

#include "game/database/gamestats/BasicGameStats.h"

struct SChapterStats;

struct SCampaignStats : public SCommonGameStats {
    struct SChapter {
        // Looked up by Chapter; null when its file is missing. Not stored.
        const SChapterStats* chapterStats = nullptr;
        std::string Chapter;
        CVec2 PosOnMap = {0.0f, 0.0f};
        bool Visible = false;
        bool Secret = false;

        void SerializeTree(IDataTree* tree);
    };

    SCampaignStats() : SCommonGameStats("Campaign") {}

    // Looks up the record of every chapter entry.
    void ResolveReferences(IObjectsDB* database) override;
    int SerializeTree(IDataTree* tree) override;

    std::vector<SChapter> AllChapters;
    std::vector<std::string> Templates;
    std::string IntroMovie;
    std::string OutroMovie;
    std::string InterfaceMusic;
    std::string PlayerAllianceSide;
    std::string MODName;
    std::string MODVersion;
};
