#include "outside/screens/RandomMissionStep.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/map/files/RelativeNames.h"
#include "game/map/info/MapInfo.h"
#include "game/scenario/IScenarioTracker.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IRandomGenSeed.h"
#include "outside/screens/DatabaseRecords.h"
#include "outside/screens/MapsFolder.h"
#include "platform/win32/Files.h"

namespace {

// The map name of the random mission of that name; none when the database
// holds no such mission or the mission has no template.
READS_DATABASE_RECORDS
std::optional<std::string> RandomMissionMap(const char* name) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    const auto* mission =
        database != nullptr
            ? static_cast<const SMissionStats*>(database->GetGameStats(name, GAME_STATS_MISSION))
            : nullptr;
    if (mission == nullptr || mission->TemplateMap.empty())
        return std::nullopt;
    return mission->FinalMap;
}

std::string GlobalVarText(const char* name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? value : "";
}

// The chapter's unit table as a saved game would keep it. The stamp 0 is no
// file's, so the tracker never takes the map on disk for this one.
SRandomMissionInfo ChapterUnitTable() {
    SRandomMissionInfo info;
    info.unitTable = GlobalVarText("Chapter.Units.Table.FileName");
    info.level = GetGlobalVarInt("Chapter.Units.Table.Level", 0);
    info.graphName = GlobalVarText("Chapter.Units.Table.GraphName");
    info.angle = GetGlobalVarInt("Chapter.Units.Table.Angle", 0);
    return info;
}

// Where the generator writes the mission's map; empty without a main storage
// or for a name that would leave it.
std::string MapFilePath(const std::string& finalMap) {
    return PathBelowMainStorage(MAPS_FOLDER + finalMap + PACKED_MAP_EXTENSION);
}

// Which file a path leads to. The generator puts a new map in place by
// renaming a file over the old one, so a map made since is another file,
// even within the same second.
struct SFileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;

    bool operator==(const SFileIdentity&) const = default;
};

// None when the path leads to no file.
std::optional<SFileIdentity> FileAt(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (path.empty() || !GetFileInformationByName(path.c_str(), &information))
        return std::nullopt;
    return SFileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh,
                         information.nFileIndexLow};
}

}  // namespace

bool MakeNamedRandomMissionMap() {
    const char* name = std::getenv(RANDOM_MISSION_VARIABLE);
    if (name == nullptr || *name == '\0')
        return false;
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    const std::optional<std::string> finalMap = RandomMissionMap(name);
    CRefPtr<IRandomGenSeed> seed = CreateCommonObject<IRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED);
    if (tracker == nullptr || !finalMap || seed == nullptr) {
        DebugTrace("Screens: no random mission \"%s\" to make a map for\n", name);
        return false;
    }
    seed->InitZero();
    const std::string mapFile = MapFilePath(*finalMap);
    const std::optional<SFileIdentity> before = FileAt(mapFile);
    tracker->RestoreRandomMissionMap(name, ChapterUnitTable(), seed);
    const std::optional<SFileIdentity> after = FileAt(mapFile);
    const bool made = after.has_value() && after != before;
    DebugTrace("Screens: random mission \"%s\": map \"%s%s\" %s\n", name, MAPS_FOLDER, finalMap->c_str(),
               made ? "made" : "not made");
    return made;
}
