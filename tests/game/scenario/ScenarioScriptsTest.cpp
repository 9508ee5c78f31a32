/*
 * Runs short Lua chunks against the scenario functions and checks what they do to the global
 * variables, the user profile, the player's statistics and the pending action lists. The fixture
 * owns a Lua state of its own, while the tracker and the skill recalculation run their scripts
 * from files in the test storage. Army changes take two steps: a script call only queues them in
 * lists shared by the whole program, and the tracker's ApplyScriptActions then carries them out on
 * the user player. Variables and pending lists outlive a single test, so the fixture clears them
 * on both sides of each one.
 */
#include "game/scenario/ScenarioScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/LuaScript.h"
#include "base/StringFormat.h"
#include "game/scenario/ScenarioTracker2.h"
#include "game/scenario/UserProfile.h"
#include "game/shell/text/TextManager.h"
#include "kavio/IGlobalVars.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/services/Hooks.h"
#include "tests/game/scenario/ScenarioTestSupport.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

constexpr int FEEDBACK_CHANNEL = 2;
constexpr const char* SKILLS_SCRIPT = "scenarios\\scripts\\player_skills_recalc.lua";

// The variables the scripts of these tests write.
constexpr const char* VARIABLES[] = {
    "f",
    "i",
    "s",
    "hex",
    "FinishingCampaign",
    "Chapter.chapter2.Status",
    "Chapter.New.Available",
    "Mission.m1.Enabled",
    "TutorialMode",
    "given",
    "m13",
    "c21",
    "12",
    "13",
    "14",
    "Chapter.15.Status",
    "Mission.16.Enabled",
    "SharedResource.Text.String.Ext",
    "SharedResource.Text.Dialog.Ext",
};

// The fixture puts no variable store of its own in the registry, so what a script sets here stays
// after the test unless it is removed by name.
IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

// A variable that is not set reads as "<missing>", which keeps it apart from one set to an empty
// text.
std::string Var(const char* name) {
    const char* value = Vars()->GetVar(name);
    return value != nullptr ? value : "<missing>";
}

// A user player (identifier 0) in a registered tracker, the user profile, a
// console and a main data storage; no pending actions before or after.
class ScenarioScriptsTest : public testing::Test {
protected:
    // The members below are all built by the time this body runs, so the registry slots are
    // already filled when the tracker makes its player.
    ScenarioScriptsTest() {
        GetSLS_Hook()->AddFactory(ScenarioFactory());
        GetPendingScriptActions() = SScenarioScriptActions{};
        // Done before the test as well as after it, so that values left by other tests in the same
        // process cannot decide a result.
        for (const char* name : VARIABLES)
            Vars()->RemoveVar(name);
        pTypes->AddType("a", 0x10001, {});
        pTypes->AddType("b", 0x10001, {});
        pTypes->AddType("c", 0x10001, {});
        // The tracker hands out the player by its base interface; the cast gives the tests the
        // calls for skills, medals and depot upgrades.
        pUser = dynamic_cast<CPlayerScenarioInfo*>(pTracker->AddPlayer(0));
        pTracker->SetUserPlayer(0);
        // Only this state gets the functions here. The state the tracker makes in LoadScript is a
        // separate one, with its own globals.
        oScript.RegisterFunctions(ScenarioScriptFunctions());
    }
    // The variable store is found through the registry, not held by the fixture, so the names are
    // removed one by one rather than dropped with an object.
    ~ScenarioScriptsTest() override {
        GetPendingScriptActions() = SScenarioScriptActions{};
        for (const char* name : VARIABLES)
            Vars()->RemoveVar(name);
    }

    // The ASSERT leaves only this helper: after a failing chunk the test is marked failed but its
    // next lines still run.
    void Run(const std::string& code) {
        lua_State* state = oScript.GetState();
        ASSERT_EQ(lua_dostring(state, code.c_str()), 0) << code;
        // Drops whatever the chunk returned, so values do not pile up on the stack from one call
        // to the next.
        lua_settop(state, 0);
    }
    // Pushes the value of `expression`, which a chunk keeps in a global.
    lua_State* Evaluate(const std::string& expression) {
        lua_State* state = oScript.GetState();
        // If the chunk fails, the assignment does not happen and the global still holds the value
        // of the last expression that worked; the failure is recorded and the test goes on.
        EXPECT_EQ(lua_dostring(state, ("Result = " + expression).c_str()), 0) << expression;
        lua_getglobal(state, "Result");
        return state;
    }
    // Lua turns a value that is no number into 0, so an expected 0 does not tell a returned 0 from
    // nil.
    double Number(const std::string& expression) {
        lua_State* state = Evaluate(expression);
        const double value = lua_tonumber(state, -1);
        lua_settop(state, 0);
        return value;
    }
    // The text is copied before the stack is cleared, since Lua owns the characters and may
    // collect them once the value is popped. A null pointer from Lua becomes "<nil>".
    std::string Text(const std::string& expression) {
        lua_State* state = Evaluate(expression);
        const char* text = lua_tostring(state, -1);
        const std::string value = text != nullptr ? text : "<nil>";
        lua_settop(state, 0);
        return value;
    }

