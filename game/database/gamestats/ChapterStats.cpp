/*
 * Stores a chapter as XML and its mission entries also in binary form, and links each entry to its
 * mission record. The XML path leaves the links to ResolveReferences, while the binary path
 * restores each one as soon as the entry is read. RemoveRandomMissions depends on those links.
 */
#include "game/database/gamestats/ChapterStats.h"

#include <algorithm>

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/database/TreeForms.h"
#include "game/database/gamestats/MissionStats.h"

namespace {

// These numbers identify the fields in stored data, so changing one makes existing data
// unreadable. CHUNK_BONUS can share 1 with CHUNK_MISSION because it occurs only inside chunk 5.
constexpr ChunkID CHUNK_MISSION = 1;
constexpr ChunkID CHUNK_POS_ON_MAP = 2;
constexpr ChunkID CHUNK_DIFFICULTY = 3;
constexpr ChunkID CHUNK_MISSION_BONUS = 4;
constexpr ChunkID CHUNK_ALL_BONUSES = 5;
constexpr ChunkID CHUNK_BONUS = 1;

// A null database gives a null record, which covers a restore made while no objects database is
// registered.
const SMissionStats* FindMission(IObjectsDB* database, const std::string& mission) {
    return database != nullptr ? static_cast<const SMissionStats*>(
                                     database->GetGameStats(mission.c_str(), GAME_STATS_MISSION))
                               : nullptr;
}

void SerializeBonuses(IStructureSaver* saver, std::vector<std::string>& bonuses) {
    if (!saver->StartChunk(CHUNK_ALL_BONUSES))
        return;
    // The list is sized from the stored chunks before the loop, which then runs over the same
    // length for reading and writing.
    if (saver->IsReading())
        bonuses.assign(static_cast<size_t>(saver->CountChunks(CHUNK_BONUS)), std::string());
    for (size_t i = 0; i < bonuses.size(); ++i) {
        // The counter selects which of the equally numbered chunks comes next and starts at 1, so
        // bonuses[0] is chunk 1 and bonuses[2] is chunk 3.
        saver->SetChunkCounter(static_cast<int>(i + 1));
        SerializeChunk(saver, CHUNK_BONUS, bonuses[i]);
    }
    saver->FinishChunk();
}

}  // namespace

void SChapterStats::SMission::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Mission", Mission);
    SerializePoint(tree, "PosOnMap", PosOnMap);
    SerializeChunk(tree, "Difficulty", Difficulty);
    SerializeChunk(tree, "MissionBonus", MissionBonus);
    SerializeItems(tree, "AllBonuses", AllBonuses);
    LowerWhenReading(tree, {&Mission});
}

int SChapterStats::SMission::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_MISSION, Mission);
    // The point is stored as its raw bytes, so the memory layout of CVec2 is part of the binary
    // format.
    saver->DataChunk(CHUNK_POS_ON_MAP, &PosOnMap, sizeof(PosOnMap));
    SerializeChunk(saver, CHUNK_DIFFICULTY, Difficulty);
    SerializeChunk(saver, CHUNK_MISSION_BONUS, MissionBonus);
    SerializeBonuses(saver, AllBonuses);
    // A pointer means nothing in stored data; the name read above is what finds the record again.
    if (saver->IsReading())
        missionStats = FindMission(FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB), Mission);
    return 0;
}

void SChapterStats::ResolveReferences(IObjectsDB* database) {
    for (SMission& mission : Missions)
        mission.missionStats = FindMission(database, mission.Mission);
}

int SChapterStats::SerializeTree(IDataTree* tree) {
    SCommonGameStats::SerializeTree(tree);
    SerializeChunk(tree, "Season", Season);
    SerializeChunk(tree, "InterfaceMusic", InterfaceMusic);
    SerializeItems(tree, "Missions", Missions);
    // A bare point has no SerializeTree, so each item wraps it in a chunk named "Position".
    SerializeItems(tree, "PlaceHolders", PlaceHolders,
                   [](IDataTree* itemTree, CVec2& place) { SerializePoint(itemTree, "Position", place); });
    SerializeChunk(tree, "Script", Script);
    SerializeChunk(tree, "SettingName", SettingName);
    SerializeChunk(tree, "ContextName", ContextName);
    SerializeChunk(tree, "PlayerSide", PlayerSide);
    SerializeChunk(tree, "MODName", MODName);
    SerializeChunk(tree, "MODVersion", MODVersion);
    LowerWhenReading(tree, {&InterfaceMusic, &Script, &ContextName});
    return 0;
}

// Needs resolved links: before ResolveReferences has run on a chapter read from XML, the pointers
// are null and nothing is removed.
void SChapterStats::RemoveRandomMissions() {
    std::erase_if(Missions, [](const SMission& mission) {
        return mission.missionStats != nullptr && !mission.missionStats->TemplateMap.empty();
    });
}
