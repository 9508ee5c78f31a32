/*
 * Checks the life of a replay: orders given through a game's transceiver are recorded by segment,
 * saved as XML, loaded by a second game and played back into a log that is compared with the
 * orders given. Around that path stand the refusals, where a damaged file, a foreign class or
 * other map or resource data must leave the loading game as it was. Global variables carry file
 * names, checksums and error codes between the steps, so many tests remove or preset them before a
 * load. The last tests cover the history inside a saved game, a separate binary format.
 */
#include "game/multiplayer/history/CommandsHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "base/StringFormat.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "kavio/IConsoleBuffer.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

using Log = std::vector<std::string>;

// Read in binary so that the text equals the bytes on disk. A file that cannot be opened gives an
// empty string, so callers assert on the content before relying on it.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before a
// Load that follows. Older content is truncated, which lets loops reuse one name.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The number of commands of each segment.
std::map<int, size_t> Segments(const CCommandsHistory::CCommandMap& map) {
    std::map<int, size_t> segments;
    // Only the shape of the map is kept: equal results mean equal counts in the same segments, not
    // the same commands.
    for (const auto& [segment, commands] : map)
        segments[segment] = commands.size();
    return segments;
}

// A game whose files go to a folder of its own, made the current folder.
class CommandsHistoryTest : public ::testing::Test {
protected:
    // The order of these members matters: the folder must exist before it becomes the current one,
    // and both before the game is made. Destruction runs backwards, so the game goes first.
    CTempFolder oFolder;
    CWorkingFolder oHere{oFolder.Path()};
    CSinglePlayerGame oGame;

    CCommandsHistory& History() { return *oGame.pHistory; }

    // Orders in segments 0, 0 and 2 of the game.
    void RecordOrders() {
        oGame.pTransceiver->UnregisterGroup(5);
        oGame.pTransceiver->ShowAreas(5, 2, true);
        // A frame of 100 ms runs two segments, 0 and 1, so the next order falls in segment 2. A
        // test that calls this twice without a clear goes on from segment 2.
        oGame.Frame(100);
        oGame.pTransceiver->UnregisterGroup(6);
        oGame.TakeLog();
    }
};

TEST_F(CommandsHistoryTest, OnlyCommandsThatReplaysHoldAreRecorded) {
    // The caller holds each command; the history takes its own reference.
    const CRefPtr<IAILogicCommand> commands[] = {
        new CUnregisterGroupCommand(1), new CControlSumCheckCommand(0, 77), new CDropPlayerCommand(1)};
    // Two of the three kinds are kept. The count alone does not tell which one was left out.
    for (const CRefPtr<IAILogicCommand>& command : commands)
        History().AddCommand(3, command);
    // A null command must not even open its segment: an empty list under 4 would show as an extra
    // entry in the map.
    History().AddCommand(4, nullptr);
    EXPECT_EQ(Segments(History().GetRecorded()), (std::map<int, size_t>{{3, 2}}));
}

TEST_F(CommandsHistoryTest, AClearDropsTheRecordingAndTakesTheSeedAndAScenarioSnapshot) {
    RecordOrders();
    History().SetStartMapCheckSum(99);
    // Gives the tracker a record that the snapshot can be seen to share.
    oGame.pTracker->AddPlayer(0)->SetName(L"Anna");
    History().Clear();
    EXPECT_TRUE(History().GetRecorded().empty());
    EXPECT_EQ(History().GetStartMapCheckSum(), 0);
    ASSERT_NE(History().GetStartSeed(), nullptr);
    IScenarioTracker* snapshot = History().GetScenarioSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_NE(snapshot, static_cast<IScenarioTracker*>(oGame.pTracker.Get()));
    // The snapshot shares the players' records.
    EXPECT_EQ(snapshot->GetPlayer(0), oGame.pTracker->GetPlayer(0));
    // A player added later is not in it.
    oGame.pTracker->AddPlayer(1)->SetName(L"Boris");
    EXPECT_EQ(snapshot->GetPlayer(1), nullptr);
}

