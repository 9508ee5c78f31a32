#include "game/scenario/ScenarioTracker2.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "game/database/gamestats/CampaignStats.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "game/scenario/ScenarioScripts.h"
#include "game/shell/IGameTimer.h"
#include "kavio/options/OptionSystem.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/services/GlobalVars.h"
#include "kavio/services/Hooks.h"
#include "tests/game/scenario/ScenarioTestSupport.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/kavio/options/RecordingServices.h"
#include "tests/support/GlobalVarText.h"
#include "tests/support/NullUserProfile.h"

namespace {

// Channel on which script runtime errors are looked for. A chapter script that cannot be loaded is
// reported on channel 4 instead.
constexpr int SCRIPT_ERROR_CHANNEL = 2;

// Unit types, and campaign, chapter and mission descriptions by kind and name.
class CCampaignDB : public CUnitTypes {
public:
    // The map owns the object and the caller gets a plain pointer for filling in fields. Adding
    // the same kind and name again destroys the earlier object, so a pointer kept from before must
    // not be used. Keys compare case-sensitively: chapters and missions are added here in lower
    // case, the campaign as "Campaign1".
    template <class T>
    T* Add(int kind, const std::string& name) {
        auto made = std::make_unique<T>();
        T* added = made.get();
        mStats[{kind, name}] = std::move(made);
        return added;
    }
    // Takes the name before the kind, the reverse of Add. An unknown pair gives null, which is how
    // "Chapter2" and campaigns without a description are played in these tests.
    SBasicGameStats* GetGameStats(const char* name, int kind) override {
        const auto found = mStats.find({kind, name});
        return found != mStats.end() ? found->second.get() : nullptr;
    }

private:
    std::map<std::pair<int, std::string>, std::unique_ptr<SBasicGameStats>> mStats;
};

// A game timer standing at a fixed game time and speed.
class CFixedTimer : public CRecordingGameTimer {
public:
    // Time stands still unless a test assigns nGameTime, so mission lengths come out exact.
    Milliseconds GetGameTime() override { return nGameTime; }
    int GetSpeed() override { return nSpeed; }

    Milliseconds nGameTime = 0;
    int nSpeed = 0;
};

// Reports the same number of loads whatever GUID is asked about, so a test need not know the
// mission's GUID.
class CLoadCountingProfile : public CNullUserProfile {
public:
    int GetLoadCounter(const GUID&) override { return nLoads; }
    int nLoads = 0;
};

// Shared setup for all the tests. No campaign or mission description is registered here; a test
// that needs one adds it before starting the campaign.
class CampaignProgressTest : public testing::Test {
protected:
    // Members are already built when this body runs, so the options and the database can be used.
    // The pending script actions live outside the fixture and have to be emptied by hand, here and
    // in the destructor, or one test's upgrades could show up in the next.
    CampaignProgressTest() {
        GetSLS_Hook()->AddFactory(ScenarioFactory());
        GetPendingScriptActions() = {};
        _variant_t playerName(L"Kowalski");
        pOptions->SetValue("GamePlay.PlayerName", &playerName);
        pDatabase->AddType("rifleman", RIFLEMAN_CLASS, {0, 100, 200});
    }
    ~CampaignProgressTest() override { GetPendingScriptActions() = {}; }

    void SetVar(const char* name, const std::string& value) { pVars->SetVar(name, value.c_str()); }
    // A chapter of that name whose script is the text given.
    void AddChapter(const std::string& name, const std::string& script) {
        // The description holds the path without an extension, while the file itself is stored
        // with ".lua" added.
        pDatabase->Add<SChapterStats>(GAME_STATS_CHAPTER, name)->Script = "scripts\\" + name;
        oStorage.Write("scripts\\" + name + ".lua", script);
    }
    // A campaign with one chapter, entered, and a mission started in it.
    void StartInChapter(const std::string& script) {
        AddChapter("chapter1", script);
        // The chapter is registered as "chapter1" but entered as "Chapter1", so this relies on the
        // tracker lowering the case before its lookup. Calling the helper again replaces the
        // chapter's description and script and restarts the campaign on the same tracker, which
        // the looping tests use.
        pTracker->StartCampaign("Campaign1", 0);
        pTracker->EnterChapter("Chapter1");
        pTracker->StartMission("Mission1");
    }
    // Fetches the statistics afresh on each call. It needs a user player, so it cannot be used
    // after a network campaign has started, when GetUserPlayer is null.
    IMissionStatistics* UserMission() { return pTracker->GetUserPlayer()->GetMissionStatistics(); }