    // Every line of the feedback channel, as "text #AARRGGBB".
    std::vector<std::string> FeedbackLines() { return ConsoleLines(pConsole, FEEDBACK_CHANNEL); }

    // The user player's unit types in order.
    std::vector<std::string> UnitTypes() {
        std::vector<std::string> types;
        for (int i = 0; i < pUser->GetNumUnits(); ++i)
            types.push_back(pUser->GetUnit(i)->GetName());
        return types;
    }

    // Members are destroyed in reverse order, so each registry slot below goes before the
    // reference to the object it registers, and the storage goes last.
    CMainStorage oStorage{EStorageKind::FOLDER};
    CRefPtr<CUnitTypes> pTypes = new CUnitTypes;
    CRegistrySlot oTypesSlot{SINGLETON_OBJECTS_DB, pTypes};
    CRefPtr<CConsoleBuffer> pConsole = new CConsoleBuffer;
    CRegistrySlot oConsoleSlot{SINGLETON_CONSOLE_BUFFER, pConsole};
    CRefPtr<CUserProfile> pProfile = new CUserProfile;
    CRegistrySlot oProfileSlot{SINGLETON_USER_PROFILE, pProfile};
    CRefPtr<CScenarioTracker2> pTracker = new CScenarioTracker2;
    CRegistrySlot oTrackerSlot{SINGLETON_SCENARIO_TRACKER, pTracker};
    // A plain pointer to the player the tracker made; it is set in the constructor and used only
    // while pTracker lives.
    CPlayerScenarioInfo* pUser = nullptr;
    // Captures from before the constructor's body on. Tests that compare the whole text rely on
    // the setup writing nothing to it.
    CDebugOutputCapture oDebug;
    CLuaScript oScript{0};
};

}  // namespace

TEST_F(ScenarioScriptsTest, ScriptsSeeOnlyTheScenarioFunctions) {
    // The Lua idiom "x == nil and 'absent' or 'present'" works as a choice because a non-empty
    // text counts as true. A missing global reads as nil without an error.
    for (const char* library : {"print", "io", "os", "string", "require", "loadstring", "dofile", "select"})
        EXPECT_EQ(Text(FormatString("%s == nil and 'absent' or 'present'", library)), "absent") << library;
    const char* functions[] = {"OutputStringValue", "FinishCampaign", "AddNewSlot",     "ChangeDefault",
                               "ChangeCurrent",     "AddUpgrade",     "AddBaseUpgrade", "RemoveBaseUpgrade",
                               "AddMedal",          "EnableChapter",  "EnableMission",  "SetIGlobalVar",
                               "SetFGlobalVar",     "SetSGlobalVar",  "GetIGlobalVar",  "GetFGlobalVar",
                               "GetSGlobalVar",     "RandomFloat",    "Sqrt",           "GetStatisticsValue",
                               "HasMedal",          "GetNumMissions", "IsBitSet",       "SetUserProfileVar",
                               "GetUserProfileVar", "_ERRORMESSAGE"};
    // The list holds _ERRORMESSAGE too, which is not called by the chunks here but has to exist in
    // the state.
    for (const char* function : functions)
        EXPECT_EQ(Text(FormatString("%s ~= nil and 'present' or 'absent'", function)), "present") << function;
}

TEST_F(ScenarioScriptsTest, GlobalVariablesAreWrittenAndReadAsTheFunctionsSay) {
    // Both number setters cut the fraction toward zero: 2.75 is stored as "2", and -3.9 as "-3"
    // where rounding down would give "-4".
    Run("SetFGlobalVar('f', 2.75) SetIGlobalVar('i', -3.9) SetSGlobalVar('s', 'text')");
    EXPECT_EQ(Var("f"), "2");
    EXPECT_EQ(Var("i"), "-3");
    EXPECT_EQ(Var("s"), "text");
    Vars()->SetVar("hex", "0x10");
    // The default is cut in the same way, so 1.5 comes back as 1 and -7.9 as -7. It serves only
    // for a variable that is not set: 's' holds "text", which reads as the number 0 and not as the
    // default 5.
    const std::pair<const char*, double> numbers[] = {
        {"GetFGlobalVar('f', 1.5)", 2},        {"GetFGlobalVar('absent', 1.5)", 1},
        {"GetIGlobalVar('hex', 0)", 16},       {"GetIGlobalVar('absent', 7.9)", 7},
        {"GetIGlobalVar('absent', -7.9)", -7}, {"GetIGlobalVar('s', 5)", 0},
    };
    for (const auto& [expression, value] : numbers)
        EXPECT_EQ(Number(expression), value) << expression;
    EXPECT_EQ(Text("GetSGlobalVar('s', 'other')"), "text");
    EXPECT_EQ(Text("GetSGlobalVar('absent', 'other')"), "other");
}