TEST_F(CommandsHistoryTest, ALoadedReplaySurvivesExactlyOneClear) {
    RecordOrders();
    History().SetStartMapCheckSum(42);
    History().Save("replay.xml");
    CSinglePlayerGame player;
    CCommandsHistory& loaded = *player.pHistory;
    ASSERT_TRUE(loaded.Load("replay.xml"));
    EXPECT_TRUE(loaded.IsLoaded());
    EXPECT_TRUE(loaded.IsReplayActive());
    EXPECT_EQ(VarText("History.Playing"), "1");
    // Two orders in segment 0 and one in segment 2; segment 1 had none and so has no entry.
    const std::map<int, size_t> recorded = {{0, 2}, {2, 1}};
    EXPECT_EQ(Segments(loaded.GetLoaded()), recorded);

    // Starting a mission clears the history between the load and the first segment. This clear
    // therefore spends the loaded mark but keeps the commands and the checksum 42 read from the
    // file; the next one drops them.
    loaded.Clear();
    EXPECT_EQ(Segments(loaded.GetLoaded()), recorded);
    EXPECT_EQ(loaded.GetStartMapCheckSum(), 42);
    EXPECT_FALSE(loaded.IsLoaded());
    loaded.Clear();
    EXPECT_TRUE(loaded.GetLoaded().empty());
    EXPECT_EQ(loaded.GetStartMapCheckSum(), 0);
}

TEST_F(CommandsHistoryTest, StartPlaybackLoadsTheNamedReplayOnceUntilTheNextClear) {
    RecordOrders();
    History().Save("replay.xml");
    CSinglePlayerGame player;
    CCommandsHistory& loaded = *player.pHistory;

    // Without a name the playback counts as started all the same.
    EXPECT_FALSE(loaded.StartPlayback());
    EXPECT_TRUE(loaded.IsPlaybackStarted());
    EXPECT_FALSE(loaded.StartPlayback());
    loaded.Clear();
    EXPECT_FALSE(loaded.IsPlaybackStarted());

    SetVar("LoadHistoryFileName", "replay.xml");
    // An order recorded before the playback, there to show that a successful start empties the
    // recording.
    player.pTransceiver->UnregisterGroup(9);
    EXPECT_TRUE(loaded.StartPlayback());
    EXPECT_TRUE(loaded.GetRecorded().empty());
    EXPECT_EQ(Segments(loaded.GetLoaded()), (std::map<int, size_t>{{0, 2}, {2, 1}}));
    // Unlike a direct Load, which sets this variable to 1, a start of the playback leaves it
    // unset.
    EXPECT_EQ(VarText("History.Playing"), "<missing>");
    // The clear at the mission's start keeps the recording of a started
    // playback, and the loaded commands.
    player.pTransceiver->UnregisterGroup(9);
    loaded.Clear();
    // One order in segment 0, as this game has not run a frame yet. The order given before
    // StartPlayback is gone, otherwise the count would be 2.
    EXPECT_EQ(Segments(loaded.GetRecorded()), (std::map<int, size_t>{{0, 1}}));
    EXPECT_FALSE(loaded.GetLoaded().empty());

    loaded.StopPlayback();
    EXPECT_FALSE(loaded.IsReplayActive());
    EXPECT_EQ(VarText("MultiplayerGame"), "<missing>");
}