    // Declaration order matters from here down. Each slot is initialised from the pointer declared
    // just before it, and the tracker comes last, so it is created after all the slots and
    // destroyed before them.
    CMainStorage oStorage{EStorageKind::FOLDER};
    CRefPtr<IGlobalVars> pVars = new CGlobalVars;
    CRegistrySlot oVarsSlot{SINGLETON_GLOBAL_VARS, pVars};
    CRefPtr<CConsoleBuffer> pConsole = new CConsoleBuffer;
    CRegistrySlot oConsoleSlot{SINGLETON_CONSOLE_BUFFER, pConsole};
    CRefPtr<COptionSystem> pOptions = new COptionSystem;
    CRegistrySlot oOptionsSlot{SINGLETON_OPTION_SYSTEM, pOptions};
    CRefPtr<CCampaignDB> pDatabase = new CCampaignDB;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase};
    CRefPtr<CFixedTimer> pTimer = new CFixedTimer;
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer};
    CRefPtr<CLoadCountingProfile> pProfile = new CLoadCountingProfile;
    CRegistrySlot oProfileSlot{SINGLETON_USER_PROFILE, pProfile};
    CRefPtr<CScenarioTracker2> pTracker = new CScenarioTracker2;
};

// Player 0 is the user and takes its party from the campaign's PlayerAllianceSide; players 1 and 2
// are "enemy" and "neutral". The campaign name comes back in lower case.
TEST_F(CampaignProgressTest, ACampaignHasItsThreePlayersUnlessItIsANetworkGame) {
    auto* campaign = pDatabase->Add<SCampaignStats>(GAME_STATS_CAMPAIGN, "Campaign1");
    campaign->Templates = {"t1", "t2"};
    campaign->PlayerAllianceSide = "allies";

    pTracker->StartCampaign("Campaign1", 0);
    EXPECT_EQ(pTracker->GetCampaignName(), "campaign1");
    EXPECT_EQ(pTracker->GetNumTemplates(), 2);
    EXPECT_EQ(pTracker->GetUserPlayerID(), 0);
    const std::vector<std::pair<int, std::string>> expected = {{0, "allies"}, {1, "enemy"}, {2, "neutral"}};
    CRefPtr<IPlayerScenarioInfoIterator> players = pTracker->CreatePlayersIterator();
    for (const auto& [id, party] : expected) {
        // Stops the test if there are too few players, before GetInfo is called past the end.
        ASSERT_FALSE(players->IsEnd());
        EXPECT_EQ(players->GetID(), id);
        EXPECT_EQ(players->GetInfo()->GetSide(), id);
        EXPECT_EQ(players->GetInfo()->GetParty(), party);
        players->Next();
    }
    EXPECT_TRUE(players->IsEnd());
    EXPECT_EQ(pTracker->GetUserPlayer(), pTracker->GetPlayer(0));
    EXPECT_EQ(std::wstring(pTracker->GetUserPlayer()->GetName()), L"Kowalski");

    // Restarting on the same tracker must also clear what the first campaign left: its three
    // players and its two templates.
    pTracker->StartCampaign("MULTIPLAYER", 1);
    CRefPtr<IPlayerScenarioInfoIterator> none = pTracker->CreatePlayersIterator();
    EXPECT_TRUE(none->IsEnd());
    EXPECT_EQ(pTracker->GetUserPlayer(), nullptr);
    EXPECT_EQ(pTracker->GetNumTemplates(), 0);
}

// EnterChapter returns true for a new chapter and false for the current one, ignoring case. The
// script appends its own counter to the name, so one call gives "chapter11"; a second call in the
// same script would have given "chapter12".
TEST_F(CampaignProgressTest, EnteringAChapterAgainOnlyCountsTheVisit) {
    AddChapter("chapter1",
               "entered = 0\n"
               "function EnterChapter(name)\n"
               "  entered = entered + 1\n"
               "  SetSGlobalVar(\"Test.Entered\", name .. entered)\n"
               "end\n");
    pTracker->StartCampaign("Campaign1", 0);
    SetVar("Chapter.IsFirst", "1");

    EXPECT_TRUE(pTracker->EnterChapter("Chapter1"));
    EXPECT_FALSE(pTracker->EnterChapter("CHAPTER1"));
    EXPECT_EQ(GlobalVarText("Chapter.chapter1.Visited"), "2");
    EXPECT_EQ(GlobalVarText("Test.Entered"), "chapter11");
    EXPECT_EQ(GlobalVarText("Chapter.IsFirst"), "<missing>");
    EXPECT_EQ(pTracker->GetUserPlayer()->GetChapterStatistics()->GetName(), "chapter1");

    // The first entry removed this variable, so it is set again to show that moving on to another
    // chapter removes it too. That move also gives the chapter being left a Status of 2.
    SetVar("Chapter.IsFirst", "1");
    EXPECT_TRUE(pTracker->EnterChapter("Chapter2"));
    EXPECT_EQ(GlobalVarText("Chapter.chapter1.Status"), "2");
    EXPECT_EQ(GlobalVarText("Chapter.IsFirst"), "<missing>");
    EXPECT_EQ(pTracker->GetChapterName(), "chapter2");
}

