#pragma once
// A random map creation over the data-set tool's miniature set: the set is
// written into a temporary folder mounted as the main storage, with the
// image module, an objects database that knows the set's tree and crate, and
// Kavio's own random generator started from the zero seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "base/KavioBinding.h"
#include "game/database/ObjectKinds.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/database/units/MechUnitRPGStats.h"
#include "game/mapgen/RandomMap.h"
#include "game/mapgen/records/UnitClassNames.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "outside/image/ImageProcessor.h"
#include "platform/crt/Rand.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/FakeObjectsDB.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tools/mapgen/PatchMaps.h"
#include "tools/mapgen/RandomMapData.h"

// The output's name below "maps", and the mission picture's below the root.
constexpr const char* FINAL_MAP = "generated";
constexpr const char* MISSION_PICTURE = "maps\\generated_mission";

class CRandomMapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteRandomMapData(oFolder.Windows("data"), MiniatureRandomMapShape()));
        oStorageSlot.Set(GetKavioBinding().pSLS->CreateStorage((oFolder.Windows("data") + "\\").c_str(),
                                                               STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER));
        auto tree = std::make_unique<SObjectRPGStats>();
        tree->passability.SetSizes(2, 2);
        for (int y = 0; y < 2; ++y)
            tree->passability.Row(y)[0] = tree->passability.Row(y)[1] = 1;
        tree->origin = {16.0f, 16.0f};
        pDatabase->Add("Birch", GAME_TYPE_OBJECT, std::move(tree));
        auto crate = std::make_unique<SMechUnitRPGStats>();
        crate->Type = UnitClassCode("transport civilian auto");
        pDatabase->Add("Crate", GAME_TYPE_UNIT, std::move(crate));
        oMission.TemplateMap = RANDOM_MAP_TEMPLATE;
        oMission.FinalMap = FINAL_MAP;
        oMission.SettingName = RANDOM_MAP_SETTING;
        oMission.MapImage = MISSION_PICTURE;
        oMission.Objectives.resize(2);
        oMission.Objectives[0].AnchorScriptID = RANDOM_MAP_OBJECTIVE_SCRIPT_ID;
        oMission.Objectives[1].AnchorScriptID = -1;
        oMission.Objectives[1].PosOnMap = {5.0f, 5.0f};
    }

    // Starts the generator and the C runtime's rand from fixed states.
    void Reseed() {
        CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
        seed->InitZero();
        pRandom->SetSeed(seed);
        NCrt::srand(7);
    }

    bool Create(bool packed = true, int graph = 0, int angle = 0, int level = 0,
                const std::string& context = RANDOM_MAP_CONTEXT, SRandomMapChoice* choice = nullptr,
                IProgressHook* progress = nullptr) {
        Reseed();
        return CreateRandomMap(&oMission, context, level, graph, angle, packed, 0, choice, progress);
    }

    std::filesystem::path DataPath(const std::string& relative) const {
        return oFolder.Path() / "data" / relative;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(DataPath(relative)); }

    // Every file below "maps" by its name, with its bytes.
    std::map<std::string, std::string> Outputs() const {
        std::map<std::string, std::string> files;
        const std::filesystem::path maps = DataPath("maps");
        if (!std::filesystem::is_directory(maps))
            return files;
        for (const auto& entry : std::filesystem::directory_iterator(maps)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    CTempFolder oFolder;
    CRegistrySlot oStorageSlot{GetSingletonGlobal_Hook(), SINGLETON_MAIN_STORAGE};
    CRefPtr<CImageProcessor> pImages = new CImageProcessor;
    CRegistrySlot oImagesSlot{SINGLETON_IMAGE_PROCESSOR, pImages.Get()};
    CRefPtr<CFakeObjectsDB> pDatabase = new CFakeObjectsDB;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase.Get()};
    CRefPtr<CRandomGenerator> pRandom = new CRandomGenerator;
    CRegistrySlot oRandomSlot{SINGLETON_RANDOM_GEN, pRandom.Get()};
    SMissionStats oMission;
    // The stage lines of every creation, kept out of the test's output.
    CDebugOutputCapture oQuiet{[](const char*) {}};
};