TEST_F(CommandsHistoryTest, AReplayPlaysTheSameCommandsInTheSameSegments) {
    RecordOrders();
    // The two orders of segment 0 come before the first "Segment", and the order of segment 2
    // after the second: a segment's commands are played before the segment itself runs.
    const Log recorded = {"UnregisterGroup 5", "ShowAreas 5 2 1", "Segment", "Segment",
                          "UnregisterGroup 6", "Segment",         "Segment"};
    oGame.Frame(100);
    SetVar("Mission.Current.Name", "missions\\bridge");
    SetVar("Map.Current.Name", "maps\\bridge");
    SetVar("Chapter.Current.Name", "chapters\\one");
    SetVar("MOD.Name", "Winter");
    SetVar("MOD.Version", "1.2");
    History().Save("replay.xml");

    // Removed so that values left by the recording game are not taken for ones the file brought.
    for (const char* name : CSinglePlayerGame::VARIABLES)
        RemoveVar(name);
    CSinglePlayerGame replay;
    ASSERT_TRUE(replay.pHistory->Load("replay.xml"));
    EXPECT_EQ(VarText("Mission.Current.Name"), "missions\\bridge");
    EXPECT_EQ(VarText("Map.Current.Name"), "maps\\bridge");
    EXPECT_EQ(VarText("Chapter.Current.Name"), "chapters\\one");
    EXPECT_STREQ(replay.pHistory->GetMODName(), "Winter");
    EXPECT_STREQ(replay.pHistory->GetMODVersion(), "1.2");
    // Stands for the clear at the mission's start and uses up the single one a loaded replay
    // survives.
    replay.pHistory->Clear();
    ASSERT_TRUE(replay.pTransceiver->PrepareMission());
    // 200 ms make four segments, as many as the two 100 ms frames of the recording game.
    replay.Frame(200);
    EXPECT_EQ(replay.TakeLog(), recorded);
    // Played commands are not recorded again, and stay loaded.
    EXPECT_TRUE(replay.pHistory->GetRecorded().empty());
    EXPECT_EQ(Segments(replay.pHistory->GetLoaded()), (std::map<int, size_t>{{0, 2}, {2, 1}}));

    // "HistoryClient" holds the playback back without unloading anything.
    SetVar("HistoryClient", "1");
    replay.pHistory->PlaySegment(0, replay.pTransceiver);
    EXPECT_EQ(replay.TakeLog(), Log{});
    SetVar("HistoryClient", "0");
    // Segment 0 was already played by the frame above. It plays again because playing leaves the
    // loaded commands in place.
    replay.pHistory->PlaySegment(0, replay.pTransceiver);
    EXPECT_EQ(replay.TakeLog(), (Log{"UnregisterGroup 5", "ShowAreas 5 2 1"}));
}

TEST_F(CommandsHistoryTest, AReplayCarriesThePlayersExceptTheNeutralOnes) {
    // Side 2 is the neutral one, so player 1 is left out. The replay's indices close the gap:
    // index 1 is the player with logic ID 2, and index 2, past the end, answers -1.
    const int sides[] = {0, 2, 1};
    for (int id = 0; id < 3; ++id)
        oGame.pTracker->AddPlayer(id)->SetSide(sides[id]);
    History().Save("replay.xml");
    CSinglePlayerGame replay;
    ASSERT_TRUE(replay.pHistory->Load("replay.xml"));
    ASSERT_EQ(replay.pHistory->GetNumPlayers(), 2);
    EXPECT_EQ(replay.pHistory->GetPlayerLogicID(0), 0);
    EXPECT_EQ(replay.pHistory->GetPlayerSide(0), 0);
    EXPECT_EQ(replay.pHistory->GetPlayerLogicID(1), 2);
    EXPECT_EQ(replay.pHistory->GetPlayerSide(1), 1);
    EXPECT_EQ(replay.pHistory->GetPlayerLogicID(2), -1);
}

TEST_F(CommandsHistoryTest, SavingWritesTheNamedFileOrTheConfiguredOneOrNothing) {
    // An empty name falls back on the configured one, and none is set yet, so no file appears.
    History().Save("");
    EXPECT_TRUE(std::filesystem::is_empty(oFolder.Path()));
    SetVar("SaveHistoryFileName", "history.xml");
    History().Save(nullptr);
    const std::string text = FileText(oFolder.Path() / "history.xml");
    // A mission without orders has a history without items.
    const size_t history = text.find("<History");
    ASSERT_NE(history, std::string::npos) << text;
    // The 10 characters compared are the whole self-closed element; a history with items would
    // open with "<History>" instead.
    EXPECT_EQ(text.compare(history, 10, "<History/>"), 0) << text.substr(history, 40);

    // The folders on the way do not exist beforehand, so saving has to create them, and it has to
    // take the backslash as a separator.
    History().Save("replays\\deep\\mine.xml");
    EXPECT_TRUE(std::filesystem::exists(oFolder.Path() / "replays" / "deep" / "mine.xml"));
}