TEST_F(CampaignProgressTest, AChapterNameWithQuotesReachesTheScriptAsAName) {
    // Pasted into script text, the quotes would end the string early.
    const std::string name = "o\"brien's \\\") chapter";
    // AddChapter would put the name into the file path, so the description is made by hand with a
    // plain file name. The chapter name is already in lower case, so it can be compared unchanged
    // at the end.
    pDatabase->Add<SChapterStats>(GAME_STATS_CHAPTER, name)->Script = "scripts\\quoted";
    oStorage.Write("scripts\\quoted.lua",
                   "function EnterChapter(name) SetSGlobalVar(\"Test.Entered\", name) end\n");
    pTracker->StartCampaign("Campaign1", 0);
    pTracker->EnterChapter(name);
    EXPECT_EQ(GlobalVarText("Test.Entered"), name);
}

TEST_F(CampaignProgressTest, AChapterScriptThatWillNotLoadIsReported) {
    pDatabase->Add<SChapterStats>(GAME_STATS_CHAPTER, "chapter1")->Script = "scripts\\absent";
    pTracker->StartCampaign("Campaign1", 0);
    // Empties the channel first, so that the line read below can only come from EnterChapter.
    while (pConsole->Read(4, nullptr) != nullptr) {
    }
    // A missing script does not stop the chapter from being entered; there is simply no script
    // object afterwards.
    EXPECT_TRUE(pTracker->EnterChapter("chapter1"));
    EXPECT_EQ(pTracker->GetScript(), nullptr);
    const char* line = pConsole->Read(4, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line), "Can't load chapter script from file \"scripts\\absent\"");
}

