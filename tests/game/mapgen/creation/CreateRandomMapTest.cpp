// Whole maps made by CreateRandomMap from the data-set tool's miniature set,
// read back from the files it wrote.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/map/files/MapFiles.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RecordLoader.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISingleton.h"
#include "tests/game/mapgen/creation/RandomMapFixture.h"
#include "tests/support/CountingProgressHook.h"
#include "tests/support/DebugOutputCapture.h"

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
    ASSERT_TRUE(Create());
    const std::map<std::string, std::string> first = Outputs();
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

TEST_F(CreateRandomMapTest, EveryStageIsLoggedInOrderAndTheHookStepped) {
    CDebugOutputCapture output;
    CRefPtr<CCountingProgressHook> progress = new CCountingProgressHook;
    ASSERT_TRUE(Create(true, 0, 0, 0, RANDOM_MAP_CONTEXT, nullptr, progress));
    size_t at = output.Text().find("CreateRandomMap, Setting: random\\setting\n");
    EXPECT_NE(at, std::string::npos);
    for (const char* stage :
         {"Create.", "Fill default field.", "Add patches.", "Place units.", "Add links.", "Find Polygons.",
          "Fill polygons.", "Update terrain.", "Place objectives.", "Create minimap image.", "Save map."}) {
        at = output.Text().find(std::string("CreateRandomMap. ") + stage + " ", at);
        EXPECT_NE(at, std::string::npos) << stage;
    }
    // The start, seven stages, the saved map and the minimap's ten.
    EXPECT_EQ(progress->GetStep(), 19);
}

TEST_F(CreateRandomMapTest, FailuresLeaveNoHalfWrittenFile) {
    struct SCase {
        const char* name;
        std::function<void()> spoil;
        std::string context;
        int level;
        // The outputs that exist afterwards.
        std::vector<const char*> written;
    };
    const std::string context = RANDOM_MAP_CONTEXT;
    const SCase cases[] = {
        {"missing setting", [&] { Remove("random/setting.xml"); }, context, 0, {}},
        {"missing context", [] {}, "random\\none", 0, {"generated.seed"}},
        {"level outside the context", [] {}, context, RANDOM_MAP_LEVELS, {"generated.seed"}},
        {"no patch for the angle",
         [&] { oFolder.Write("data/random/container.xml", "<base/>"); },
         context,
         0,
         {"generated.seed"}},
        {"no minimap parameters",
         [&] { Remove("terrain/sets/1/minimap.xml"); },
         context,
         0,
         {"generated.cvm", "generated.seed"}},
        {"no script",
         [&] { Remove("random/script.lua"); },
         context,
         0,
         {"generated.cvm", "generated.seed", "generated.tga", "generated_mission.tga"}},
        {"final map leaving the root", [&] { oMission.FinalMap = "..\\..\\outside"; }, context, 0, {}},
        {"final map with a drive", [&] { oMission.FinalMap = "D:\\maps\\x"; }, context, 0, {}},
        {"picture leaving the root", [&] { oMission.MapImage = "..\\picture"; }, context, 0, {}},
        // A patch size and a node corner far past any map.
        {"patch wider than any map",
         [&] { Spoil("random/container.xml", "<Size x=\"1\"", "<Size x=\"2147483647\""); },
         context,
         0,
         {"generated.seed"}},
        {"node corner far past the map",
         [&] { Spoil("random/graph.xml", "x2=\"16\"", "x2=\"-2147483648\""); },
         context,
         0,
         {"generated.seed"}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        std::filesystem::remove_all(DataPath("maps"));
        test.spoil();
        EXPECT_FALSE(Create(true, 0, 0, test.level, test.context));
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Outputs())
            names.push_back(name);
        EXPECT_EQ(names, std::vector<std::string>(test.written.begin(), test.written.end()));
        EXPECT_FALSE(std::filesystem::exists(oFolder.Path() / "outside.seed"));
    }
}

TEST_F(CreateRandomMapTest, AnUnwritableMapsFolderFailsTheCreation) {
    oFolder.Write("data/maps", "a file where the folder would be");
    EXPECT_FALSE(Create());
    EXPECT_EQ(oFolder.Read("data/maps"), "a file where the folder would be");
}

}  // namespace
