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
#include "game/map/info/TerrainSetLoading.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "game/mapgen/records/UnitClassNames.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/FakeObjectsDB.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tools/mapgen/PatchMaps.h"
#include "tools/mapgen/RandomMapData.h"
#include "tools/mapgen/RecordFiles.h"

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

    // Starts the generator from the zero seed. The C runtime's rand is left
    // as the program had it: the creation starts it from the seed itself.
    void Reseed() {
        CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
        seed->InitZero();
        pRandom->SetSeed(seed);
    }

    // Gives every terrain type of the mounted set two variants, one for each
    // half of rand's range, so that a tile shows which half was drawn.
    bool UseTwoTileVariants() {
        // The set's season is the first one, whose folder this is.
        const std::string name = "terrain\\sets\\1\\tileset";
        STilesetDesc tileset;
        if (!LoadTilesetDesc(name.c_str(), "tileset", tileset))
            return false;
        const int tiles = static_cast<int>(tileset.tilemaps.size());
        for (size_t type = 0; type < tileset.terrtypes.size(); ++type) {
            const int index = static_cast<int>(type) % tiles;
            tileset.terrtypes[type].tiles = {{index, 0.0f, 50.0f}, {(index + 1) % tiles, 50.0f, 100.0f}};
        }
        return WriteRecordFile(DataPath(oFolder.Windows("data"), name + ".xml"), "tileset", tileset);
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
