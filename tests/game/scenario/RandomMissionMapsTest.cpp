// A random mission's map kept with its saved game and built again on
// loading, by the real generator over the data-set tool's miniature set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/ObjectFactory.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/scenario/ScenarioTracker2.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IRandomGenSeed.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/services/GlobalVars.h"
#include "platform/crt/Rand.h"
#include "tests/game/mapgen/creation/RandomMapFixture.h"
#include "tests/support/FixedTimeZone.h"
#include "tools/mapgen/RandomMapData.h"

namespace {

constexpr const char* MISSION = "missions\\random";
constexpr const char* SEED_FILE = "maps/generated.seed";
constexpr const char* MAP_FILE = "generated.cvm";

// Local time runs under a fixed zone with daylight saving.
constexpr const char* TIME_ZONE = "XST-2XDT,M3.5.0,M10.5.0/3";

// A local time of the fixed zone (even seconds, as DOS times keep them).
time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    tm fields = CalendarFields(year, month, day, hour, minute, second);
    return std::mktime(&fields);
}

// Kavio's seed in the common factory, where the program's loader puts it.
void AddSeedClass() {
    static CBasicObjectFactory seeds;
    static const bool added = (seeds.RegisterType<CRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED),
                               GetKavioBinding().pSLS->AddFactory(&seeds), true);
    (void)added;
}

struct SSavedMission {
    SRandomMissionInfo info;
    CRefPtr<IRandomGenSeed> seed;
};

class RandomMissionMapsTest : public CRandomMapFixture {
protected:
    void SetUp() override {
        CRandomMapFixture::SetUp();
        AddSeedClass();
        pDatabase->AddGameStats(GAME_STATS_MISSION, MISSION, std::make_unique<SMissionStats>(oMission));
    }

    void SetUnitTable(int angle) {
        pVars->SetVar("Chapter.Units.Table.FileName", RANDOM_MAP_CONTEXT);
        pVars->SetVar("Chapter.Units.Table.Level", "0");
        pVars->SetVar("Chapter.Units.Table.GraphName", RANDOM_MAP_GRAPH);
        pVars->SetVar("Chapter.Units.Table.Angle", std::to_string(angle).c_str());
    }

    SSavedMission Save(const char* mission = MISSION) {
        SSavedMission saved;
        IRandomGenSeed* seed = nullptr;
        pTracker->GetRandomMissionInfo(mission, &saved.info, &seed);
        // The reference that came with the seed becomes the record's.
        saved.seed = seed;
        if (seed != nullptr)
            seed->Release(REF_ORDINARY, REF_MASK_ORDINARY);
        return saved;
    }

    // As the loader calls it, with the generator and the C runtime's rand
    // moved on by whatever the program drew before: a rand state no other
    // load of the run had.
    void Restore(const SSavedMission& saved, const char* mission = MISSION) {
        static unsigned unrelated = 100;
        pRandom->Get();
        NCrt::srand(++unrelated);
        for (unsigned i = 0; i < unrelated; ++i)
            NCrt::rand();
        pTracker->RestoreRandomMissionMap(mission, saved.info, saved.seed);
    }

    void SetSeedFileTime(time_t when) const {
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, DataPath(SEED_FILE).c_str(), times, 0), 0);
    }
    struct stat SeedFileStat() const {
        struct stat status {};
        EXPECT_EQ(::stat(DataPath(SEED_FILE).c_str(), &status), 0);
        return status;
    }

    bool HasMap() const { return Outputs().count(MAP_FILE) != 0; }
    // Compared as a whole: a map's bytes make no readable failure message.
    std::string MapBytes() const {
        const auto outputs = Outputs();
        const auto found = outputs.find(MAP_FILE);
        return found != outputs.end() ? found->second : std::string();
    }

    // The mission description the tracker wrote beside the data.
    SMissionStats ReadMissionFile(const std::string& name) {
        SMissionStats read;
        CRefPtr<IDataStream> stream = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE)
                                          ->OpenStream((name + ".xml").c_str(), STREAM_ACCESS_READ);
        EXPECT_TRUE(stream);
        if (!stream)
            return read;
        CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, "base");
        EXPECT_EQ(tree->StartChunk("RPG"), 1);
        read.SerializeTree(tree);
        tree->FinishChunk();
        return read;
    }

    CFixedTimeZone oZone{TIME_ZONE};
    CRefPtr<IGlobalVars> pVars = new CGlobalVars;
    CRegistrySlot oVarsSlot{SINGLETON_GLOBAL_VARS, pVars.Get()};
    CRefPtr<CScenarioTracker2> pTracker = new CScenarioTracker2;
};

