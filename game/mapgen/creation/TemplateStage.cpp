#include <string>

#include "game/map/files/AtomicFile.h"
#include "game/map/files/RelativeNames.h"
#include "game/mapgen/creation/SettingFields.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/records/RMSetting.h"
#include "game/mapgen/records/RecordLoader.h"
#include "kavio/IRandomGenSeed.h"

namespace {

constexpr const char* TEMPLATE_ELEMENT = "Template";
constexpr const char* MAPS_FOLDER = "maps\\";
constexpr const char* SEED_EXTENSION = ".seed";

// The root of the main storage + `mapName`; empty when there is no storage
// folder, or when FinalMap or the mission picture's name could reach a file
// outside the root.
std::string MakeOutputName(const SMissionStats& mission, const std::string& mapName) {
    return LeavesRoot(mission.FinalMap) || LeavesRoot(mission.MapImage) ? std::string()
                                                                        : PathBelowMainStorage(mapName);
}

// The generator's state before the creation's first draw, so that the seed
// file rebuilds this map.
bool WriteSeedFile(IRandomGen* random, const std::string& outputName) {
    CRefPtr<IRandomGenSeed> seed = random->GetSeed();
    if (!seed)
        return false;
    return WriteFileAtomically(outputName + SEED_EXTENSION,
                               [&](IDataStream* stream) { return seed->SaveToStream(stream); });
}

}  // namespace

bool CreateMapFromTemplate(SRandomMapBuild& build) {
    SMissionStats& mission = *build.pMission;
    build.oTemplate.FillDefaults();
    LoadRMTemplate(mission.TemplateMap, "", false, 0, TEMPLATE_ELEMENT, &build.oTemplate);
    SRMSetting setting;
    if (!LoadRMRecord(mission.SettingName, "", false, 0, SETTING_ELEMENT, setting))
        return false;
    MergeSettingFields(setting.Fields, build.oTemplate.Fields);
    build.sMapName = MAPS_FOLDER + mission.FinalMap;
    build.sOutputName = MakeOutputName(mission, build.sMapName);
    if (build.sOutputName.empty() || !WriteSeedFile(build.pRandom, build.sOutputName))
        return false;
    CMapInfo& map = build.oMap;
    map.MissionIndex = -1;
    map.GameType = 0;
    map.AttackingSide = 0;
    map.CameraAnchor = {};
    map.FillDefaults();
    const int size[2] = {build.oTemplate.Size.x, build.oTemplate.Size.y};
    return map.Create(size, build.oTemplate.Season, build.oTemplate.SeasonFolder, 0,
                      build.oTemplate.GameType);
}
