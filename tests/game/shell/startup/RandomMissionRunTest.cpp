// A random mission's map made by the program run whole (through the run
// fixture, tests/support/GameRunFixture.h): the stand-in screens play the
// sample campaign, whose chapter script names the unit table, then have the
// scenario tracker make the map of the mission OSTENVAL_RANDOM_MISSION names,
// from the zero seed, beside the data copy's archive.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/FolderFiles.h"
#include "tests/support/GameRunFixture.h"

namespace {

constexpr char CAMPAIGN[] = "scenarios\\custom\\campaigns\\sample";
constexpr char MISSION[] = "scenarios\\custom\\missions\\random";

// What the run writes below the data copy's "data" folder: the map, its
// script and seed, its two minimap pictures at each of the three texture
// qualities, and the mission's description with the objectives placed on the
// map.
const std::vector<std::string> WRITTEN = {
    "maps/random.cvm",           "maps/random.lua",
    "maps/random.seed",          "maps/random_c.dds",
    "maps/random_h.dds",         "maps/random_l.dds",
    "maps/random_mission_c.dds", "maps/random_mission_h.dds",
    "maps/random_mission_l.dds", "scenarios/custom/missions/random.xml",
};

// Runs the program on the fixture's data with the campaign and the mission
// named; the run must end by itself with status 0. Gives its output.
std::string RunWithRandomMission(const CGameFixture& fixture, const std::string& mission) {
    const SChildEnd end =
        fixture
            .Start({"-datadir" + fixture.Sample().string()},
                   {std::string("OSTENVAL_CAMPAIGN=") + CAMPAIGN, "OSTENVAL_RANDOM_MISSION=" + mission})
            ->Wait(GAME_RUN_LIMIT);
    EXPECT_FALSE(end.timedOut) << end.written;
    EXPECT_TRUE(end.exited) << end.written;
    EXPECT_EQ(end.exitCode, 0) << end.written;
    EXPECT_EQ(end.written.find("Script error"), std::string::npos) << end.written;
    return end.written;
}

// Every file the runs wrote beside the archive, by its path below "data".
std::map<std::string, std::string> WrittenFiles(const CGameFixture& fixture) {
    std::map<std::string, std::string> files = FolderFiles(fixture.Sample() / "data");
    // The archive was there before, and the database's cache is no output.
    files.erase("sample.pak");
    files.erase("objects.gdb");
    return files;
}

// Each stage's line, then the summary; a second run makes the map again
// over the first one's files, byte for byte the same.
TEST(RandomMissionRunTest, TheNamedMissionsMapIsMadeAlikeOnEveryRun) {
    const CGameFixture fixture;
    const std::string summary =
        std::string("Screens: random mission \"") + MISSION + "\": map \"maps\\random\" made\n";
    std::map<std::string, std::string> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::string output = RunWithRandomMission(fixture, MISSION);
        size_t position = 0;
        for (const char* line : {"CreateRandomMap. Create. ", "CreateRandomMap. Fill polygons. ",
                                 "CreateRandomMap. Save map. ", summary.c_str()}) {
            const size_t found = output.find(line, position);
            ASSERT_NE(found, std::string::npos) << line << "\n" << output;
            position = found;
        }
        const std::map<std::string, std::string> files = WrittenFiles(fixture);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files) {
            names.push_back(name);
            EXPECT_FALSE(bytes.empty()) << name;
        }
        EXPECT_EQ(names, WRITTEN);
        if (run == 0) {
            first = files;
            continue;
        }
        for (const auto& [name, bytes] : files)
            EXPECT_TRUE(bytes == first[name]) << name << " differs from the first run's";
    }
}

// A mission the data lacks, or one that is not random, makes no map and
// says so; the run goes on to its end.
TEST(RandomMissionRunTest, AMissionWithoutATemplateMakesNothing) {
    for (const char* mission :
         {"scenarios\\custom\\missions\\absent", "scenarios\\custom\\missions\\crossing"}) {
        SCOPED_TRACE(mission);
        const CGameFixture fixture;
        const std::string output = RunWithRandomMission(fixture, mission);
        EXPECT_NE(
            output.find(std::string("Screens: no random mission \"") + mission + "\" to make a map for\n"),
            std::string::npos)
            << output;
        EXPECT_EQ(output.find("CreateRandomMap."), std::string::npos) << output;
        EXPECT_TRUE(WrittenFiles(fixture).empty());
    }
}

}  // namespace
