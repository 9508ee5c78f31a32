// The maps of random missions: a saved game keeps the seed file's stamp, the
// chapter's unit table and the seed of its mission's map, and loading it
// builds the map again from that seed unless the seed file on disk is still
// the saved game's.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/File.h"
#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/map/files/AtomicFile.h"
#include "game/map/files/RelativeNames.h"
#include "game/mapgen/RandomMap.h"
#include "game/mapgen/records/RMTemplate.h"
#include "game/scenario/ScenarioTracker2.h"
#include "game/scenario/progress/ProgressSupport.h"
#include "game/shell/progress/ProgressScreen.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IRandomGen.h"
#include "kavio/IRandomGenSeed.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/win32/FileTime.h"

namespace {

constexpr const char* MAPS_FOLDER = "maps\\";
constexpr const char* SEED_EXTENSION = ".seed";
constexpr const char* TEMPLATE_ELEMENT = "Template";
constexpr const char* MISSION_FILE_EXTENSION = ".xml";
constexpr const char* MISSION_ROOT = "base";
constexpr const char* MISSION_ELEMENT = "RPG";

constexpr const char* UNIT_TABLE_VAR = "Chapter.Units.Table.FileName";
constexpr const char* LEVEL_VAR = "Chapter.Units.Table.Level";
constexpr const char* GRAPH_NAME_VAR = "Chapter.Units.Table.GraphName";
constexpr const char* ANGLE_VAR = "Chapter.Units.Table.Angle";

constexpr int REBUILD_PROGRESS_STEPS = 19;
constexpr int DDS_MINIMAP_FORMAT = 1;
// Tells the generator to choose the graph, or the angle, itself.
constexpr int GENERATOR_CHOOSES = -1;

SMissionStats* FindMission(const char* mission) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    if (database == nullptr || mission == nullptr)
        return nullptr;
    return dynamic_cast<SMissionStats*>(database->GetGameStats(mission, GAME_STATS_MISSION));
}

IDataStorage* MainStorage() { return FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE); }

std::string SeedFileName(const SMissionStats& mission) {
    return MAPS_FOLDER + mission.FinalMap + SEED_EXTENSION;
}

// The seed file's last-write stamp; none when the file is missing, so that a
// map whose seed file went away is built again.
std::optional<uint32_t> SeedFileStamp(const SMissionStats& mission) {
    IDataStorage* storage = MainStorage();
    SStorageElementStats stats{};
    if (storage == nullptr || !storage->GetStreamStats(SeedFileName(mission).c_str(), &stats))
        return std::nullopt;
    return stats.mtime;
}

// The generator's own choice for a graph the template does not list, since
// the saved angle belongs to the saved graph.
void ChooseGraph(const SMissionStats& mission, const SRandomMissionInfo& info, int* graph, int* angle) {
    SRMTemplate mapTemplate;
    LoadRMTemplate(mission.TemplateMap, "", false, 0, TEMPLATE_ELEMENT, &mapTemplate);
    const std::vector<std::string>& graphs = mapTemplate.Graphs.Elements;
    const auto found = std::find(graphs.begin(), graphs.end(), info.graphName);
    const bool listed = found != graphs.end();
    *graph = listed ? static_cast<int>(found - graphs.begin()) : GENERATOR_CHOOSES;
    *angle = listed ? info.angle : GENERATOR_CHOOSES;
}

bool BuildMap(SMissionStats* mission, const SRandomMissionInfo& info) {
    int graph = GENERATOR_CHOOSES;
    int angle = GENERATOR_CHOOSES;
    ChooseGraph(*mission, info, &graph, &angle);
    // A missing progress screen only means nobody watches the map being made.
    CRefPtr<IMovieProgressHook> progress = CreateCommonObject<IMovieProgressHook>(CLASS_ID_PROGRESS_SCREEN);
    if (progress != nullptr) {
        progress->Start(PROGRESS_STAGE_MAP_GEN);
        progress->SetNumSteps(REBUILD_PROGRESS_STEPS, 1.0f);
    }
    const bool created = CreateRandomMap(mission, info.unitTable, info.level, graph, angle, true,
                                         DDS_MINIMAP_FORMAT, nullptr, progress);
    if (progress != nullptr)
        progress->Stop();
    return created;
}

