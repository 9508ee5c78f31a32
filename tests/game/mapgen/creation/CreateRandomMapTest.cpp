// Whole maps made by CreateRandomMap from the data-set tool's miniature set,
// read back from the files it wrote.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/map/files/MapFiles.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RecordLoader.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISingleton.h"
#include "platform/crt/Rand.h"
#include "tests/game/mapgen/creation/RandomMapFixture.h"
#include "tests/support/CountingProgressHook.h"
#include "tests/support/DebugOutputCapture.h"
#include "tools/mapgen/RecordFiles.h"

namespace {

class CreateRandomMapTest : public CRandomMapFixture {
protected:
    bool HasOutput(const std::string& name) const { return Outputs().count(name) != 0; }
    bool LeftTemporaryFiles() const {
        for (const auto& [name, bytes] : Outputs())
            if (name.ends_with(".tmp"))
                return true;
        return false;
    }
    // Replaces the first `from` in a file of the set.
    void Spoil(const std::string& relative, const std::string& from, const std::string& to) const {
        std::string text = oFolder.Read("data/" + relative);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        oFolder.Write("data/" + relative, text.replace(at, from.size(), to));
    }
};

TEST_F(CreateRandomMapTest, PackedAndXMLMapsReadBackWithTheirLinksAndObjectives) {
    for (const bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "XML");
        // The map reader takes the newer of the two forms.
        std::filesystem::remove_all(DataPath("maps"));
        ASSERT_TRUE(Create(packed));
        for (const char* file : {"generated.seed", "generated.lua", "generated.tga", "generated_mission.tga",
                                 packed ? "generated.cvm" : "generated.xml"})
            EXPECT_TRUE(HasOutput(file)) << file;
        CMapInfo map;
        ASSERT_TRUE(LoadMapInfo(std::string("maps\\") + FINAL_MAP, ".cvm", 1, &map, nullptr));
        EXPECT_EQ(map.Terrain.tiles.GetSizeX(), 2 * 16);
        // The game reads the map's script through the storage, by its name.
        CRefPtr<IDataStream> script = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE)
                                          ->OpenStream((map.Scripts + ".lua").c_str(), STREAM_ACCESS_READ);
        ASSERT_TRUE(script);
        EXPECT_EQ(script->GetSize(), static_cast<int>(oFolder.Read("data/random/script.lua").size()));
        // Each patch brings a road and a river; the graph's links add one
        // of each between them.
        EXPECT_EQ(map.Terrain.Roads.size(), 3u);
        EXPECT_EQ(map.Terrain.Rivers.size(), 3u);
        // The crates of both patches anchor the first objective.
        float sumX = 0;
        float sumY = 0;
        int count = 0;
        for (const SMapObjectInfo& object : map.Objects)
            if (object.ScriptID == RANDOM_MAP_OBJECTIVE_SCRIPT_ID) {
                sumX += object.Position.x;
                sumY += object.Position.y;
                ++count;
            }
        ASSERT_EQ(count, 2);
        // One crate stands in each patch, so each lies in its own node.
        SRMGraph graph;
        ASSERT_TRUE(LoadRMRecord(RANDOM_MAP_GRAPH, "", false, 0, "Graph", graph));
        std::set<size_t> nodes;
        for (const SMapObjectInfo& object : map.Objects)
            for (size_t i = 0; i < graph.Nodes.size(); ++i) {
                const SIntRect& rect = graph.Nodes[i].Rect;
                const float x = object.Position.x / 64.0f;
                const float y = object.Position.y / 64.0f;
                if (object.ScriptID == RANDOM_MAP_OBJECTIVE_SCRIPT_ID && x >= rect.x1 && x < rect.x2 &&
                    y >= rect.y1 && y < rect.y2)
                    nodes.insert(i);
            }
        EXPECT_EQ(nodes.size(), 2u);
        const float tiles = 32.0f;
        EXPECT_FLOAT_EQ(oMission.Objectives[0].PosOnMap.x, 512.0f * sumX / (64.0f * count * tiles));
        EXPECT_FLOAT_EQ(oMission.Objectives[0].PosOnMap.y,
                        512.0f - 512.0f * sumY / (64.0f * count * tiles) - 1.0f);
        EXPECT_EQ(oMission.Objectives[1].PosOnMap.x, 0.0f);
        EXPECT_EQ(oMission.Objectives[1].PosOnMap.y, 0.0f);
        EXPECT_FALSE(LeftTemporaryFiles());
    }
}