// A number given as a name or a value is its own text: two arguments of one
// call never read as the same.
TEST_F(ScenarioScriptsTest, NumbersGivenAsNamesAndValuesKeepTheirOwnTexts) {
    // Names and values are given as bare numbers, where Lua has to make a text of each. Every
    // argument differs from its neighbour, so a text that was overwritten by the next conversion
    // would show up.
    Run("OutputStringValue(3.5, 4) SetIGlobalVar(12, 5) SetFGlobalVar(13, 6.5) SetSGlobalVar(14, 7.25) "
        "SetUserProfileVar(17, 8) EnableChapter(15) EnableMission(16)");
    EXPECT_EQ(oDebug.Text(), "****Debug LUA script: 3.5 4\n");
    EXPECT_EQ(Var("12"), "5");
    EXPECT_EQ(Var("13"), "6");
    EXPECT_EQ(Var("14"), "7.25");
    EXPECT_EQ(Var("Chapter.15.Status"), "1");
    EXPECT_EQ(Var("Chapter.New.Available"), "15");
    EXPECT_EQ(Var("Mission.16.Enabled"), "1");
    EXPECT_EQ(pProfile->GetVar("17", 0), 8);
    // The name 99 is never set, so those calls return their defaults, 3.5 cut to 3 among them.
    const std::pair<const char*, double> numbers[] = {
        {"GetIGlobalVar(12, 0)", 5}, {"GetFGlobalVar(13, 0)", 6},     {"GetIGlobalVar(99, 3.5)", 3},
        {"GetFGlobalVar(99, 2)", 2}, {"GetUserProfileVar(17, 1)", 8}, {"GetUserProfileVar(99, 9)", 9},
    };
    for (const auto& [expression, value] : numbers)
        EXPECT_EQ(Number(expression), value) << expression;
    EXPECT_EQ(Text("GetSGlobalVar(14, 1)"), "7.25");
    // A numeric default of the text getter comes back as its own text, with its fraction kept.
    EXPECT_EQ(Text("GetSGlobalVar(99, 8.5)"), "8.5");

    // The same check for the functions that queue actions: each number from 21 to 27 must arrive
    // in its own list as its own text, while the medal's slot 28 stays a number.
    Run("AddNewSlot(21) ChangeCurrent(22, 23) AddUpgrade(24) AddBaseUpgrade(25) RemoveBaseUpgrade(26) "
        "AddMedal(27, 28)");
    const SScenarioScriptActions& actions = GetPendingScriptActions();
    EXPECT_EQ(actions.newSlots, std::vector<std::string>{"21"});
    ASSERT_EQ(actions.currentChanges.size(), 1u);
    EXPECT_EQ(actions.currentChanges[0].from, "22");
    EXPECT_EQ(actions.currentChanges[0].to, "23");
    ASSERT_EQ(actions.upgrades.size(), 1u);
    EXPECT_EQ(actions.upgrades[0].name, "24");
    EXPECT_EQ(actions.depotUpgradesToAdd, std::vector<std::string>{"25"});
    EXPECT_EQ(actions.depotUpgradesToRemove, std::vector<std::string>{"26"});
    ASSERT_EQ(actions.medals.size(), 1u);
    EXPECT_EQ(actions.medals[0].name, "27");
    EXPECT_EQ(actions.medals[0].slot, 28);
}

// Scripts come with downloaded campaigns: none of the three setters reaches
// a variable that names a file the program writes for the player.
TEST_F(ScenarioScriptsTest, AScriptNeverSetsTheVariablesThatNameThePlayersFiles) {
    Vars()->SetVar("ConfigName", "mine.cfg");
    for (const char* name : PLAYER_FILE_VARS) {
        SCOPED_TRACE(name);
        // For a variable that is not set this is "<missing>", so the comparison below also proves
        // that the script did not create it.
        const std::string before = Var(name);
        // A capture for each name, so that a refusal printed for an earlier name cannot satisfy
        // the search below.
        CDebugOutputCapture debugger;
        // The path is escaped twice: four backslashes in the C++ text are two in the Lua source
        // and one in the value the script passes.
        Run(std::string("SetSGlobalVar('") + name + "', '..\\\\outside\\\\victim.txt') SetIGlobalVar('" +
            name + "', 1) SetFGlobalVar('" + name + "', 2)");
        EXPECT_EQ(Var(name), before);
        EXPECT_NE(debugger.Text().find(std::string("\"") + name + "\" cannot be set by a script"),
                  std::string::npos)
            << debugger.Text();
    }
    Vars()->RemoveVar("ConfigName");
}