// The replay's name is the local player's own choice (the command line or
// the program's default): it is written and read wherever it leads.
TEST_F(CommandsHistoryTest, AReplayIsWrittenWhereThePlayerNamesIt) {
    // The current folder is one level below the test's own, so a name that climbs with ".." still
    // lands inside the temporary folder.
    const std::filesystem::path inside = oFolder.Path() / "game";
    std::filesystem::create_directory(inside);
    CWorkingFolder game(inside);
    RecordOrders();
    const std::string absolute = oFolder.Windows() + "\\elsewhere\\mine.xml";
    const struct {
        std::string name;
        std::filesystem::path file;
    } CASES[] = {
        {"..\\beside.xml", oFolder.Path() / "beside.xml"},
        {absolute, oFolder.Path() / "elsewhere" / "mine.xml"},
        {(oFolder.Path() / "slashes.xml").string(), oFolder.Path() / "slashes.xml"},
    };
    for (const auto& test : CASES) {
        // Saved and loaded under the same spelling, while the file is looked for at its native
        // path. This shows that both directions resolve a name alike.
        History().Save(test.name.c_str());
        EXPECT_TRUE(std::filesystem::exists(test.file)) << test.name;
        CSinglePlayerGame replay;
        EXPECT_TRUE(replay.pHistory->Load(test.name.c_str())) << test.name;
    }
    // The name ends in a separator and has no file part, so neither a file nor the folder may
    // appear.
    History().Save("replays\\");
    EXPECT_FALSE(std::filesystem::exists(inside / "replays")) << "a folder alone names no replay";
}

// Writing over an older replay: the disk refusing bytes part way leaves the
// old replay whole, and no temporary file.
TEST_F(CommandsHistoryTest, AFailedWriteKeepsTheOldReplay) {
    RecordOrders();
    History().Save("replay.xml");
    const std::string old = FileText(oFolder.Path() / "replay.xml");
    ASSERT_FALSE(old.empty());
    // More orders make the new replay differ from the old one and grow longer, so a write that got
    // through would show in the comparison.
    RecordOrders();
    {
        // Half the old size is less than the new replay needs, so the write breaks off part way.
        // The block ends the limit before the files are looked at.
        CFileSizeLimit limit(static_cast<rlim_t>(old.size() / 2));
        History().Save("replay.xml");
    }
    EXPECT_EQ(FileText(oFolder.Path() / "replay.xml"), old);
    EXPECT_FALSE(std::filesystem::exists(oFolder.Path() / "replay.xml.tmp"));
    EXPECT_FALSE(std::filesystem::exists(oFolder.Path() / "replay.xml.old"));
}

TEST_F(CommandsHistoryTest, AReplayNamingAnyOtherClassIsRefusedWhole) {
    RecordOrders();
    History().Save("good.xml");
    const std::string good = FileText("good.xml");
    // The recording holds a single ShowAreas command, so changing this one attribute leaves the
    // other commands and the rest of the file valid. The load must still take none of them.
    const std::string wanted = FormatString("ClassTypeID=\"%d\"", CLASS_ID_SHOW_AREAS_COMMAND);
    ASSERT_NE(good.find(wanted), std::string::npos) << good;
    const int OTHERS[] = {CLASS_ID_SINGLE_PLAYER_TRANSCEIVER,
                          CLASS_ID_SCENARIO_TRACKER,
                          CLASS_ID_COMMANDS_HISTORY,
                          0x10010017,
                          0x12345678,
                          -1,
                          0};
    for (int other : OTHERS) {
        std::string bad = good;
        bad.replace(bad.find(wanted), wanted.size(), FormatString("ClassTypeID=\"%d\"", other));
        WriteFile("bad.xml", bad);
        CSinglePlayerGame replay;
        // A marker: a load that got through would overwrite it with the mission name in the file,
        // so "kept" proves that no variable was touched.
        SetVar("Mission.Current.Name", "kept");
        EXPECT_FALSE(replay.pHistory->Load("bad.xml")) << other;
        EXPECT_TRUE(replay.pHistory->GetLoaded().empty()) << other;
        EXPECT_FALSE(replay.pHistory->IsReplayActive()) << other;
        EXPECT_EQ(VarText("Mission.Current.Name"), "kept") << other;
        EXPECT_EQ(VarText("History.Playing"), "<missing>") << other;
    }
}