TEST_F(CreateRandomMapTest, TheSameSeedGivesTheSameFilesAndAnotherAngleAnotherMap) {
    // Tiles of two variants show whether rand was started from the seed.
    ASSERT_TRUE(UseTwoTileVariants());
    ASSERT_TRUE(Create());
    const std::map<std::string, std::string> first = Outputs();
    // Whatever the program drew from rand in between.
    NCrt::srand(12345);
    for (int i = 0; i < 3; ++i)
        NCrt::rand();
    ASSERT_TRUE(Create());
    EXPECT_EQ(Outputs(), first);
    ASSERT_TRUE(Create(true, 0, 2));
    EXPECT_NE(Outputs().at("generated.cvm"), first.at("generated.cvm"));
}

TEST_F(CreateRandomMapTest, AGraphOrAngleOutOfRangeIsChosenAtRandom) {
    struct SCase {
        int graph;
        int angle;
    };
    std::vector<int> angles;
    for (const SCase test : {SCase{-1, 4}, SCase{1, -1}}) {
        SRandomMapChoice choice;
        ASSERT_TRUE(Create(true, test.graph, test.angle, 0, RANDOM_MAP_CONTEXT, &choice));
        EXPECT_EQ(choice.GraphName, RANDOM_MAP_GRAPH);
        EXPECT_EQ(choice.TemplateName, RANDOM_MAP_TEMPLATE);
        EXPECT_EQ(choice.ContextName, RANDOM_MAP_CONTEXT);
        EXPECT_EQ(choice.SettingName, RANDOM_MAP_SETTING);
        angles.push_back(choice.Angle);
    }
    // Both drew the angle from the same place of the same sequence.
    EXPECT_EQ(angles[0], angles[1]);
    EXPECT_GE(angles[0], 0);
    EXPECT_LE(angles[0], 3);
    SRandomMapChoice given;
    ASSERT_TRUE(Create(true, 0, 3, 0, RANDOM_MAP_CONTEXT, &given));
    EXPECT_EQ(given.Angle, 3);
}

// The debugger output holds the stage lines and nothing else: one line per
// stage, in order, with its time.
TEST_F(CreateRandomMapTest, EveryStageIsLoggedInOrderAndTheHookStepped) {
    CDebugOutputCapture output;
    CRefPtr<CCountingProgressHook> progress = new CCountingProgressHook;
    ASSERT_TRUE(Create(true, 0, 0, 0, RANDOM_MAP_CONTEXT, nullptr, progress));
    std::vector<std::string> stages;
    std::istringstream lines(output.Text());
    for (std::string line; std::getline(lines, line);) {
        const std::regex stageLine("CreateRandomMap\\. (.+) -?\\d+ ms");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, stageLine)) << line;
        stages.push_back(match[1]);
    }
    EXPECT_EQ(stages,
              (std::vector<std::string>{"Create.", "Fill default field.", "Add patches.", "Place units.",
                                        "Add links.", "Find Polygons.", "Fill polygons.", "Update terrain.",
                                        "Place objectives.", "Create minimap image.", "Save map."}));
    // The start, seven stages, the saved map and the minimap's ten.
    EXPECT_EQ(progress->GetStep(), 19);
}

