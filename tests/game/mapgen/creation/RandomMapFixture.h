#pragma once
// A random map creation over the data-set tool's miniature set: the set is
// written into a temporary folder mounted as the main storage, with the
// image module, an objects database that knows the set's tree and crate, and
// Kavio's own random generator started from the zero seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/mapgen/RandomMap.h"
#include "tests/game/mapgen/creation/RandomMapServices.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/FolderFiles.h"

// The output's name below "maps", and the mission picture's below the root.
constexpr const char* FINAL_MAP = "generated";
constexpr const char* MISSION_PICTURE = "maps\\generated_mission";

class CRandomMapFixture : public ::testing::Test, protected CRandomMapServices {
protected:
    void SetUp() override {
        ASSERT_TRUE(MountRandomMapData(MiniatureRandomMapShape()));
        oMission = MakeRandomMapMission(FINAL_MAP, MISSION_PICTURE);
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
    std::map<std::string, std::string> Outputs() const { return FolderFiles(DataPath("maps")); }

    SMissionStats oMission;
    // The stage lines of every creation, kept out of the test's output.
    CDebugOutputCapture oQuiet{[](const char*) {}};
};