TEST_F(RandomMissionMapsTest, TheRecordTakesTheSeedFileAndTheUnitTableVariables) {
    ASSERT_TRUE(Create());
    SetSeedFileTime(LocalTime(2011, 7, 14, 9, 30, 24));
    SStorageElementStats stats{};
    ASSERT_TRUE(
        FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE)->GetStreamStats("maps\\generated.seed", &stats));

    const SSavedMission absent = Save();
    EXPECT_EQ(absent.info.seedFileTime, stats.mtime);
    EXPECT_NE(absent.info.seedFileTime, 0u);
    EXPECT_EQ(absent.info.unitTable, "");
    EXPECT_EQ(absent.info.level, 0);
    EXPECT_EQ(absent.info.graphName, "");
    EXPECT_EQ(absent.info.angle, 0);
    EXPECT_TRUE(absent.seed);

    pVars->SetVar("Chapter.Units.Table.FileName", "chapter\\units");
    pVars->SetVar("Chapter.Units.Table.Level", "0x10");
    pVars->SetVar("Chapter.Units.Table.GraphName", "Graph A");
    pVars->SetVar("Chapter.Units.Table.Angle", "3");
    const SSavedMission set = Save();
    EXPECT_EQ(set.info.unitTable, "chapter\\units");
    EXPECT_EQ(set.info.level, 16);
    EXPECT_EQ(set.info.graphName, "Graph A");
    EXPECT_EQ(set.info.angle, 3);
}

TEST_F(RandomMissionMapsTest, WithoutADescriptionOrASeedTheRecordAndSeedStayAsGiven) {
    struct SCase {
        const char* name;
        const char* mission;
        const char* seedFile;  // null: none
    };
    const SCase cases[] = {
        {"unknown mission", "missions\\unknown", "seed"},
        {"no seed file", MISSION, nullptr},
        {"seed file without a seed", MISSION, "short"},
    };
    SetUnitTable(1);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove_all(DataPath("maps"));
        if (test.seedFile != nullptr) {
            std::filesystem::create_directories(DataPath("maps"));
            std::ofstream(DataPath(SEED_FILE), std::ios::binary) << test.seedFile;
        }
        SRandomMissionInfo info{1234, "given", 5, "given graph", 2};
        CRefPtr<IRandomGenSeed> given = pRandom->GetSeed();
        IRandomGenSeed* seed = given;
        pTracker->GetRandomMissionInfo(test.mission, &info, &seed);
        EXPECT_EQ(seed, given.Get());
        EXPECT_EQ(info.seedFileTime, 1234u);
        EXPECT_EQ(info.unitTable, "given");
        EXPECT_EQ(info.level, 5);
        EXPECT_EQ(info.graphName, "given graph");
        EXPECT_EQ(info.angle, 2);
    }
}

TEST_F(RandomMissionMapsTest, EqualStampsKeepTheMapOnDisk) {
    SetUnitTable(1);
    ASSERT_TRUE(Create(true, 0, 1));
    SetSeedFileTime(LocalTime(2011, 7, 14, 9, 30, 24));
    const SSavedMission saved = Save();
    Remove(std::string("maps/") + MAP_FILE);
    Restore(saved);
    EXPECT_FALSE(HasMap());
    EXPECT_FALSE(std::filesystem::exists(DataPath("missions/random.xml")));
}