// Inputs that are missing or refused fail the creation; only a map file
// brings its seed file with it.
TEST_F(CreateRandomMapTest, FailuresLeaveNoHalfWrittenFile) {
    struct SCase {
        const char* name;
        std::function<void()> spoil;
        // The outputs that exist afterwards.
        std::vector<const char*> written;
        // The reason the debugger output gives.
        const char* reason;
    };
    const SCase cases[] = {
        {"missing template", [&] { Remove("random/template.xml"); }, {}, "the template"},
        {"missing graph",
         [&] { Remove("random/graph.xml"); },
         {},
         "the graph \"random\\graph\" does not load"},
        {"graph without nodes",
         [&] {
             SRMGraph empty;
             WriteRecordFile(::DataPath(oFolder.Windows("data"), "random\\graph.xml"), "Graph", empty);
         },
         {},
         "the graph \"random\\graph\" has no nodes"},
        {"refused patch name",
         [&] { Spoil("random/container.xml", "random\\patch_we", "..\\patch_we"); },
         {},
         "the patch map \"..\\patch_we\" does not load"},
        {"missing patch map", [&] { Remove("random/patch_we.cvm"); }, {}, "the patch map"},
        {"no patch for the angle",
         [&] { oFolder.Write("data/random/container.xml", "<base/>"); },
         {},
         "offers no patch"},
        {"no minimap parameters",
         [&] { Remove("terrain/sets/1/minimap.xml"); },
         {"generated.cvm", "generated.seed"},
         "the minimap pictures"},
        {"no script",
         [&] { Remove("random/script.lua"); },
         {"generated.cvm", "generated.seed", "generated.tga", "generated_mission.tga"},
         "the script"},
        {"final map leaving the root",
         [&] { oMission.FinalMap = "..\\..\\outside"; },
         {},
         "outside the data"},
        {"final map with a drive", [&] { oMission.FinalMap = "D:\\maps\\x"; }, {}, "outside the data"},
        {"picture leaving the root", [&] { oMission.MapImage = "..\\picture"; }, {}, "outside the data"},
        // A patch size and a node corner far past any map.
        {"patch wider than any map",
         [&] { Spoil("random/container.xml", "<Size x=\"1\"", "<Size x=\"2147483647\""); },
         {},
         "a size no map has"},
        {"node corner far past the map",
         [&] { Spoil("random/graph.xml", "x2=\"16\"", "x2=\"-2147483648\""); },
         {},
         "far outside the map"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        std::filesystem::remove_all(DataPath("maps"));
        test.spoil();
        CDebugOutputCapture output;
        EXPECT_FALSE(Create());
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Outputs())
            names.push_back(name);
        EXPECT_EQ(names, std::vector<std::string>(test.written.begin(), test.written.end()));
        EXPECT_FALSE(std::filesystem::exists(oFolder.Path() / "outside.seed"));
        EXPECT_NE(output.Text().find(std::string("CreateRandomMap: no map made: ")), std::string::npos)
            << output.Text();
        EXPECT_NE(output.Text().find(test.reason), std::string::npos) << output.Text();
    }
}

// A chapter without a setting, without a context, or with fewer levels than
// asked for still gets its map, with the template's fields and the pieces'
// own units.
TEST_F(CreateRandomMapTest, AMissingSettingContextOrLevelIsNoError) {
    struct SCase {
        const char* name;
        std::function<void()> spoil;
        std::string context;
        int level;
    };
    const SCase cases[] = {
        {"missing setting", [&] { Remove("random/setting.xml"); }, RANDOM_MAP_CONTEXT, 0},
        {"missing context", [] {}, "random\\none", 0},
        // A mission played before its chapter named a unit table.
        {"no context named", [] {}, "", 0},
        {"level outside the context", [] {}, RANDOM_MAP_CONTEXT, RANDOM_MAP_LEVELS},
        {"negative level", [] {}, RANDOM_MAP_CONTEXT, -1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        std::filesystem::remove_all(DataPath("maps"));
        test.spoil();
        EXPECT_TRUE(Create(true, 0, 0, test.level, test.context));
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Outputs())
            names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"generated.cvm", "generated.lua", "generated.seed",
                                                   "generated.tga", "generated_mission.tga"}));
        CMapInfo map;
        ASSERT_TRUE(LoadMapInfo(std::string("maps\\") + FINAL_MAP, ".cvm", 1, &map, nullptr));
        int crates = 0;
        for (const SMapObjectInfo& object : map.Objects)
            crates += object.Name == "Crate" ? 1 : 0;
        EXPECT_EQ(crates, 2);
    }
}

// Throws what it is given at its step number `nThrowAt`.
class CThrowingProgressHook : public CCountingProgressHook {
public:
    CThrowingProgressHook(int throwAt, std::function<void()> raise)
        : nThrowAt(throwAt), oRaise(std::move(raise)) {}
    void Step() override {
        CCountingProgressHook::Step();
        if (GetStep() == nThrowAt)
            oRaise();
    }

private:
    int nThrowAt;
    std::function<void()> oRaise;
};