TEST_F(ScenarioScriptsTest, NumbersAreWorkedOutFromTruncatedArguments) {
    // IsBitSet returns the masked value, not 1: bit 2 of 6 gives 4. The bit number wraps at 32, so
    // 35 means bit 3 and 8 gives 8. Arguments lose their fractions first: 6.9 and 2.9 act as 6 and
    // 2, and Sqrt(16.9) is the root of 16.
    const std::pair<const char*, double> cases[] = {
        {"IsBitSet(5, 0)", 1},     {"IsBitSet(5, 1)", 0}, {"IsBitSet(8, 35)", 8},      {"IsBitSet(6, 2)", 4},
        {"IsBitSet(6.9, 2.9)", 4}, {"Sqrt(16.9)", 4},     {"Sqrt(2)", std::sqrt(2.0)},
    };
    for (const auto& [expression, value] : cases)
        EXPECT_DOUBLE_EQ(Number(expression), value) << expression;
    for (int i = 0; i < 20; ++i) {
        const double random = Number("RandomFloat()");
        // Both ends are allowed, so a draw of exactly 0 or 1 passes.
        EXPECT_GE(random, 0.0);
        EXPECT_LE(random, 1.0);
    }
}

TEST_F(ScenarioScriptsTest, ChaptersMissionsAndTheCampaignEndAreMarked) {
    // The names are given with capitals and arrive in lower case, both inside the variable's name
    // and as the value of Chapter.New.Available.
    Run("EnableChapter('Chapter2') EnableMission('M1') FinishCampaign()");
    EXPECT_EQ(Var("Chapter.chapter2.Status"), "1");
    EXPECT_EQ(Var("Chapter.New.Available"), "chapter2");
    EXPECT_EQ(Var("Mission.m1.Enabled"), "1");
    EXPECT_EQ(Var("FinishingCampaign"), "1");
}

TEST_F(ScenarioScriptsTest, DebugValuesGoToTheDebuggerOutput) {
    // The number is printed as an integer, 3.7 as 3.
    Run("OutputStringValue('speed', 3.7)");
    EXPECT_EQ(oDebug.Text(), "****Debug LUA script: speed 3\n");
}

// A function counts its arguments back from the top; called with fewer, it
// must not reach into the calling script's own values.
TEST_F(ScenarioScriptsTest, MissingArgumentsReadAsEmptyNotAsTheCallersValues) {
    // The local n sits on the calling script's stack. The last call sets 'kept' only if n still
    // holds 7 after the two calls without arguments.
    Run("local n = 7 OutputStringValue() SetUserProfileVar() if n == 7 then SetSGlobalVar('kept', 'yes') "
        "end");
    EXPECT_EQ(Var("kept"), "yes");
    // The two spaces are the separator before the text and the one after it, with an empty text
    // between them; the missing number prints as 0.
    EXPECT_EQ(oDebug.Text(), "****Debug LUA script:  0\n");
    EXPECT_EQ(Number("GetUserProfileVar()"), 0);
}

TEST_F(ScenarioScriptsTest, UserProfileVariablesAreTheProfiles) {
    Run("SetUserProfileVar('seen', 5.5)");
    EXPECT_EQ(pProfile->GetVar("seen", 0), 5);
    EXPECT_EQ(Number("GetUserProfileVar('seen', 1)"), 5);
    EXPECT_EQ(Number("GetUserProfileVar('unseen', 9)"), 9);
}

