/*
 * Builds a random map by running a fixed table of stages over one build record, which carries the
 * inputs, the loaded data and the growing map from stage to stage. BuildMap fills in the inputs
 * and looks up the services, then RunStages takes the table in order and saves the map last. The
 * first stage to return false ends the run, and exceptions become a false result at the entry
 * point.
 */
#include "game/mapgen/RandomMap.h"

#include <exception>
#include <memory>
#include <new>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/mapgen/StageLog.h"
#include "game/mapgen/creation/Stages.h"
#include "kavio/IDataStorage.h"
#include "kavio/IProgressHook.h"
#include "kavio/ISingleton.h"
#include "platform/win32/Timers.h"

namespace {

// A row of the stage table; the text is logged with the stage's time, and only when the stage
// succeeded.
struct SStage {
    bool (*run)(SRandomMapBuild&);
    const char* text;
    // Whether the progress hook is stepped after the stage's line.
    bool step;
};

// The last stage writes its own line, once the script is copied.
constexpr SStage STAGES[] = {
    {CreateMapFromTemplate, "CreateRandomMap. Create.", true},
    {FillDefaultField, "CreateRandomMap. Fill default field.", true},
    {AddTemplatePatches, "CreateRandomMap. Add patches.", true},
    {PlaceUnits, "CreateRandomMap. Place units.", true},
    {AddLinks, "CreateRandomMap. Add links.", false},
    {FindAreas, "CreateRandomMap. Find Polygons.", true},
    {FillAreas, "CreateRandomMap. Fill polygons.", true},
    {UpdateMapTerrain, "CreateRandomMap. Update terrain.", true},
    {PlaceObjectives, "CreateRandomMap. Place objectives.", false},
};

bool RunStages(SRandomMapBuild& build) {
    // This step and those of the seven stepping rows make eight from this function before the
    // save.
    build.Step();
    for (const SStage& stage : STAGES) {
        if (!stage.run(build))
            return false;
        build.EndStage(stage.text);
        if (stage.step)
            build.Step();
    }
    return SaveRandomMap(build);
}

bool BuildMap(SMissionStats* mission, const std::string& context, int level, int graph, int angle,
              bool packed, int ddsFormat, SRandomMapChoice* choice, IProgressHook* progress) {
    // The map record is large: the build lives on the heap.
    auto build = std::make_unique<SRandomMapBuild>();
    build->pMission = mission;
    build->sContext = context;
    build->nLevel = level;
    build->nGraph = graph;
    build->nAngle = angle;
    build->bPacked = packed;
    build->nDDSFormat = ddsFormat;
    build->pChoice = choice;
    build->pProgress = progress;
    build->nStageStart = GetTickCount();
    // Filled before the services are checked, so the caller has these three names even when no map
    // is made.
    if (choice != nullptr) {
        choice->TemplateName = mission->TemplateMap;
        choice->ContextName = context;
        choice->SettingName = mission->SettingName;
    }
    // Checked before any stage runs, so a missing service leaves nothing half done.
    build->pRandom = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    if (build->pRandom == nullptr || FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE) == nullptr)
        return ReportMapFailure("the random generator or the main storage is missing");
    return RunStages(*build);
}

}  // namespace

// Returns false in every case, so that a failing caller can log and return in one statement.
bool ReportMapFailure(const std::string& reason) {
    DebugTrace("CreateRandomMap: no map made: %s\n", reason.c_str());
    return false;
}

void SRandomMapBuild::Step() const {
    if (pProgress)
        pProgress->Step();
}

void SRandomMapBuild::EndStage(const char* stage) { LogStageTime(nStageStart, stage); }

bool CreateRandomMap(SMissionStats* mission, const std::string& context, int level, int graph, int angle,
                     bool packed, int ddsFormat, SRandomMapChoice* choice, IProgressHook* progress) {
    if (mission == nullptr)
        return false;
    // Whatever the data asks for, the caller gets an answer: a map too large
    // for the memory, or a service that gives up, is a map not made.
    try {
        return BuildMap(mission, context, level, graph, angle, packed, ddsFormat, choice, progress);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler has to stand before the general
        // one. The unique_ptr in BuildMap has freed the build by then.
        return ReportMapFailure("out of memory");
    } catch (const std::exception& error) {
        return ReportMapFailure(error.what());
    } catch (...) {
        return ReportMapFailure("an unknown error");
    }
}