TEST_F(RandomMissionMapsTest, ASeedFileRewrittenAfterTheSaveIsBuiltAgainFromTheSavedSeed) {
    // Tiles of two variants show whether rand was started from the seed.
    ASSERT_TRUE(UseTwoTileVariants());
    SetUnitTable(1);
    ASSERT_TRUE(Create(true, 0, 1));
    const auto first = Outputs();
    // A summer date, so that the stamp's trip through local time meets the
    // zone's daylight saving.
    const time_t saveTime = LocalTime(2011, 7, 14, 9, 30, 24);
    SetSeedFileTime(saveTime);
    const SSavedMission saved = Save();

    // The mission started again: another seed, another map.
    pRandom->Get();
    ASSERT_TRUE(CreateRandomMap(&oMission, RANDOM_MAP_CONTEXT, 0, 0, 1, true, 0, nullptr, nullptr));
    ASSERT_FALSE(MapBytes() == first.at(MAP_FILE));

    Restore(saved);
    // Before the files are read, which moves their last-access times.
    const struct stat status = SeedFileStat();
    EXPECT_EQ(status.st_mtim.tv_sec, saveTime);
    EXPECT_EQ(status.st_atim.tv_sec, saveTime);
    const auto rebuilt = Outputs();
    EXPECT_TRUE(rebuilt.at(MAP_FILE) == first.at(MAP_FILE));
    EXPECT_TRUE(rebuilt.at("generated.seed") == first.at("generated.seed"));

    // The description as the generator left it, objectives placed.
    const auto* described = static_cast<SMissionStats*>(pDatabase->GetGameStats(MISSION, GAME_STATS_MISSION));
    const SMissionStats written = ReadMissionFile(MISSION);
    EXPECT_EQ(written.FinalMap, FINAL_MAP);
    EXPECT_EQ(written.TemplateMap, RANDOM_MAP_TEMPLATE);
    ASSERT_EQ(written.Objectives.size(), 2u);
    EXPECT_EQ(written.Objectives[0].PosOnMap.x, described->Objectives[0].PosOnMap.x);
    EXPECT_EQ(written.Objectives[0].PosOnMap.y, described->Objectives[0].PosOnMap.y);

    // The next load of the same game finds its map.
    Remove(std::string("maps/") + MAP_FILE);
    Restore(saved);
    EXPECT_FALSE(HasMap());
}

TEST_F(RandomMissionMapsTest, AFailedBuildOrAnInvalidStampLeavesTheSeedFileTimes) {
    SetUnitTable(1);
    ASSERT_TRUE(Create(true, 0, 1));
    const std::string first = MapBytes();
    SetSeedFileTime(LocalTime(2011, 7, 14, 9, 30, 24));
    SSavedMission saved = Save();
    const time_t rewritten = LocalTime(2012, 1, 20, 18, 0, 0);
    SetSeedFileTime(rewritten);

    Remove("random/graph.xml");
    Restore(saved);
    EXPECT_EQ(SeedFileStat().st_mtim.tv_sec, rewritten);
    // Nor does the description take the failed map's place.
    EXPECT_FALSE(std::filesystem::exists(DataPath("missions/random.xml")));

    // A stamp of 0 is no DOS date: the map is built but keeps its new times.
    ASSERT_TRUE(WriteRandomMapData(oFolder.Windows("data"), MiniatureRandomMapShape()));
    saved.info.seedFileTime = 0;
    Remove(std::string("maps/") + MAP_FILE);
    Restore(saved);
    EXPECT_TRUE(MapBytes() == first);
    EXPECT_GT(SeedFileStat().st_mtim.tv_sec, rewritten);
}

TEST_F(RandomMissionMapsTest, AMissingSeedFileIsBuiltAgain) {
    SetUnitTable(1);
    ASSERT_TRUE(Create(true, 0, 1));
    const std::string first = MapBytes();
    SSavedMission saved = Save();
    // A missing file has no stamp, not even the 0 of a stamp no DOS time has.
    for (const uint32_t stamp : {saved.info.seedFileTime, 0u}) {
        SCOPED_TRACE(stamp);
        saved.info.seedFileTime = stamp;
        std::filesystem::remove_all(DataPath("maps"));
        Restore(saved);
        EXPECT_TRUE(MapBytes() == first);
    }
}