TEST_F(ScenarioScriptsTest, StatisticsMedalsAndMissionsAreTheUserPlayers) {
    // A mission goes to the chapter added last, so the chapter has to come first. The loop gives
    // the first chapter three missions, two of them with result 0, each with 10 under index 3.
    pUser->AddChapterStatistics(new CChapterStatistics);
    for (const int result : {0, 1, 0}) {
        auto* mission = new CMissionStatistics;
        pUser->AddMissionStatistics(mission);
        mission->SetResult(result);
        mission->SetValue(3, 10);
    }
    // From here on the current chapter is the second one, with a single mission that holds 5 under
    // index 3.
    pUser->AddChapterStatistics(new CChapterStatistics);
    auto* last = new CMissionStatistics;
    pUser->AddMissionStatistics(last);
    last->SetResult(0);
    last->SetValue(3, 5);
    pUser->AddMedal("gold star", 1);

    // The last argument chooses the span: 2 is the last mission, 1 the current chapter, 0 the
    // campaign, and 3 gives 0. Of the four missions three have result 0, which is the campaign's
    // count; the current chapter has one. The first argument of GetNumMissions changes nothing, as
    // 0 and 7 both give 3.
    const std::pair<const char*, double> cases[] = {
        {"GetStatisticsValue(3, 2)", 5}, {"GetStatisticsValue(3, 2.9)", 5}, {"GetStatisticsValue(3, 3)", 0},
        {"GetNumMissions(0, 1)", 1},     {"GetNumMissions(0, 0)", 3},       {"GetNumMissions(7, 0.5)", 3},
        {"HasMedal('Gold Star')", 1},    {"HasMedal('silver')", 0},
    };
    for (const auto& [expression, value] : cases)
        EXPECT_EQ(Number(expression), value) << expression;
    // The expected sums are read from the player's own statistics, so this checks which record the
    // script function picks, not how the sums are made.
    EXPECT_EQ(Number("GetStatisticsValue(3, 1)"), pUser->GetChapterStatistics()->GetValue(3));
    EXPECT_EQ(Number("GetStatisticsValue(3, 0)"), pUser->GetCampaignStatistics()->GetValue(3));

    // No player 5 was added, so there is no user player: the functions must answer 0 rather than
    // fail, even for the medal that was given above.
    pTracker->SetUserPlayer(5);
    for (const char* expression :
         {"GetStatisticsValue(3, 2)", "GetNumMissions(0, 0)", "HasMedal('gold star')"})
        EXPECT_EQ(Number(expression), 0) << expression;
}

TEST_F(ScenarioScriptsTest, ArmyChangesWaitInThePendingLists) {
    // The calls cover a missing second argument ('up2'), a fraction in the medal's slot (2.7
    // becomes 2) and a capital in the medal's name, which is stored in lower case.
    Run("AddNewSlot('t34') AddUpgrade('up1', 5) AddUpgrade('up2') ChangeCurrent('a', 'b') ChangeDefault('a', "
        "'c')"
        " AddMedal('Gold', 2.7) AddBaseUpgrade('d1') RemoveBaseUpgrade('d0')");
    const SScenarioScriptActions& actions = GetPendingScriptActions();
    EXPECT_EQ(actions.newSlots, std::vector<std::string>{"t34"});
    ASSERT_EQ(actions.upgrades.size(), 2u);
    EXPECT_EQ(actions.upgrades[0].name, "up1");
    // The 5 passed with 'up1' is not kept: the queued slot class is 0.
    EXPECT_EQ(actions.upgrades[0].slotClass, 0);
    EXPECT_EQ(actions.upgrades[1].name, "up2");
    ASSERT_EQ(actions.currentChanges.size(), 1u);
    EXPECT_EQ(actions.currentChanges[0].from, "a");
    EXPECT_EQ(actions.currentChanges[0].to, "b");
    ASSERT_EQ(actions.medals.size(), 1u);
    EXPECT_EQ(actions.medals[0].name, "gold");
    EXPECT_EQ(actions.medals[0].slot, 2);
    EXPECT_EQ(actions.depotUpgradesToAdd, std::vector<std::string>{"d1"});
    EXPECT_EQ(actions.depotUpgradesToRemove, std::vector<std::string>{"d0"});
    // Nothing happened to the player yet.
    EXPECT_EQ(pUser->GetNumUnits(), 0);
}

