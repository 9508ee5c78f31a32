#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/StringFormat.h"
#include "game/map/checksum/MapCheckSum.h"
#include "game/map/files/MapFiles.h"
#include "game/multiplayer/history/CommandsHistory.h"
#include "platform/com/ComError.h"
#include "tests/game/map/checksum/CheckSumTestSupport.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/support/WorkingFolder.h"

namespace {

using Log = std::vector<std::string>;

const char AI_ROW[] = "<AI Speed=\"2.5\" Range=\"-7\"/>";

// A database whose lookups fail with an error of no standard exception kind.
class CComFailingObjects : public CNullObjectsDB {
public:
    const SGDBObjectDesc* GetDesc(const char*) override { throw _com_error(E_FAIL); }
};

// The XML map of the tests: two objects on a small terrain.
std::string MapFile(float hp) {
    CMapInfo map;
    map.Terrain.tiles.SetSizes(2, 2, 1);
    map.Terrain.Altitudes.SetSizes(3, 3, SAltitude{0.5f, 255});
    SMapObjectInfo object;
    object.Name = "T-34";
    object.HP = hp;
    object.Position = {64.0f, 32.0f, 0.0f};
    map.Objects = {object, object};
    map.GameType = 1;
    return WriteTree([&](IDataTree* tree) { map.SerializeTree(tree); });
}

// A multiplayer game on "maps\duel" recorded on one machine and played back
// on another that holds the same data unless a test changes it. Replays go
// to a folder of their own, the data to the data folder.
class ReplayCheckSumTest : public ::testing::Test {
protected:
    ReplayCheckSumTest() {
        data.pObjects->Add("T-34", 0x1234);
        data.Write("maps/duel.xml", MapFile(0.75f));
        data.Write("consts.xml", std::string("<base>") + AI_ROW + "</base>");
    }

    // The checksums the staging room takes of the map, as unsigned text.
    std::pair<std::string, std::string> StagingCheckSums() {
        CMapInfo map;
        EXPECT_TRUE(LoadMapInfo("maps\\duel", PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, nullptr));
        int res = 0;
        int mapSum = 0;
        CalcCheckSums(map, &res, &mapSum);
        // One at a time: the formatted text lives in one buffer.
        std::string mapText = FormatString("%u", static_cast<unsigned>(mapSum));
        return {mapText, FormatString("%u", static_cast<unsigned>(res))};
    }

    // Orders in segments 0 and 2 of a multiplayer game on the map.
    void Record() {
        const auto [mapSum, res] = StagingCheckSums();
        SetVar("MultiplayerGame", "1");
        SetVar("Multiplayer.MapName", "duel");
        SetVar("Multiplayer.CheckSumMap", mapSum.c_str());
        SetVar("Multiplayer.CheckSumRes", res.c_str());
        oGame.pTransceiver->UnregisterGroup(5);
        oGame.Frame(100);
        oGame.pTransceiver->UnregisterGroup(6);
        oGame.TakeLog();
        oGame.pHistory->Save("duel.xml");
    }

    CTempFolder oFolder;
    CWorkingFolder oHere{oFolder.Path()};
    CCheckSumData data;
    CSinglePlayerGame oGame;
};

TEST_F(ReplayCheckSumTest, AReplayOfTheSameDataPlaysItsCommands) {
    Record();
    const auto [mapSum, res] = StagingCheckSums();
    CSinglePlayerGame replay;
    // This machine has not played on the map: its checksums are the map's.
    SetVar("Multiplayer.CheckSumMap", "1");
    SetVar("Multiplayer.CheckSumRes", "2");
    ASSERT_TRUE(replay.pHistory->Load("duel.xml")) << VarText("ReplayError");
    EXPECT_EQ(VarText("ReplayError"), "<missing>");
    EXPECT_EQ(VarText("History.Playing"), "1");
    EXPECT_EQ(VarText("Multiplayer.CheckSumMap"), mapSum);
    EXPECT_EQ(VarText("Multiplayer.CheckSumRes"), res);
    replay.pHistory->Clear();
    replay.Frame(200);
    Log played;
    for (const std::string& call : replay.TakeLog()) {
        if (call != "Segment")
            played.push_back(call);
    }
    EXPECT_EQ(played, (Log{"UnregisterGroup 5", "UnregisterGroup 6"}));
}

TEST_F(ReplayCheckSumTest, AReplayOfOtherDataIsRefusedWithWhatDiffers) {
    const struct {
        const char* change;
        const char* file;
        std::string contents;
        const char* error;
    } CASES[] = {
        {"an object's HP", "maps/duel.xml", MapFile(0.5f), "2"},
        {"an AI constant", "consts.xml", "<base><AI Speed=\"3\" Range=\"-7\"/></base>", "1"},
        {"an AI constant removed", "consts.xml", "<base><AI Range=\"-7\"/></base>", "1"},
    };
    Record();
    for (const auto& c : CASES) {
        const std::string kept = data.Folder().Read(c.file);
        data.Write(c.file, c.contents);
        CSinglePlayerGame replay;
        SetVar("Mission.Current.Name", "kept");
        EXPECT_FALSE(replay.pHistory->Load("duel.xml")) << c.change;
        EXPECT_EQ(VarText("ReplayError"), c.error) << c.change;
        EXPECT_EQ(VarText("History.Playing"), "<missing>") << c.change;
        EXPECT_TRUE(replay.pHistory->GetLoaded().empty()) << c.change;
        EXPECT_EQ(VarText("Mission.Current.Name"), "kept") << c.change;
        data.Write(c.file, kept);
    }
    // The data put back, the replay plays again.
    CSinglePlayerGame replay;
    EXPECT_TRUE(replay.pHistory->Load("duel.xml"));
}

TEST_F(ReplayCheckSumTest, AReplayWhoseMapCannotBeSummedIsRefusedAsOneOfOtherData) {
    Record();
    const struct {
        const char* failure;
        CRefPtr<IObjectsDB> database;
    } CASES[] = {
        {"out of memory", new COutOfMemoryObjects},
        {"a failure of no standard kind", new CComFailingObjects},
    };
    for (const auto& c : CASES) {
        CRegistrySlot database(SINGLETON_OBJECTS_DB, c.database.Get());
        CSinglePlayerGame replay;
        EXPECT_FALSE(replay.pHistory->Load("duel.xml")) << c.failure;
        EXPECT_EQ(VarText("ReplayError"), "2") << c.failure;
        EXPECT_EQ(VarText("History.Playing"), "<missing>") << c.failure;
    }
    CSinglePlayerGame replay;
    EXPECT_TRUE(replay.pHistory->Load("duel.xml"));
}

TEST_F(ReplayCheckSumTest, ASinglePlayReplayComparesTheGamesOwnChecksums) {
    oGame.pTransceiver->UnregisterGroup(5);
    oGame.pHistory->Save("single.xml");
    CSinglePlayerGame replay;
    SetVar("Multiplayer.CheckSumMap", "7");
    SetVar("Multiplayer.CheckSumRes", "8");
    ASSERT_TRUE(replay.pHistory->Load("single.xml"));
    EXPECT_EQ(VarText("Multiplayer.CheckSumMap"), "7");
    EXPECT_EQ(VarText("MultiplayerGame"), "<missing>");
    // Unless a multiplayer map is named: its checksums are taken then.
    SetVar("Multiplayer.MapName", "duel");
    CSinglePlayerGame named;
    SetVar("Multiplayer.MapName", "duel");
    EXPECT_FALSE(named.pHistory->Load("single.xml"));
    EXPECT_EQ(VarText("ReplayError"), "1");
}

}  // namespace