// Whatever a service or the memory throws, the caller gets a map not made,
// told why, and no file half-written.
TEST_F(CreateRandomMapTest, AnErrorInsideTheCreationIsAFailedMap) {
    struct SCase {
        const char* name;
        std::function<void()> raise;
        const char* reason;
    };
    const SCase cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "CreateRandomMap: no map made: out of memory\n"},
        {"standard error", [] { throw std::runtime_error("disk gone"); },
         "CreateRandomMap: no map made: disk gone\n"},
        {"anything else", [] { throw 7; }, "CreateRandomMap: no map made: an unknown error\n"},
    };
    for (const SCase& test : cases)
        // At the start, after the patches, inside the minimap's steps.
        for (const int step : {1, 4, 12}) {
            SCOPED_TRACE(testing::Message() << test.name << " at step " << step);
            std::filesystem::remove_all(DataPath("maps"));
            CRefPtr<CThrowingProgressHook> progress = new CThrowingProgressHook(step, test.raise);
            CDebugOutputCapture output;
            bool created = true;
            EXPECT_NO_THROW(created = Create(true, 0, 0, 0, RANDOM_MAP_CONTEXT, nullptr, progress));
            EXPECT_FALSE(created);
            EXPECT_NE(output.Text().find(test.reason), std::string::npos) << output.Text();
            EXPECT_FALSE(LeftTemporaryFiles());
            EXPECT_EQ(Outputs().count("generated.seed"), 0u);
        }
}

// A template twice as wide as high is turned whole: at a quarter turn its
// map is twice as high as wide, and every node keeps its patch.
TEST_F(CreateRandomMapTest, AWideTemplateTurnsAtEveryAngle) {
    std::filesystem::remove_all(DataPath(""));
    ASSERT_TRUE(MountRandomMapData({{4, 2}, {2, 1}}));
    for (int angle = 0; angle < 4; ++angle) {
        SCOPED_TRACE(angle);
        ASSERT_TRUE(Create(true, 0, angle));
        CMapInfo map;
        ASSERT_TRUE(LoadMapInfo(std::string("maps\\") + FINAL_MAP, ".cvm", 1, &map, nullptr));
        const bool across = angle % 2 != 0;
        EXPECT_EQ(map.Terrain.tiles.GetSizeX(), across ? 32 : 64);
        EXPECT_EQ(map.Terrain.tiles.GetSizeY(), across ? 64 : 32);
        int crates = 0;
        for (const SMapObjectInfo& object : map.Objects)
            crates += object.ScriptID == RANDOM_MAP_OBJECTIVE_SCRIPT_ID ? 1 : 0;
        EXPECT_EQ(crates, 2);
    }
}

// A "maps" folder that is a link leading out of the data folder is not
// written through: the creation fails, says why, and the link's target
// stays as it was.
TEST_F(CreateRandomMapTest, AMapsFolderLinkedOutOfTheDataIsNotWrittenThrough) {
    std::filesystem::remove_all(DataPath("maps"));
    std::filesystem::create_directories(oFolder.Path() / "elsewhere");
    std::filesystem::create_directory_symlink(oFolder.Path() / "elsewhere", DataPath("maps"));
    CDebugOutputCapture output;
    EXPECT_FALSE(Create());
    EXPECT_TRUE(std::filesystem::is_empty(oFolder.Path() / "elsewhere"));
    EXPECT_NE(output.Text().find("a linked folder leads out of the data folder"), std::string::npos)
        << output.Text();
    // A link that stays inside the data folder is an ordinary folder.
    std::filesystem::remove(DataPath("maps"));
    std::filesystem::create_directories(DataPath("inside"));
    std::filesystem::create_directory_symlink(DataPath("inside"), DataPath("maps"));
    EXPECT_TRUE(Create());
    EXPECT_TRUE(std::filesystem::exists(DataPath("inside/generated.cvm")));
}

TEST_F(CreateRandomMapTest, AnUnwritableMapsFolderFailsTheCreation) {
    oFolder.Write("data/maps", "a file where the folder would be");
    EXPECT_FALSE(Create());
    EXPECT_EQ(oFolder.Read("data/maps"), "a file where the folder would be");
}

}  // namespace
