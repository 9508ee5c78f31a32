#include <string>

#include "base/Crc32.h"
#include "base/KavioBinding.h"
#include "game/map/files/RelativeNames.h"
#include "game/mapgen/creation/SettingFields.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/placing/WeightedChoice.h"
#include "game/mapgen/records/RMSetting.h"
#include "game/mapgen/records/RecordLoader.h"
#include "kavio/IDataStorage.h"
#include "kavio/IRandomGenSeed.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/crt/Rand.h"

namespace {

constexpr const char* TEMPLATE_ELEMENT = "Template";
constexpr const char* GRAPH_ELEMENT = "Graph";
constexpr const char* MAPS_FOLDER = "maps\\";
constexpr const char* SEED_STREAM = "seed";

// The root of the main storage + `mapName`; empty when there is no storage
// folder, or when FinalMap or the mission picture's name could reach a file
// outside the root.
std::string MakeOutputName(const SMissionStats& mission, const std::string& mapName) {
    return LeavesRoot(mission.FinalMap) || LeavesRoot(mission.MapImage) ? std::string()
                                                                        : PathBelowMainStorage(mapName);
}

// The generator's state before the creation's first draw, in the bytes of
// the seed file; empty when it cannot be had.
std::string TakeSeed(IRandomGen* random) {
    CRefPtr<IRandomGenSeed> seed = random->GetSeed();
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    if (!seed || sls == nullptr)
        return {};
    CRefPtr<IDataStorage> memory = sls->CreateStorage("", STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRefPtr<IDataStream> stream =
        memory ? memory->CreateStream(SEED_STREAM, STREAM_ACCESS_READ | STREAM_ACCESS_WRITE) : nullptr;
    if (!stream || !seed->SaveToStream(stream))
        return {};
    const int size = stream->GetSize();
    std::string bytes(static_cast<size_t>(size), '\0');
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream->Read(bytes.data(), size) == size ? bytes : std::string();
}

bool ChooseGraph(SRandomMapBuild& build) {
    const CTWeightVector<std::string>& graphs = build.oTemplate.Graphs;
    int index = build.nGraph;
    if (index < 0 || static_cast<size_t>(index) >= graphs.Elements.size())
        index = ChooseWeightedIndex(graphs, true);
    if (index < 0 || static_cast<size_t>(index) >= graphs.Elements.size())
        return ReportMapFailure("the template offers no graph");
    const std::string& name = graphs.Elements[static_cast<size_t>(index)];
    if (build.pChoice != nullptr)
        build.pChoice->GraphName = name;
    if (!LoadRMRecord(name, "", false, 0, GRAPH_ELEMENT, build.oGraph))
        return ReportMapFailure("the graph \"" + name + "\" does not load");
    if (build.oGraph.Nodes.empty())
        return ReportMapFailure("the graph \"" + name + "\" has no nodes");
    return true;
}

void ChooseAngle(SRandomMapBuild& build) {
    build.nTurn =
        build.nAngle >= 0 && build.nAngle <= 3 ? build.nAngle : static_cast<int>(build.pRandom->Get() & 3);
    if (build.pChoice != nullptr)
        build.pChoice->Angle = build.nTurn;
}

}  // namespace

bool CreateMapFromTemplate(SRandomMapBuild& build) {
    SMissionStats& mission = *build.pMission;
    build.sSeed = TakeSeed(build.pRandom);
    if (build.sSeed.empty())
        return ReportMapFailure("the random generator gives no seed");
    // Tile variants are drawn from the C runtime's rand, whose state is the
    // thread's: started from the map's seed, they come out alike whatever
    // the program drew before.
    NCrt::srand(Crc32(0, build.sSeed.data(), build.sSeed.size()));
    build.oTemplate.FillDefaults();
    if (!LoadRMTemplate(mission.TemplateMap, "", false, 0, TEMPLATE_ELEMENT, &build.oTemplate))
        return ReportMapFailure("the template \"" + mission.TemplateMap + "\" does not load");
    // A chapter without a setting of its own keeps the template's fields.
    SRMSetting setting;
    if (LoadRMRecord(mission.SettingName, "", false, 0, SETTING_ELEMENT, setting))
        MergeSettingFields(setting.Fields, build.oTemplate.Fields);
    build.sMapName = MAPS_FOLDER + mission.FinalMap;
    build.sOutputName = MakeOutputName(mission, build.sMapName);
    if (build.sOutputName.empty())
        return ReportMapFailure("the map \"" + mission.FinalMap + "\" or its picture lies outside the data");
    // The map's sides follow the turn, so the graph and the angle are
    // settled before it is made; nothing before them draws.
    if (!ChooseGraph(build))
        return false;
    ChooseAngle(build);
    CMapInfo& map = build.oMap;
    map.MissionIndex = -1;
    map.GameType = 0;
    map.AttackingSide = 0;
    map.CameraAnchor = {};
    map.FillDefaults();
    const SIntPoint& patches = build.oTemplate.Size;
    const bool across = build.nTurn % 2 != 0;
    const int size[2] = {across ? patches.y : patches.x, across ? patches.x : patches.y};
    if (!map.Create(size, build.oTemplate.Season, build.oTemplate.SeasonFolder, 0, build.oTemplate.GameType))
        return ReportMapFailure("the template's size or season is refused");
    return true;
}