TEST_F(ScenarioScriptsTest, PendingActionsApplyInTheirFixedOrder) {
    // The starting units are a, c, a, a. With the queued a and c they become a, c, a, a, a, c, and
    // the change from a to b then gives b, c, b, b, b, c.
    for (const char* type : {"a", "c", "a", "a"})
        pUser->AddUnit(type);
    pUser->AddDepotUpgrade("d0");
    pUser->AddChapterStatistics(new CChapterStatistics);
    pUser->AddMissionStatistics(new CMissionStatistics);
    Run("AddNewSlot('a') AddNewSlot('c') AddUpgrade('up1') AddUpgrade('up2') AddBaseUpgrade('d1')"
        " AddBaseUpgrade('d1') RemoveBaseUpgrade('d0') ChangeCurrent('missing', 'x') ChangeCurrent('a', 'b')"
        " AddMedal('Gold', 2)");
    pTracker->ApplyScriptActions(true);

    // The new slots were added before the current changes, so they change too.
    EXPECT_EQ(UnitTypes(), (std::vector<std::string>{"b", "c", "b", "b", "b", "c"}));
    EXPECT_EQ(pUser->GetMissionStatistics()->GetValue(16), 2);
    // Of the two queued upgrades the first one is in force.
    EXPECT_EQ(pUser->GetCurrentUpgrade(), "up1");
    // 'd1' was queued twice and is held once, although the output below reports both additions;
    // 'd0' is gone.
    ASSERT_EQ(pUser->GetNumDepotUpgrades(), 1);
    EXPECT_EQ(pUser->GetDepotUpgrade(0), "d1");
    EXPECT_EQ(pUser->GetMedal(2), "gold");
    // One line for each unit changed, so a to b appears four times, while the change from
    // 'missing' finds no unit and prints nothing. The new slots have empty names because this test
    // writes no file of personal names.
    EXPECT_EQ(oDebug.Text(),
              "*** ScenarioScript: New slot \"a\" added with name \"\"\n"
              "*** ScenarioScript: New slot \"c\" added with name \"\"\n"
              "*** ScenarioScript: New upgrade set to \"up1\"\n"
              "*** ScenarioScript: New depot upgrade \"d1\" added\n"
              "*** ScenarioScript: New depot upgrade \"d1\" added\n"
              "*** ScenarioScript: Old depot upgrade \"d0\" removed\n"
              "*** ScenarioScript: Current changed from \"a\" to \"b\"\n"
              "*** ScenarioScript: Current changed from \"a\" to \"b\"\n"
              "*** ScenarioScript: Current changed from \"a\" to \"b\"\n"
              "*** ScenarioScript: Current changed from \"a\" to \"b\"\n"
              "*** ScenarioScript: new medal \"gold\" added at slot 2\n");

    // The lists are empty now: a second apply only clears the upgrade, and
    // outside a mission leaves the mission's count alone.
    oDebug.Clear();
    // A value the first apply did not leave there, so that an untouched count can be told from one
    // written again.
    pUser->GetMissionStatistics()->SetValue(16, 9);
    pTracker->ApplyScriptActions(false);
    EXPECT_EQ(oDebug.Text(), "*** ScenarioScript: No upgrades were set\n");
    EXPECT_EQ(pUser->GetCurrentUpgrade(), "");
    EXPECT_EQ(pUser->GetMissionStatistics()->GetValue(16), 9);
    EXPECT_EQ(UnitTypes().size(), 6u);
}

TEST_F(ScenarioScriptsTest, ANewSlotGetsAPersonalNameOfTheUsersGeneralParty) {
    // The list has a single name for the side, so the choice is certain. The side is written in
    // lower case and the party set in capitals, and they still match.
    oStorage.Write("textes\\personals\\personals.xml",
                   "<base><Opponents><item><Side>ussr</Side><Classes>"
                   "<item><Class>other</Class><Names><item>Ivanov</item></Names></item>"
                   "</Classes></item></Opponents></base>");
    pUser->SetParty("USSR");
    Run("AddNewSlot('a')");
    pTracker->ApplyScriptActions(false);
    ASSERT_EQ(pUser->GetNumUnits(), 1);
    // The unit holds the name as a lower-case key, not as the text written in the file.
    EXPECT_EQ(dynamic_cast<CScenarioUnit*>(pUser->GetUnit(0))->GetNameKey(), "ivanov");
    EXPECT_NE(oDebug.Text().find("New slot \"a\" added with name \"ivanov\"\n"), std::string::npos);
}

// Every slot holds its personal name's text: a chapter script may add more
// slots than one text can count holders, and the text is then kept for the
// rest of the run, once said, while every slot still shows it.
TEST_F(ScenarioScriptsTest, SlotsPastWhatOneNameCanCountStillShareItsText) {
    // The fixture has no text manager; this test registers one because the names' texts, not only
    // their keys, are looked up.
    CRefPtr<CTextManager> texts = new CTextManager;
    CRegistrySlot textsSlot{SINGLETON_TEXT_MANAGER, texts};
    texts->Init();
    oStorage.Write("textes\\personals\\personals.xml",
                   "<base><Opponents><item><Side>ussr</Side><Classes>"
                   "<item><Class>other</Class><Names><item>Ivanov</item></Names></item>"
                   "</Classes></item></Opponents></base>");
    // The file is named by the lower-case key, which is how the name "Ivanov" from the list leads
    // to its text.
    oStorage.Write("ivanov.txt", Utf16File(L"Ivanov"));
    pUser->SetParty("USSR");
    constexpr int SLOTS = 4096;
    Run(FormatString("for i = 1, %d do AddNewSlot('a') end", SLOTS));
    pTracker->ApplyScriptActions(false);

    ASSERT_EQ(pUser->GetNumUnits(), SLOTS);
    // The first and the last slot must give the same object, which shows that the text is shared
    // and not loaded again for each slot.
    IText* name = pUser->GetUnit(0)->GetNameText();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(pUser->GetUnit(SLOTS - 1)->GetNameText(), name);
    EXPECT_EQ(name->IsValid(), 1);
    const std::string& said = oDebug.Text();
    // The first and the last place of the message are the same only if it was printed exactly
    // once.
    const size_t kept = said.find("the object is kept for the rest of the run");
    EXPECT_NE(kept, std::string::npos);
    EXPECT_EQ(kept, said.rfind("the object is kept for the rest of the run"));
}

