#pragma once
// What a map creation over the data-set tool's set needs beside its files:
// the services it finds as singletons (the set written into a temporary
// folder and mounted as the main storage, the image module, an objects
// database that knows the set's tree and placeholder unit, Kavio's own
// random generator), each put back as it was when the object goes, and a
// mission that points at the set's template and setting. The tests of the
// creation and the benchmark derive from it.

#include <memory>
#include <string>
#include <utility>

#include "base/KavioBinding.h"
#include "game/database/ObjectKinds.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/database/units/MechUnitRPGStats.h"
#include "game/mapgen/records/UnitClassNames.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "outside/image/ImageProcessor.h"
#include "platform/crt/Rand.h"
#include "tests/support/FakeObjectsDB.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tools/mapgen/PatchMaps.h"
#include "tools/mapgen/RandomMapData.h"

// The map goes to "maps\<finalMap>" and the mission picture to `mapImage`,
// both below the storage's root. The first objective points at the patch
// maps' crate; the second has no anchor and keeps its own position.
inline SMissionStats MakeRandomMapMission(const std::string& finalMap, const std::string& mapImage) {
    SMissionStats mission;
    mission.TemplateMap = RANDOM_MAP_TEMPLATE;
    mission.FinalMap = finalMap;
    mission.SettingName = RANDOM_MAP_SETTING;
    mission.MapImage = mapImage;
    mission.Objectives.resize(2);
    mission.Objectives[0].AnchorScriptID = RANDOM_MAP_OBJECTIVE_SCRIPT_ID;
    mission.Objectives[1].AnchorScriptID = -1;
    mission.Objectives[1].PosOnMap = {5.0f, 5.0f};
    return mission;
}

class CRandomMapServices {
protected:
    // A tree standing on 2 by 2 cells, and a unit of the class the unit
    // tables' placeholder squads are taken for.
    CRandomMapServices() {
        auto tree = std::make_unique<SObjectRPGStats>();
        tree->passability.SetSizes(2, 2);
        for (int y = 0; y < 2; ++y)
            tree->passability.Row(y)[0] = tree->passability.Row(y)[1] = 1;
        tree->origin = {16.0f, 16.0f};
        pDatabase->Add("Birch", GAME_TYPE_OBJECT, std::move(tree));
        auto crate = std::make_unique<SMechUnitRPGStats>();
        crate->Type = UnitClassCode("transport civilian auto");
        pDatabase->Add("Crate", GAME_TYPE_UNIT, std::move(crate));
    }

    // Writes the set of that shape into the folder "data" and mounts it as
    // the main storage; false when the set could not be written.
    bool MountRandomMapData(const SRandomMapDataShape& shape) {
        if (!WriteRandomMapData(oFolder.Windows("data"), shape))
            return false;
        oStorageSlot.Set(GetKavioBinding().pSLS->CreateStorage((oFolder.Windows("data") + "\\").c_str(),
                                                               STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER));
        return true;
    }

    // Starts the generator and the C runtime's rand from fixed states.
    void Reseed() {
        CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
        seed->InitZero();
        pRandom->SetSeed(seed);
        NCrt::srand(7);
    }

    CTempFolder oFolder;
    CRegistrySlot oStorageSlot{GetSingletonGlobal_Hook(), SINGLETON_MAIN_STORAGE};
    CRefPtr<CImageProcessor> pImages = new CImageProcessor;
    CRegistrySlot oImagesSlot{SINGLETON_IMAGE_PROCESSOR, pImages.Get()};
    CRefPtr<CFakeObjectsDB> pDatabase = new CFakeObjectsDB;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase.Get()};
    CRefPtr<CRandomGenerator> pRandom = new CRandomGenerator;
    CRegistrySlot oRandomSlot{SINGLETON_RANDOM_GEN, pRandom.Get()};
};
