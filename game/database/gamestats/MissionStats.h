/*
 * Declares the mission record and its nested objectives, which are held by value and live as long
 * as the mission.
 */
#pragma once
// A mission. One with a TemplateMap is a random mission: scenario tracking
// generates its map.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/gamestats/BasicGameStats.h"

struct SMissionStats : public SCommonGameStats {
    struct SObjective {
        std::string Header;
        std::string DescriptionText;
        CVec2 PosOnMap = {0.0f, 0.0f};
        bool Secret = false;
        int32_t AnchorScriptID = 0;

        void SerializeTree(IDataTree* tree);
    };

    // This type name stands until a StatsType read from the file replaces it.
    SMissionStats() : SCommonGameStats("Mission") {}

    int SerializeTree(IDataTree* tree) override;

    std::vector<std::string> CombatMusics;
    std::vector<std::string> ExplorMusics;
    std::vector<SObjective> Objectives;
    // Being non-empty is the whole test for a random mission; SChapterStats::RemoveRandomMissions
    // drops entries by it.
    std::string TemplateMap;
    std::string FinalMap;
    std::string SettingName;
    std::string MODName;
    std::string MODVersion;
};