TEST_F(CommandsHistoryTest, AReplaySetsOnlyMultiplayerVariables) {
    SetVar("MultiplayerGame", "1");
    SetVar("Multiplayer.MapName", "duel");
    SetVar("Multiplayer.CheckSumMap", "11");
    SetVar("Multiplayer.CheckSumRes", "22");
    History().Save("multi.xml");
    std::string text = FileText("multi.xml");
    const std::string entry = "<key>Multiplayer.MapName</key>";
    ASSERT_NE(text.find(entry), std::string::npos) << text;
    // Renames the key of one saved variable and leaves its value, "duel", in place. The load still
    // succeeds but must pass over the entry, since the name is outside the multiplayer ones.
    text.replace(text.find(entry), entry.size(), "<key>SaveHistoryFileName</key>");
    WriteFile("multi.xml", text);

    for (const char* name : CSinglePlayerGame::VARIABLES)
        RemoveVar(name);
    CSinglePlayerGame replay;
    SetVar("SaveHistoryFileName", "mine.xml");
    // This machine's checksums are those recorded: the map's data is the same.
    SetVar("Multiplayer.CheckSumMap", "11");
    SetVar("Multiplayer.CheckSumRes", "22");
    EXPECT_TRUE(replay.pHistory->Load("multi.xml"));
    EXPECT_EQ(VarText("MultiplayerGame"), "1");
    // The test never set this one: the value comes from the file, which shows that the permitted
    // variables were applied.
    EXPECT_EQ(VarText("Multiplayer.GameSpeed"), "0");
    EXPECT_EQ(VarText("SaveHistoryFileName"), "mine.xml");
}

// A player's name comes from another machine and may hold control
// characters: the replay stays XML, and plays with the name so shown.
TEST_F(CommandsHistoryTest, APlayerNameWithControlCharactersLeavesTheReplayXML) {
    SetVar("MultiplayerGame", "1");
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)
        ->SetWVar("Multiplayer.Player1.Name", L"Ev\x01il\x1b[0m");
    History().Save("names.xml");
    const std::string text = FileText("names.xml");
    ASSERT_NE(text.find("Multiplayer.Player1.Name"), std::string::npos) << text;
    // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0 allows.
    // The cast is needed because plain char may be signed, and bytes of UTF-8 sequences would then
    // count as negative.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
    })) << text;

    // Removed so that the name read below has to come from the file.
    RemoveVar("Multiplayer.Player1.Name");
    CSinglePlayerGame replay;
    EXPECT_TRUE(replay.pHistory->Load("names.xml"));
    EXPECT_EQ(
        std::wstring(FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->GetWVar("Multiplayer.Player1.Name")),
        L"Ev\uFFFDil\uFFFD[0m");
}

