#pragma once
// A chapter: a set of missions placed on a chapter map. Scenario tracking
// removes its random missions and adds the generated ones; a saved game
// carries the mission entries in their binary form.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/gamestats/BasicGameStats.h"

class IStructureSaver;
struct SMissionStats;

struct SChapterStats : public SCommonGameStats {
    // One mission of the chapter.
    struct SMission {
        // Looked up by Mission; null when its file is missing. Not stored.
        const SMissionStats* missionStats = nullptr;
        std::string Mission;
        CVec2 PosOnMap = {0.0f, 0.0f};
        int32_t Difficulty = 0;
        std::string MissionBonus;
        std::vector<std::string> AllBonuses;

        void SerializeTree(IDataTree* tree);
        // Chunks 1 Mission, 2 PosOnMap, 3 Difficulty, 4 MissionBonus,
        // 5 AllBonuses (each bonus the next chunk 1 inside). Reading looks the
        // mission record up again in the database of singleton 1.
        int Serialize(IStructureSaver* saver);
    };

    SChapterStats() : SCommonGameStats("Chapter") {}

    // Looks up the record of every mission entry.
    void ResolveReferences(IObjectsDB* database) override;
    int SerializeTree(IDataTree* tree) override;

    // Removes, keeping the order of the others, every entry whose mission
    // has a TemplateMap. An entry without a mission record is not random.
    void RemoveRandomMissions();
    void AddMission(const SMission& mission) { Missions.push_back(mission); }

    int32_t Season = 0;
    std::string InterfaceMusic;
    std::vector<SMission> Missions;
    std::vector<CVec2> PlaceHolders;
    std::string Script;
    std::string SettingName;
    std::string ContextName;
    std::string PlayerSide;
    std::string MODName;
    std::string MODVersion;
};