TEST_F(RandomMissionMapsTest, AGraphTheTemplateDoesNotListLeavesGraphAndAngleToTheGenerator) {
    ASSERT_TRUE(Create(true, -1, -1));
    const std::string chosen = MapBytes();
    ASSERT_TRUE(Create(true, 0, 2));
    ASSERT_FALSE(MapBytes() == chosen);

    SSavedMission saved;
    saved.info = {0, RANDOM_MAP_CONTEXT, 0, "no such graph", 2};
    saved.seed = new CRandomGenSeed;
    saved.seed->InitZero();
    std::filesystem::remove_all(DataPath("maps"));
    Restore(saved);
    EXPECT_TRUE(MapBytes() == chosen);
}

TEST_F(RandomMissionMapsTest, AMissionNameOutsideTheRootWritesNoDescription) {
    const std::string outside = oFolder.Windows("escaped");
    const std::vector<std::string> names = {"..\\escaped", "../escaped", "maps\\..\\..\\escaped", outside,
                                            "C:\\escaped"};
    SetUnitTable(1);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        pDatabase->AddGameStats(GAME_STATS_MISSION, name, std::make_unique<SMissionStats>(oMission));
        std::filesystem::remove_all(DataPath("maps"));
        SSavedMission saved;
        saved.info = {0, RANDOM_MAP_CONTEXT, 0, RANDOM_MAP_GRAPH, 1};
        saved.seed = pRandom->GetSeed();
        Restore(saved, name.c_str());
        EXPECT_TRUE(HasMap());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(oFolder.Path()))
            EXPECT_NE(entry.path().filename(), "escaped.xml") << entry.path();
    }
}

// The seed pointer given is a reference of the caller's, let go when a seed
// from the file takes its place; the new one comes with a reference.
TEST_F(RandomMissionMapsTest, TheSeedGivenIsReleasedWhenReplaced) {
    ASSERT_TRUE(Create());
    struct CWatchedSeed : CRandomGenSeed {
        explicit CWatchedSeed(bool& gone) : bGone(gone) {}
        ~CWatchedSeed() override { bGone = true; }
        bool& bGone;
    };
    bool gone = false;
    IRandomGenSeed* seed = new CWatchedSeed(gone);
    seed->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    SRandomMissionInfo info;
    pTracker->GetRandomMissionInfo(MISSION, &info, &seed);
    EXPECT_TRUE(gone);
    ASSERT_NE(seed, nullptr);
    CRefPtr<IRandomGenSeed> held = seed;
    // The reference that came with it is let go; the holder's keeps it.
    seed->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    EXPECT_EQ(held->IsValid(), 1);
}

// Neither the mission's description nor the map is written through a
// linked folder that leads out of the data folder.
TEST_F(RandomMissionMapsTest, ALinkedFolderLeadingOutIsNotWrittenThrough) {
    SetUnitTable(1);
    ASSERT_TRUE(Create(true, 0, 1));
    const std::string first = MapBytes();
    SetSeedFileTime(LocalTime(2011, 7, 14, 9, 30, 24));
    const SSavedMission saved = Save();
    const std::filesystem::path elsewhere = oFolder.Path() / "elsewhere";
    std::filesystem::create_directories(elsewhere / "maps");
    std::filesystem::create_directory_symlink(elsewhere, DataPath("missions"));
    const time_t rewritten = LocalTime(2012, 1, 20, 18, 0, 0);
    SetSeedFileTime(rewritten);
    Restore(saved);
    EXPECT_TRUE(MapBytes() == first);
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "random.xml"));

    std::filesystem::remove_all(DataPath("maps"));
    std::filesystem::create_directory_symlink(elsewhere / "maps", DataPath("maps"));
    Restore(saved);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere / "maps"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "random.xml"));
}

}  // namespace