TEST_F(CommandsHistoryTest, AReplayOfOtherDataIsNotPlayed) {
    const struct {
        const char* map;
        const char* resources;
        // The recording has map 11 and resources 22. Other resources give error 1 and another map
        // gives error 2; when both differ, as with 12 and 23, the resources win and the error is
        // 1.
        const char* error;
    } CASES[] = {{"11", "22", nullptr}, {"12", "22", "2"}, {"11", "23", "1"}, {"12", "23", "1"}};
    SetVar("MultiplayerGame", "1");
    SetVar("Multiplayer.CheckSumMap", "11");
    SetVar("Multiplayer.CheckSumRes", "22");
    RecordOrders();
    History().Save("multi.xml");
    for (const auto& test : CASES) {
        for (const char* name : CSinglePlayerGame::VARIABLES)
            RemoveVar(name);
        CSinglePlayerGame replay;
        SetVar("Multiplayer.CheckSumMap", test.map);
        SetVar("Multiplayer.CheckSumRes", test.resources);
        SetVar("Mission.Current.Name", "kept");
        EXPECT_EQ(replay.pHistory->Load("multi.xml"), test.error == nullptr) << test.map << test.resources;
        EXPECT_EQ(VarText("ReplayError"), test.error != nullptr ? test.error : "<missing>");
        EXPECT_EQ(VarText("History.Playing"), test.error != nullptr ? "<missing>" : "1");
        // A refused replay takes nothing: no commands to play, no state of its own.
        const std::map<int, size_t> loaded =
            test.error != nullptr ? std::map<int, size_t>() : std::map<int, size_t>{{0, 2}, {2, 1}};
        EXPECT_EQ(Segments(replay.pHistory->GetLoaded()), loaded);
        EXPECT_EQ(replay.pHistory->IsReplayActive(), test.error == nullptr);
        // The recording game had no mission name, so an accepted replay sets an empty one, while a
        // refused one leaves the marker.
        EXPECT_EQ(VarText("Mission.Current.Name"), test.error != nullptr ? "kept" : "");
        // The game keeps its own checksums, so the file is refused again.
        EXPECT_EQ(VarText("Multiplayer.CheckSumMap"), test.map);
        EXPECT_EQ(VarText("Multiplayer.CheckSumRes"), test.resources);
        if (test.error != nullptr) {
            EXPECT_FALSE(replay.pHistory->Load("multi.xml")) << test.map << test.resources;
        }
    }
}

TEST_F(CommandsHistoryTest, AReplaysMapNameIsAPlainFileName) {
    const struct {
        const char* name;
        bool plain;
    } CASES[] = {
        {"duel", true},       {"duel.cvm", true},  {"..\\secret", false}, {"..", false},
        {"sub\\duel", false}, {"sub/duel", false}, {"c:duel", false},     {"\\duel", false},
        {"/tmp/duel", false}, {"duel..cvm", true}, {"hill..2.xml", true}, {".", false},
    };
    RecordOrders();
    for (const auto& c : CASES) {
        SetVar("MultiplayerGame", "1");
        SetVar("Multiplayer.MapName", c.name);
        History().Save("named.xml");
        CSinglePlayerGame replay;
        SetVar("Mission.Current.Name", "kept");
        // No map of that name: where it may be looked for, the game's own
        // checksums stand and equal those recorded.
        EXPECT_EQ(replay.pHistory->Load("named.xml"), c.plain) << c.name;
        // A name that is not plain is reported with the same code, 2, as a map whose data differs.
        EXPECT_EQ(VarText("ReplayError"), c.plain ? "<missing>" : "2") << c.name;
        EXPECT_EQ(replay.pHistory->GetLoaded().empty(), !c.plain) << c.name;
        EXPECT_EQ(VarText("Mission.Current.Name"), c.plain ? "" : "kept") << c.name;
    }
}