TEST_F(ScenarioScriptsTest, WithoutAUserPlayerTheActionsWait) {
    // Player 3 does not exist. The apply must then leave the lists as they are instead of emptying
    // them, so the actions are still there for a later call.
    pTracker->SetUserPlayer(3);
    Run("AddNewSlot('a') AddUpgrade('up')");
    pTracker->ApplyScriptActions(true);
    EXPECT_EQ(GetPendingScriptActions().newSlots.size(), 1u);
    EXPECT_EQ(GetPendingScriptActions().upgrades.size(), 1u);
}

TEST_F(ScenarioScriptsTest, AChapterScriptLoadsIntoTheTracker) {
    // The file has the .lua extension and LoadScript is given the name without it; the name kept
    // by the tracker has none either.
    oStorage.Write("scripts\\chapter1.lua", "function EnterChapter(name) SetSGlobalVar('given', name) end");
    ASSERT_TRUE(pTracker->LoadScript("scripts\\chapter1"));
    EXPECT_EQ(pTracker->GetScriptName(), "scripts\\chapter1");
    ASSERT_NE(pTracker->GetScript(), nullptr);
    // Runs in the tracker's own state, so the variable it sets also shows that the tracker
    // registered the scenario functions there.
    ASSERT_EQ(lua_dostring(pTracker->GetScript()->GetState(), "return EnterChapter(\"chapter1\")"), 0);
    EXPECT_EQ(Var("given"), "chapter1");
    EXPECT_TRUE(FeedbackLines().empty());
}

TEST_F(ScenarioScriptsTest, AScriptThatFailsLeavesNoStateAndOneErrorLine) {
    // The scripts fail at different stages: "broken" does not compile, while "raises" compiles and
    // fails when run. The precompiled one needs its length of 12 given, because the text holds
    // zero bytes and would otherwise end at the first of them.
    const std::pair<const char*, std::string> scripts[] = {
        {"broken", "function ("},
        {"raises", "x = nil + 1"},
        // Lua would run bytecode unchecked: it is refused as any bad text.
        {"precompiled", std::string("\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00", 12)},
        // Scripts come with downloaded campaigns: one that would never end or
        // would eat all memory is stopped as a failed script.
        {"endless", "while true do end"},
        {"greedy", "Grown = {} local i = 0 while true do i = i + 1 Grown[i] = {} end"},
    };
    for (const auto& [name, text] : scripts) {
        oStorage.Write(std::string(name) + ".lua", text);
        oStorage.Write("good.lua", "x = 1");
        // A working script is loaded first each time, so the null state and the empty name below
        // are the work of the failed load and not left from the start.
        ASSERT_TRUE(pTracker->LoadScript("good"));
        oDebug.Clear();
        EXPECT_FALSE(pTracker->LoadScript(name)) << name;
        EXPECT_EQ(pTracker->GetScript(), nullptr) << name;
        EXPECT_EQ(pTracker->GetScriptName(), "") << name;
        const std::vector<std::string> lines = FeedbackLines();
        // One line on every pass means that reading the console also takes the lines out;
        // otherwise the count would grow with each script.
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0].rfind("Script error: ", 0), 0u) << lines[0];
        // The colour suffix is ten characters long: a space, the # and eight digits. The next
        // check cuts it off, because the debugger output has the same line without a colour.
        EXPECT_EQ(lines[0].substr(lines[0].size() - 10), " #FFFF0000") << lines[0];
        EXPECT_EQ(oDebug.Text(), lines[0].substr(0, lines[0].size() - 10) + "\n") << name;
    }
}

TEST_F(ScenarioScriptsTest, AnEmptyOrMissingScriptClosesTheStateAndKeepsTheName) {
    oStorage.Write("good.lua", "x = 1");
    for (const char* name : {"", "missing"}) {
        // Loaded again on each pass, since the pass before closed the state. Unlike a script that
        // fails, an empty or missing one leaves the name "good" in place.
        ASSERT_TRUE(pTracker->LoadScript("good"));
        EXPECT_FALSE(pTracker->LoadScript(name)) << name;
        EXPECT_EQ(pTracker->GetScript(), nullptr) << name;
        EXPECT_EQ(pTracker->GetScriptName(), "good") << name;
    }
    EXPECT_TRUE(FeedbackLines().empty());
}