// The description as the generator left it (its objectives placed on the
// new map), beside the data under the mission's own name.
void WriteMissionDescription(const char* missionName, SMissionStats& mission) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    const std::string path = PathBelowMainStorage(std::string(missionName) + MISSION_FILE_EXTENSION);
    if (sls == nullptr || path.empty())
        return;
    WriteFileAtomically(path, [&](IDataStream* stream) {
        // The tree writes its document when it is released, before the
        // file takes the place of the old one.
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_WRITE, MISSION_ROOT);
        if (!tree)
            return false;
        const int opened = tree->StartChunk(MISSION_ELEMENT);
        mission.SerializeTree(tree);
        if (opened == 1)
            tree->FinishChunk();
        tree.Reset();
        return stream->GetSize() > 0;
    });
}

// A new seed read from the stream; null when it holds none.
CRefPtr<IRandomGenSeed> ReadSeed(IDataStream* stream) {
    CRefPtr<IRandomGenSeed> seed = CreateCommonObject<IRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED);
    if (seed == nullptr || !seed->LoadFromStream(stream))
        return nullptr;
    return seed;
}

// A stamp that is no DOS date and time leaves the file's times alone.
void StampSeedFile(const SMissionStats& mission, uint32_t stamp) {
    FILETIME local{};
    FILETIME time{};
    const std::string path = PathBelowMainStorage(SeedFileName(mission));
    if (path.empty() || !StaysInsideMainStorage(path) ||
        !DosDateTimeToFileTime(static_cast<WORD>(stamp >> 16), static_cast<WORD>(stamp), &local) ||
        !LocalFileTimeToFileTime(&local, &time))
        return;
    NFile::SetFileTimeByName(path.c_str(), &time, &time, &time);
}

}  // namespace

void CScenarioTracker2::GetRandomMissionInfo(const char* mission, SRandomMissionInfo* info,
                                             IRandomGenSeed** seed) {
    const SMissionStats* description = FindMission(mission);
    IDataStorage* storage = MainStorage();
    if (description == nullptr || storage == nullptr || info == nullptr || seed == nullptr)
        return;
    CRefPtr<IDataStream> stream = storage->OpenStream(SeedFileName(*description).c_str(), STREAM_ACCESS_READ);
    if (!stream)
        return;
    // A seed file that holds no seed is as good as none: a saved game with
    // a made-up seed could not bring its map back.
    CRefPtr<IRandomGenSeed> loaded = ReadSeed(stream);
    if (loaded == nullptr)
        return;
    SStorageElementStats stats{};
    stream->GetStats(&stats);
    info->seedFileTime = stats.mtime;
    const char* unitTable = GetProgressVar(UNIT_TABLE_VAR);
    info->unitTable = unitTable != nullptr ? unitTable : "";
    info->level = GetProgressInt(LEVEL_VAR, 0);
    const char* graphName = GetProgressVar(GRAPH_NAME_VAR);
    info->graphName = graphName != nullptr ? graphName : "";
    info->angle = GetProgressInt(ANGLE_VAR, 0);
    // The caller owns a reference of the seed it gave and gets one of the
    // new seed.
    loaded->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    if (*seed != nullptr)
        (*seed)->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    *seed = loaded;
}

void CScenarioTracker2::RestoreRandomMissionMap(const char* mission, const SRandomMissionInfo& info,
                                                IRandomGenSeed* seed) {
    SMissionStats* description = FindMission(mission);
    if (description == nullptr || SeedFileStamp(*description) == info.seedFileTime)
        return;
    auto* random = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    if (random != nullptr && seed != nullptr)
        random->SetSeed(seed);
    // A failed build must not pass for the saved game's map at the next
    // load, nor its description for the map's.
    if (!BuildMap(description, info))
        return;
    WriteMissionDescription(mission, *description);
    StampSeedFile(*description, info.seedFileTime);
}