TEST_F(CommandsHistoryTest, APlaybackOfARefusedReplayDoesNotStart) {
    SetVar("MultiplayerGame", "1");
    SetVar("Multiplayer.CheckSumRes", "22");
    RecordOrders();
    History().Save("multi.xml");
    // Puts commands in the history beforehand, so that finding it empty after the refused playback
    // shows they were dropped.
    ASSERT_TRUE(History().Load("multi.xml"));
    for (const char* name : CSinglePlayerGame::VARIABLES)
        RemoveVar(name);

    // Another machine whose resources differ: even the replay loaded before
    // the playback is not played.
    SetVar("Multiplayer.CheckSumRes", "23");
    SetVar("LoadHistoryFileName", "multi.xml");
    EXPECT_FALSE(History().StartPlayback());
    EXPECT_EQ(VarText("ReplayError"), "1");
    EXPECT_TRUE(History().GetLoaded().empty());
    History().Clear();
    // With nothing loaded the mission is prepared as an ordinary one, hence false, where a loaded
    // replay gives true.
    ASSERT_FALSE(oGame.pTransceiver->PrepareMission());
    oGame.Frame(200);
    const Log played = oGame.TakeLog();
    EXPECT_FALSE(played.empty());
    // Each logged line is a segment, so no order was played. The check before it matters because
    // an empty log would pass this one too.
    EXPECT_EQ(std::ranges::count(played, std::string("Segment")), static_cast<ptrdiff_t>(played.size()));

    // A playback on the same data plays.
    History().Clear();
    SetVar("Multiplayer.CheckSumRes", "22");
    // The clear just before is required: without one, a second StartPlayback returns false and
    // loads nothing.
    EXPECT_TRUE(History().StartPlayback());
    EXPECT_EQ(Segments(History().GetLoaded()), (std::map<int, size_t>{{0, 2}, {2, 1}}));
}

TEST_F(CommandsHistoryTest, DamagedOrMissingReplaysLoadNothing) {
    RecordOrders();
    History().Save("good.xml");
    const std::string good = FileText("good.xml");
    // The half file may still begin with intact commands, and the last text has the right inner
    // elements under a wrong root. Neither may load in part.
    const std::string FILES[] = {"", "not xml at all", good.substr(0, good.size() / 2), "<base/>",
                                 "<other><History><item key=\"1\"/></History></other>"};
    for (const std::string& file : FILES) {
        WriteFile("damaged.xml", file);
        CSinglePlayerGame replay;
        SetVar("Mission.Current.Name", "kept");
        EXPECT_FALSE(replay.pHistory->Load("damaged.xml")) << file;
        EXPECT_TRUE(replay.pHistory->GetLoaded().empty()) << file;
        EXPECT_FALSE(replay.pHistory->IsReplayActive()) << file;
        EXPECT_FALSE(replay.pHistory->IsLoaded()) << file;
        EXPECT_EQ(VarText("Mission.Current.Name"), "kept") << file;
        EXPECT_EQ(VarText("History.Playing"), "<missing>") << file;
    }
    CSinglePlayerGame replay;
    EXPECT_FALSE(replay.pHistory->Load("missing.xml"));
    EXPECT_FALSE(replay.pHistory->IsReplayActive());
}

TEST_F(CommandsHistoryTest, ADifferentStartMapIsReportedWhileAReplayIsNamed) {
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    // The checksum changes from 0 to 5 here, but no replay is named, so the console stays silent.
    History().SetStartMapCheckSum(5);
    EXPECT_EQ(console->Read(4, nullptr), nullptr);
    SetVar("LoadHistoryFileName", "replay.xml");
    // The same value again, now with a replay named: only a difference is reported.
    History().SetStartMapCheckSum(5);
    EXPECT_EQ(console->Read(4, nullptr), nullptr);
    History().SetStartMapCheckSum(6);
    // The new checksum is taken even though it was reported as different.
    EXPECT_EQ(History().GetStartMapCheckSum(), 6);
    uint32_t colour = 0;
    const char* line = console->Read(4, &colour);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "Invalid history: maps are different");
    EXPECT_EQ(colour, 0xFFFF0000u);
    // The one mismatch is written to two console channels, 4 and 2, each with its own copy of the
    // line.
    line = console->Read(2, &colour);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "Invalid history: maps are different");
}