TEST_F(ScenarioScriptsTest, TheSkillScriptSetsTheSkillsItReturns) {
    struct SCase {
        const char* returned;
        std::vector<float> skills;
    };
    // Values at or below 0.4 are drawn anew between 0.35 and 0.4; -1 marks
    // them.
    const SCase cases[] = {
        {"0.9, 1.7, 0.5, 0.6", {0.9f, 1.0f, 0.5f, 0.6f, -1, -1}},
        {"0.5, 0.6, 0.7, 0.8, 0.9, 0.45, 0.55", {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.45f}},
        {"", {-1, -1, -1, -1, -1, -1}},
    };
    for (const SCase& test : cases) {
        // A new player for each case, so that skills set by one case cannot pass for the result of
        // the next.
        CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
        player->InitSkills();
        // What the chunk itself returns is no skill.
        oStorage.Write(SKILLS_SCRIPT,
                       FormatString("function RecalcSkills() return %s end return 0.1, 0.2", test.returned));
        EXPECT_TRUE(RecalcPlayerSkills(player)) << test.returned;
        for (int i = 0; i < NUM_PLAYER_SKILLS; ++i) {
            const float value = player->GetSkill(i).value;
            // A negative entry stands for a drawn skill, which has no exact value to compare, only
            // a range with both ends allowed.
            if (test.skills[static_cast<size_t>(i)] < 0) {
                EXPECT_GE(value, 0.35f) << test.returned << " " << i;
                EXPECT_LE(value, 0.4f) << test.returned << " " << i;
            } else {
                EXPECT_FLOAT_EQ(value, test.skills[static_cast<size_t>(i)]) << test.returned << " " << i;
            }
        }
    }
}

TEST_F(ScenarioScriptsTest, TheSkillScriptIsGivenTheSkillsAndTheStatistics) {
    pUser->AddChapterStatistics(new CChapterStatistics);
    auto* mission = new CMissionStatistics;
    pUser->AddMissionStatistics(mission);
    // The numbers 13 and 21 are the ones in the parameter names m13 and c21 of the script below.
    mission->SetValue(13, 42);
    mission->SetValue(21, 7);
    // Only won missions count in the campaign's sums.
    mission->SetResult(0);
    pUser->SetSkill(2, 0.75f);
    // The arguments come by position: six skills, twelve values of the mission, then the same
    // twelve of the campaign. The order of the parameters must match the order in which they are
    // passed, as a swap would only show as a wrong number.
    oStorage.Write(
        SKILLS_SCRIPT,
        "function RecalcSkills(s0, s1, s2, s3, s4, s5, m1, m5, m3, m13, m7, m6, m8, m9, m18, m19, m17, "
        "m21, c1, c5, c3, c13, c7, c6, c8, c9, c18, c19, c17, c21)"
        " SetSGlobalVar('given', s2) SetIGlobalVar('m13', m13) SetIGlobalVar('c21', c21)"
        " return s0, s1, s2 end");
    EXPECT_TRUE(RecalcPlayerSkills(pUser));
    // 0.75 has an exact binary form, so its text is the same after the trip through float and Lua.
    EXPECT_EQ(Var("given"), "0.75");
    EXPECT_EQ(Var("m13"), "42");
    EXPECT_EQ(Var("c21"), "7");
    EXPECT_FLOAT_EQ(pUser->GetSkill(2).value, 0.75f);
}

TEST_F(ScenarioScriptsTest, TheSkillScriptAnswersForItsFile) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->InitSkills();
    player->SetSkill(0, 0.8f);
    // No skill file has been written yet, and this is the only case here that answers false.
    EXPECT_FALSE(RecalcPlayerSkills(player));

    oStorage.Write(SKILLS_SCRIPT, "function RecalcSkills() return 0.9 end");
    // In tutorial mode the answer is true but the skills stay: 0.8 remains although the script
    // returns 0.9.
    Vars()->SetVar("TutorialMode", "1");
    EXPECT_TRUE(RecalcPlayerSkills(player));
    EXPECT_FLOAT_EQ(player->GetSkill(0).value, 0.8f);

    // A script that does not compile, and one without the function: each
    // gives one error line and no skill.
    Vars()->SetVar("TutorialMode", "0");
    // The first text has a syntax error. The second runs well but defines no RecalcSkills, and its
    // own 0.9 must not be taken for a skill.
    const char* failing[] = {"function RecalcSkills( return 0.9 end", "return 0.9"};
    for (const char* text : failing) {
        oStorage.Write(SKILLS_SCRIPT, text);
        // The answer stays true for a script that fails: it tells that the file was there, not
        // that the skills were worked out.
        EXPECT_TRUE(RecalcPlayerSkills(player)) << text;
        EXPECT_FLOAT_EQ(player->GetSkill(0).value, 0.8f) << text;
        EXPECT_EQ(FeedbackLines().size(), 1u) << text;
    }
}