// The endless loop in EnterChapter is cut off with a single error, and the script stays loaded.
// Finishing the mission then calls another function of that same script, which must run normally.
TEST_F(CampaignProgressTest, AChapterScriptThatRunsAwayIsStoppedAndHeardAgainLater) {
    StartInChapter(
        "function EnterChapter(name) while true do end end\n"
        "function MissionFinished(name) SetSGlobalVar(\"Test.Finished\", name) end\n");
    ASSERT_NE(pTracker->GetScript(), nullptr);
    const std::vector<std::string> lines = ConsoleLines(pConsole, SCRIPT_ERROR_CHANNEL);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(lines[0].rfind("Script error: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("instruction budget"), std::string::npos) << lines[0];

    pTracker->FinishMission(0);
    EXPECT_EQ(GlobalVarText("Test.Finished"), "mission1");
    // The earlier ConsoleLines call already took the budget error, so anything found here would be
    // new.
    EXPECT_TRUE(ConsoleLines(pConsole, SCRIPT_ERROR_CHANNEL).empty());
}

TEST_F(CampaignProgressTest, MinutesAreScaledByTheNetworkGameSpeed) {
    struct SCase {
        const char* multiplayer;
        int speed;
        int start;
        Milliseconds now;
        int minutes;
    };
    // Ten minutes of game time stay 10 outside a network game, whatever the speed. In a network
    // game the results fit dividing by speed + 1 when it is positive (10 / 3 gives 3) and
    // multiplying by 1 - speed when it is negative (10 * 3 gives 30). Parts of a minute are
    // dropped, so 59999 ms gives 0, and a start later than now gives 0 as well.
    const SCase cases[] = {
        {nullptr, 2, 0, 600000, 10}, {"1", 2, 0, 600000, 3},          {"1", -2, 0, 600000, 30},
        {"0", 5, 60000, 660000, 10}, {nullptr, 0, 700000, 600000, 0}, {"1", 0, 0, 59999, 0},
    };
    for (const SCase& c : cases) {
        StartInChapter("");
        // The variables outlive a single case, so a null entry has to remove the value left by the
        // case before.
        if (c.multiplayer != nullptr)
            SetVar("MultiplayerGame", c.multiplayer);
        else
            pVars->RemoveVar("MultiplayerGame");
        pTimer->nSpeed = c.speed;
        pTimer->nGameTime = c.now;
        // Set after the mission has started, so that the case's own start time is the one
        // FinishMission reads.
        SetVar("Mission.Current.StartTime", std::to_string(c.start));
        IMissionStatistics* enemyMission = pTracker->GetPlayer(1)->GetMissionStatistics();
        pTracker->FinishMission(1);
        EXPECT_EQ(UserMission()->GetValue(17), c.minutes) << c.speed << " " << c.now;
        EXPECT_EQ(enemyMission->GetValue(17), c.minutes);
    }
}

TEST_F(CampaignProgressTest, AWonMissionCountsObjectivesAndRecordsProgress) {
    auto* mission = pDatabase->Add<SMissionStats>(GAME_STATS_MISSION, "mission1");
    // Objectives 0 and 2 are open, 1 and 3 secret. Only objective 3 has its variable set below,
    // which fits the expected count of 3: two open ones and one secret.
    mission->Objectives.resize(4);
    mission->Objectives[1].Secret = true;
    mission->Objectives[3].Secret = true;
    StartInChapter("");
    EXPECT_NE(*pTracker->GetMissionGUID(), GUID{});
    SetVar("temp.mission1.objective3", "1");
    // The old counter is the index of the new entry: with 4 already finished, the mission is
    // stored under "Mission.Finished.4" and the counter becomes 5.
    SetVar("Mission.Finished.Counter", "4");
    SetVar("Mission.mission1.Random", "1");
    SetVar("Mission.Current.Bonus", "rifleman");
    pProfile->nLoads = 5;
    UserMission()->SetValue(18, 1);
    // A value put in beforehand, to show that finishing the mission overwrites it, here with 2.
    UserMission()->SetValue(19, 7);

    pTracker->FinishMission(0);
    EXPECT_EQ(UserMission()->GetValue(22), 3);
    EXPECT_EQ(UserMission()->GetValue(21), 5);
    EXPECT_EQ(UserMission()->GetValue(19), 2);
    EXPECT_EQ(UserMission()->GetResult(), 0);
    EXPECT_EQ(GlobalVarText("Mission.Finished.Counter"), "5");
    EXPECT_EQ(GlobalVarText("Mission.Finished.4"), "mission1");
    EXPECT_EQ(GlobalVarText("Mission.Finished.4.ChapterName"), "chapter1");
    EXPECT_EQ(GlobalVarText("Mission.mission1.Finished"), "1");
    EXPECT_EQ(GlobalVarText("Mission.Current.Random"), "1");
    EXPECT_EQ(GlobalVarText("Mission.Last.FinishStatus"), "0");
    EXPECT_EQ(*pTracker->GetMissionGUID(), GUID{});
    // The chapter script asked for nothing else, so the bonus is the upgrade.
    EXPECT_EQ(pTracker->GetUserPlayer()->GetCurrentUpgrade(), "rifleman");
}

// Status 0 calls the script and counts the mission. Status 2 counts it too, but skips the script
// and removes the bonus. Statuses 1 and 3 do neither, though the result is recorded for each
// status.
TEST_F(CampaignProgressTest, TheScriptHearsOfAWonMissionOnly) {
    const std::string script =
        "function PlayerGainLevel(rank) SetIGlobalVar(\"Test.Rank\", rank) end\n"
        "function MissionFinished(name) SetSGlobalVar(\"Test.Finished\", name) "
        "AddUpgrade(\"from_script\") end\n";
    for (const int status : {0, 1, 2, 3}) {
        // Otherwise variables from the previous status would still be there, and the counter would
        // not start from nothing.
        pVars->RemoveVarsByPrefix("");
        StartInChapter(script);
        SetVar("Mission.Current.Bonus", "bonus");
        pTracker->FinishMission(status);
        EXPECT_EQ(GlobalVarText("Test.Finished"), status == 0 ? "mission1" : "<missing>") << status;
        EXPECT_EQ(GlobalVarText("Mission.Current.Bonus"), status == 2 ? "<missing>" : "bonus");
        EXPECT_EQ(GlobalVarText("Mission.Finished.Counter"), status == 0 || status == 2 ? "1" : "<missing>");
        EXPECT_EQ(UserMission()->GetResult(), status);
        // The upgrade the script asks for under status 0 must have been taken off the pending list
        // by the time FinishMission returns.
        EXPECT_TRUE(GetPendingScriptActions().upgrades.empty());
    }
}

TEST_F(CampaignProgressTest, FallenUnitsReturnOneLevelDownWhenTheDrawIsAboveTheProbability) {
    StartInChapter("");
    IPlayerScenarioInfo* user = pTracker->GetUserPlayer();
    auto* player = dynamic_cast<CPlayerScenarioInfo*>(user);
    constexpr int UNITS = 8;
    for (int i = 0; i < UNITS; ++i)
        player->AddUnit("rifleman");
    pTracker->StartMission("Mission2");
    for (int i = 0; i < UNITS; ++i) {
        // Every unit starts at level 2. Unit 0 is left unflagged as the control and must keep its
        // level; the other seven count as fallen.
        user->GetUnit(i)->SetValue(UNIT_VALUE_LEVEL, 2);
        if (i != 0)
            user->GetUnit(i)->SetFlag();
    }
    SetVar("World.ReincarnateProbability", "0.5");
    constexpr uint32_t SEED = 12345;
    SetRandomSeed(SEED);
    std::vector<bool> demoted;
    // Predicts the outcome with the same random sequence, one draw per flagged unit in unit order.
    // A draw of 20000 scales to about 0.61, above 0.5, so that unit drops to level 1; 10000 gives
    // about 0.31 and the unit stays at 2.
    for (int i = 1; i < UNITS; ++i)
        demoted.push_back(GetRandom() * 3.0518509e-05 > 0.5);
    // Rewinds the generator so FinishMission sees the same draws. Any extra draw before or between
    // the units would shift the sequence and break the prediction.
    SetRandomSeed(SEED);

    pTracker->FinishMission(0);
    EXPECT_EQ(user->GetUnit(0)->GetValue(UNIT_VALUE_LEVEL), 2);
    for (int i = 1; i < UNITS; ++i) {
        // Unit 0 made no draw, so the list is one place behind the unit index.
        EXPECT_EQ(user->GetUnit(i)->GetValue(UNIT_VALUE_LEVEL), demoted[i - 1] ? 1 : 2) << i;
        EXPECT_FALSE(dynamic_cast<CScenarioUnit*>(user->GetUnit(i))->IsFlagged());
    }
    // Each fallen unit leaves one record, whether or not it lost a level.
    ASSERT_EQ(UserMission()->GetNumRecords(), UNITS - 1);
    EXPECT_EQ(UserMission()->GetRecordUnitName(0), "rifleman");
}

TEST_F(CampaignProgressTest, ExperienceComesFromTheCampaignAndARankGainIsAnnounced) {
    // The party "usa" is mapped to the general party "allies", and that name picks the folder of
    // the rank table below.
    oStorage.Write("partys.xml",
                   "<base><PartyInfo><item><PartyName>usa</PartyName>"
                   "<GeneralPartyName>allies</GeneralPartyName></item></PartyInfo></base>");
    oStorage.Write("medals\\allies\\ranks.xml",
                   "<base><Ranks><item ExperienceNeeded=\"0\"><RankKey>private</RankKey></item>"
                   "<item ExperienceNeeded=\"100\"><RankKey>sergeant</RankKey></item></Ranks></base>");
    pDatabase->Add<SCampaignStats>(GAME_STATS_CAMPAIGN, "Campaign1")->PlayerAllianceSide = "usa";
    StartInChapter(
        "function PlayerGainLevel(rank) SetIGlobalVar(\"Test.Rank\", rank) end\n"
        "function MissionFinished(name) SetSGlobalVar(\"Test.Finished\", name) end\n");
    IPlayerScenarioInfo* user = pTracker->GetUserPlayer();
    // 150 passes the 100 needed for the second rank but starts from the first, so the rank index
    // becomes 1. The script must hear of the gain and still get its MissionFinished call.
    user->GetMissionStatistics()->SetValue(23, 150);

    pTracker->FinishMission(0);
    EXPECT_EQ(user->GetCampaignStatistics()->GetValue(23), 150);
    EXPECT_EQ(user->GetRankInfo().rank, 1);
    EXPECT_EQ(GlobalVarText("Test.Rank"), "1");
    EXPECT_EQ(GlobalVarText("Test.Finished"), "mission1");
}

// Two ways of having nothing to finish: a network campaign without a user player, where even
// StartMission leaves the GUID empty, and an ordinary campaign in which no mission was started.
TEST_F(CampaignProgressTest, MissionsWithoutAUserPlayerOrAStartDoNothing) {
    pTracker->StartCampaign("MULTIPLAYER", 1);
    pTracker->StartMission("Mission1");
    EXPECT_EQ(*pTracker->GetMissionGUID(), GUID{});
    pTracker->FinishMission(0);
    EXPECT_EQ(GlobalVarText("Mission.Finished.Counter"), "<missing>");

    pTracker->StartCampaign("Campaign1", 0);
    pTracker->FinishMission(0);
    EXPECT_EQ(GlobalVarText("Mission.Finished.Counter"), "<missing>");
}

}  // namespace