TEST_F(CommandsHistoryTest, ASavedGameKeepsTheWholeHistory) {
    oGame.pTracker->AddPlayer(0)->SetName(L"Anna");
    RecordOrders();
    History().Save("replay.xml");
    ASSERT_TRUE(History().Load("replay.xml"));
    // A playback started without a name keeps the loaded replay through its clear.
    History().StartPlayback();
    // Recorded on top of the loaded replay, so that both maps hold commands and the saved game has
    // to keep them apart.
    RecordOrders();
    History().SetStartMapCheckSum(31);
    ASSERT_EQ(History().GetNumPlayers(), 1);
    const Bytes saved = SaveObject(oGame.pHistory);

    CRefPtr<CCommandsHistory> loaded = new CCommandsHistory;
    LoadObject(saved, loaded);
    EXPECT_EQ(Segments(loaded->GetRecorded()), Segments(History().GetRecorded()));
    EXPECT_EQ(Segments(loaded->GetLoaded()), Segments(History().GetLoaded()));
    EXPECT_EQ(loaded->GetStartMapCheckSum(), History().GetStartMapCheckSum());
    EXPECT_EQ(loaded->IsPlaybackStarted(), History().IsPlaybackStarted());
    ASSERT_NE(loaded->GetStartSeed(), nullptr);
    CRefPtr<IRandomGenSeed> seed = History().GetStartSeed();
    // The seeds are separate objects, so they are compared by the bytes they save.
    EXPECT_EQ(SaveObject(loaded->GetStartSeed()), SaveObject(seed));
    ASSERT_NE(loaded->GetScenarioSnapshot(), nullptr);
    ASSERT_NE(loaded->GetScenarioSnapshot()->GetPlayer(0), nullptr);
    EXPECT_STREQ(loaded->GetScenarioSnapshot()->GetPlayer(0)->GetName().c_str(), L"Anna");
    EXPECT_EQ(loaded->GetNumPlayers(), 1);
    EXPECT_EQ(loaded->GetPlayerLogicID(0), 0);
}

// Each entry holds a reference to its command, so a saved history naming one
// command more often than its count word can hold (short of what the
// program keeps free) comes back without the last entries, and says so.
TEST_F(CommandsHistoryTest, ASavedHistoryNamingOneCommandPastWhatItCanCountIsCut) {
    // The reading saver holds each object it made twice until it goes.
    constexpr int MOST_NAMINGS = static_cast<int>(REF_FIELD_MAX - REF_KEPT_FREE) - 2;
    constexpr int SEGMENT = 3;
    // At the limit nothing is lost, and one past it loses one entry. The last case is more than
    // the count field can hold at all: REF_FIELD_MAX + 1 entries lose REF_KEPT_FREE + 3 of them.
    for (const int entries : {MOST_NAMINGS, MOST_NAMINGS + 1, static_cast<int>(REF_FIELD_MAX) + 1}) {
        SCOPED_TRACE(entries);
        CRefPtr<IRefCount> command = new CControlSumCheckCommand(0, 8);
        // The recorded commands: one segment whose list names the command.
        const Bytes saved = Save(
            [&](IStructureSaver* saver) {
                // The layout the history reads: chunk 1 holds the recorded commands, inside it
                // chunk 1 is the segment number and chunk 2 the list, with a chunk of its own for
                // each entry.
                saver->StartChunk(1);
                int32_t segment = SEGMENT;
                saver->DataChunk(1, &segment, sizeof(segment));
                saver->StartChunk(2);
                for (int i = 0; i < entries; ++i) {
                    saver->StartChunk(1);
                    // The same object each time, so after reading all the entries share one
                    // command and its count grows with each of them.
                    saver->StoreObject(command);
                    saver->FinishChunk();
                }
                saver->FinishChunk();
                saver->FinishChunk();
            },
            CommonFactoryWithGameClasses());
        // Must be in place before the load, as the message is written while the history is read.
        const CDebugOutputCapture output;
        CRefPtr<CCommandsHistory> loaded = new CCommandsHistory;
        LoadObject(saved, loaded);
        const int kept = std::min(entries, MOST_NAMINGS);
        EXPECT_EQ(Segments(loaded->GetRecorded()),
                  (std::map<int, size_t>{{SEGMENT, static_cast<size_t>(kept)}}));
        const std::string said = FormatString(
            "History: the saved commands name a command more often than it can be held - %d entries are left "
            "out\n",
            entries - kept);
        // The message has to appear just when something was cut. In the first case the text looked
        // for says 0 entries and must not be found.
        EXPECT_EQ(output.Text().find(said) != std::string::npos, entries > kept) << output.Text();
    }
}

}  // namespace
