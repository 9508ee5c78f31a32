/*
 * Drives the scenario tracker through its own calls and checks what it keeps: listed players, the
 * user player, string stacks, the difficulty, personal names and the chapter's script. The unit
 * types, game timer and options stand in registry slots before the tracker is built, so a test
 * steers it by moving the timer, storing an option or writing a file into the storage. The save
 * tests turn a tracker, or chunks written by hand, into bytes and load them into a tracker that
 * may already hold state, which shows what a load replaces and what it leaves. Player records are
 * compared by pointer, so equal lists mean shared records and not equal copies.
 */
#include "game/scenario/ScenarioTracker2.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/LuaScript.h"
#include "base/StringFormat.h"
#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "kavio/options/OptionSystem.h"
#include "kavio/services/Hooks.h"
#include "tests/game/scenario/ScenarioTestSupport.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

// The option system, with a difficulty that may be a value no text can be
// made of.
class CDifficultyOptions : public COptionSystem {
public:
    // With the flag set, the difficulty is reported as present (the result is true) but as a null
    // VT_UNKNOWN, which has no text form. VariantClear comes first, because overwriting the type
    // tag would leak a string the caller's variant still held. Other options still reach the base
    // class.
    bool GetValue(const char* name, VARIANT* value) override {
        if (bRefuseText && std::string(name) == DIFFICULTY_OPTION) {
            VariantClear(value);
            value->vt = VT_UNKNOWN;
            value->punkVal = nullptr;
            return true;
        }
        return COptionSystem::GetValue(name, value);
    }

    bool bRefuseText = false;
};

// The identifiers in list order, as the players iterator gives them.
std::vector<std::pair<int, IPlayerScenarioInfo*>> Listed(IScenarioTracker* tracker) {
    // The list holds plain pointers and takes no reference, so it may be used only while a tracker
    // or a test keeps the records alive.
    std::vector<std::pair<int, IPlayerScenarioInfo*>> listed;
    // A new iterator already stands on the first entry, so the loop needs no call to start it and
    // an empty list ends it at once.
    CRefPtr<IPlayerScenarioInfoIterator> players = tracker->CreatePlayersIterator();
    for (; !players->IsEnd(); players->Next())
        listed.emplace_back(players->GetID(), players->GetInfo());
    return listed;
}

// Unit types of every slot class: "t34" a tank (2), "zis3" a gun (1),
// "rifle" 0, "truck" 3.
constexpr const char* PERSONALS =
    "<base><Opponents>"
    "<item><Side>Allies</Side><Classes>"
    "<item><Class>Tank</Class><Names><item>Ivanov</item><item>Petrov</item><item>Sidorov</item></Names></"
    "item>"
    "<item><Class>Other</Class><Names><item>Smirnov</item></Names></item>"
    "</Classes></item>"
    "<item><Side>axis</Side><Classes>"
    "<item><Class>tank</Class><Names><item>Schmidt</item></Names></item>"
    "</Classes></item>"
    "<item><Side>allies</Side><Classes>"
    "<item><Class>Artillery</Class><Names><item>Popov</item></Names></item>"
    "</Classes></item>"
    "</Opponents></base>";

// Gives each test a new tracker with its own storage, timer, options and four unit types. Tests
// that need personal names must write the names file themselves, as the fixture leaves it out.
class ScenarioTrackerTest : public testing::Test {
protected:
    // The body runs after the members are built, so the types are added to a database that is
    // already registered. Their lists of experience levels are empty because the class code alone
    // decides the slot class here.
    ScenarioTrackerTest() {
        GetSLS_Hook()->AddFactory(ScenarioFactory());
        pTypes->AddType("t34", 0x80001, {});
        pTypes->AddType("zis3", 0x40002, {});
        pTypes->AddType("rifle", 0x10001, {});
        pTypes->AddType("truck", 0x10003, {});
    }

    // A unit of the type, named by the tracker for the side at real time
    // `now`.
    CRefPtr<CScenarioUnit> NamedUnit(const char* type, const std::string& side, Milliseconds now) {
        // The timer has to move before the name is given, because the tracker records the time of
        // giving and later compares names by it.
        pTimer->Update(now);
        CRefPtr<CScenarioUnit> unit = new CScenarioUnit;
        // The type must be set before the name is asked for: the tracker goes from the type to its
        // slot class and from there to the list of names.
        unit->SetName(type);
        pTracker->AssignPersonalName(unit, side);
        return unit;
    }

    // Stores the text as a string variant. The tracker does not hear of the change; it sees the
    // new option when LoadDifficulty, UpdateDifficulty or a campaign's steps read it.
    void SetDifficultyOption(const wchar_t* text) {
        _variant_t value(text);
        pOptions->SetValue(DIFFICULTY_OPTION, &value);
    }

    // The order of these members matters. Each object is built before the slot that registers it,
    // and the tracker comes last, so it finds the services in place. Destruction runs the other
    // way: the tracker goes first, and each slot goes before the object it names.
    CMainStorage oStorage{EStorageKind::FOLDER};
    CRefPtr<CUnitTypes> pTypes = new CUnitTypes;
    CRegistrySlot oTypesSlot{SINGLETON_OBJECTS_DB, pTypes};
    CRefPtr<CGameTimer> pTimer = InitedGameTimer();
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer};
    CRefPtr<CDifficultyOptions> pOptions = new CDifficultyOptions;
    CRegistrySlot oOptionsSlot{SINGLETON_OPTION_SYSTEM, pOptions};
    CRefPtr<CScenarioTracker2> pTracker = new CScenarioTracker2;
};

}  // namespace

// Fixes the answers that stand for "nothing": -1 for identifiers and the campaign type, null for
// players and templates, and an empty string for the difficulty and an empty stack.
TEST_F(ScenarioTrackerTest, ANewTrackerKnowsNothing) {
    EXPECT_EQ(pTracker->GetUserPlayerID(), -1);
    EXPECT_EQ(pTracker->GetUserPlayer(), nullptr);
    EXPECT_EQ(pTracker->GetNumTemplates(), 0);
    EXPECT_EQ(pTracker->GetTemplate(0), nullptr);
    EXPECT_EQ(pTracker->GetDifficulty(), "");
    EXPECT_EQ(pTracker->GetCampaignType(), -1);
    EXPECT_EQ(*pTracker->GetMissionGUID(), GUID{});
    EXPECT_EQ(pTracker->PopString(0), "");
    EXPECT_TRUE(Listed(pTracker).empty());
}

// An identifier is a label and not a key. Two entries carry 0, and a search by identifier answers
// with the earlier one in list order.
TEST_F(ScenarioTrackerTest, PlayersKeepTheirIdentifiersAndMayShareThem) {
    IPlayerScenarioInfo* first = pTracker->AddPlayer(0);
    IPlayerScenarioInfo* enemy = pTracker->AddPlayer(7);
    IPlayerScenarioInfo* second = pTracker->AddPlayer(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(Listed(pTracker),
              (std::vector<std::pair<int, IPlayerScenarioInfo*>>{{0, first}, {7, enemy}, {0, second}}));
    EXPECT_EQ(pTracker->GetPlayer(0), first);
    EXPECT_EQ(pTracker->GetPlayer(7), enemy);
    EXPECT_EQ(pTracker->GetPlayer(1), nullptr);

    // Removes one entry and not both: the first record with 0 goes, and the second now answers for
    // that identifier.
    EXPECT_TRUE(pTracker->RemovePlayer(0));
    EXPECT_EQ(pTracker->GetPlayer(0), second);
    EXPECT_FALSE(pTracker->RemovePlayer(3));
    // Here -1 is no identifier but asks for the whole list to be emptied; entries 7 and 0 both go.
    // An identifier that is not listed, such as 3 above, gives false and changes nothing.
    EXPECT_TRUE(pTracker->RemovePlayer(-1));
    EXPECT_TRUE(Listed(pTracker).empty());
}

// The campaign is started before the player is added, so that the new record's campaign statistics
// can take over its type, 3.
TEST_F(ScenarioTrackerTest, ANewPlayerHasSixSkillsAndACampaignRecord) {
    pTracker->StartCampaign("Campaign1", 3);
    IPlayerScenarioInfo* player = pTracker->AddPlayer(0);
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < NUM_PLAYER_SKILLS; ++i)
        EXPECT_FLOAT_EQ(player->GetSkill(i).value, 0.35f) << i;
    ICampaignStatistics* campaign = player->GetCampaignStatistics();
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->GetCampaignType(), 3);
}

// The user player is the second entry, so an answer that merely took the front of the list would
// fail.
TEST_F(ScenarioTrackerTest, TheUserPlayerIsAListedPlayerAndStaysWhenItsEntryGoes) {
    pTracker->AddPlayer(1);
    IPlayerScenarioInfo* user = pTracker->AddPlayer(0);
    pTracker->SetUserPlayer(0);
    EXPECT_EQ(pTracker->GetUserPlayer(), user);
    EXPECT_EQ(pTracker->GetUserPlayerID(), 0);

    // Removing the entry leaves the user player as it was; the record, whose
    // owner the list was, is emptied and marked invalid.
    pTracker->RemovePlayer(0);
    EXPECT_EQ(pTracker->GetUserPlayer(), user);
    EXPECT_EQ(pTracker->GetUserPlayerID(), 0);
    // The record can still be asked, because the tracker's reference to its user player keeps the
    // object in memory after the owning reference of the list is gone.
    EXPECT_EQ(user->IsValid(), 0);

    // No entry has identifier 5. The call then clears both the record and the identifier instead
    // of keeping the former user player. The plain pointer `user` is not touched after this.
    pTracker->SetUserPlayer(5);
    EXPECT_EQ(pTracker->GetUserPlayer(), nullptr);
    EXPECT_EQ(pTracker->GetUserPlayerID(), -1);
}

// Shows the order within one stack and that stacks 1 and 2 do not mix: "other" stays in 2 while 1
// is emptied.
TEST_F(ScenarioTrackerTest, StringStacksAreLastInFirstOut) {
    EXPECT_TRUE(pTracker->PushString(1, "first"));
    EXPECT_TRUE(pTracker->PushString(1, "second"));
    EXPECT_TRUE(pTracker->PushString(2, "other"));
    EXPECT_EQ(pTracker->PopString(1), "second");
    EXPECT_EQ(pTracker->PopString(1), "first");
    EXPECT_EQ(pTracker->PopString(1), "");
    // The stacks are numbered 0 to 2, so these are the nearest numbers outside on both sides. A
    // push there is refused.
    for (const int outside : {-1, 3})
        EXPECT_FALSE(pTracker->PushString(outside, "x")) << outside;
    // A pop from a stack that does not exist gives the same empty string as a pop from an empty
    // one; a caller cannot tell the two apart by the result.
    EXPECT_EQ(pTracker->PopString(3), "");
    // "other" was pushed here and not popped, so the empty answer below comes from the clearing.
    pTracker->ClearStringStack(2);
    EXPECT_EQ(pTracker->PopString(2), "");
}

// Clear leaves the player list and the stacks alone; code that wants those gone has to call
// RemovePlayer(-1) and ClearStringStack.
TEST_F(ScenarioTrackerTest, ClearZeroesTheMissionKeyOnly) {
    pTracker->AddPlayer(0);
    pTracker->PushString(0, "kept");
    EXPECT_TRUE(pTracker->Clear(12345));
    EXPECT_EQ(*pTracker->GetMissionGUID(), GUID{});
    EXPECT_NE(pTracker->GetPlayer(0), nullptr);
    EXPECT_EQ(pTracker->PopString(0), "kept");
}

TEST_F(ScenarioTrackerTest, DifficultyLevelsAreExactNames) {
    // The comparison respects case and blanks. A text that is none of the four names gets level 0,
    // the same as "Easy", so "Brutal" and the empty string count as the lowest.
    const std::pair<const char*, int> cases[] = {{"Easy", 0}, {"Normal", 1}, {"Hard", 2},  {"Ironman", 3},
                                                 {"", 0},     {"normal", 0}, {"Hard ", 0}, {"Brutal", 0}};
    for (const auto& [name, level] : cases)
        EXPECT_EQ(GetDifficultyLevel(name), level) << name;
}

TEST_F(ScenarioTrackerTest, TheDifficultyCanOnlyBeLowered) {
    struct SCase {
        const wchar_t* stored;
        const wchar_t* option;
        const char* kept;
    };
    // A new option is taken when its level is below the stored one. "Hard" (2) over "Normal" (1)
    // is ignored, while "Brutal" over "Ironman" goes from 3 down to 0 and is taken with its own
    // text, not rewritten as "Easy".
    const SCase cases[] = {
        {L"Normal", L"Hard", "Normal"}, {L"Normal", L"Easy", "Easy"},  {L"Ironman", L"Brutal", "Brutal"},
        {L"Hard", L"Hard", "Hard"},     {L"Easy", L"Ironman", "Easy"},
    };
    for (const SCase& test : cases) {
        // Each case needs a new tracker: the difficulty only falls, so one that had reached "Easy"
        // would refuse whatever the next case stores.
        CRefPtr<CScenarioTracker2> tracker = new CScenarioTracker2;
        SetDifficultyOption(test.stored);
        tracker->LoadDifficulty();
        SetDifficultyOption(test.option);
        tracker->UpdateDifficulty();
        EXPECT_EQ(tracker->GetDifficulty(), test.kept) << _bstr_t(test.option).narrow();
    }
}

// An empty difficulty has level 0. If it were compared like any other, "Hard" with level 2 would
// be refused as a rise and the tracker would stay without a difficulty, so the update first reads
// the option.
TEST_F(ScenarioTrackerTest, AnEmptyDifficultyIsReadBeforeItIsCompared) {
    SetDifficultyOption(L"Hard");
    pTracker->UpdateDifficulty();
    EXPECT_EQ(pTracker->GetDifficulty(), "Hard");
}

TEST_F(ScenarioTrackerTest, ADifficultyThatIsNoTextCountsAsTheLowest) {
    SetDifficultyOption(L"Hard");
    pTracker->LoadDifficulty();
    // From here the option exists but yields no text. The update treats it as "Easy", level 0,
    // which is below "Hard" and therefore accepted.
    pOptions->bRefuseText = true;
    pTracker->UpdateDifficulty();
    EXPECT_EQ(pTracker->GetDifficulty(), "Easy");

    // The same holds for a first load: the tracker ends with the name "Easy" and not with an empty
    // text, which would mean that no difficulty had been read.
    CRefPtr<CScenarioTracker2> fresh = new CScenarioTracker2;
    fresh->LoadDifficulty();
    EXPECT_EQ(fresh->GetDifficulty(), "Easy");
}

// The duplicate gets its own list with references to the same records. Names, campaign type and
// user player are carried over; the difficulty and the stacks begin empty.
TEST_F(ScenarioTrackerTest, ADuplicateSharesThePlayersButNotTheDifficultyOrTheStacks) {
    SetDifficultyOption(L"Normal");
    pTracker->StartCampaign("Campaign", 2);
    // Without the campaign's own three players: this test adds its own.
    pTracker->RemovePlayer(-1);
    IPlayerScenarioInfo* user = pTracker->AddPlayer(0);
    // A second entry with the same identifier makes the comparison of the lists cover shared
    // identifiers, while the user player must remain the first of the two.
    pTracker->AddPlayer(0);
    pTracker->SetUserPlayer(0);
    pTracker->EnterChapter("Chapter1");
    pTracker->StartMission("Mission1");
    pTracker->PushString(0, "stacked");

    CRefPtr<IScenarioTracker> copy = pTracker->Duplicate();
    // Duplicate gives back the interface; the cast reaches the concrete tracker, and the check
    // stops the test before a null pointer is used.
    auto* duplicate = dynamic_cast<CScenarioTracker2*>(copy.Get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(Listed(duplicate), Listed(pTracker));
    EXPECT_EQ(duplicate->GetUserPlayer(), user);
    EXPECT_EQ(duplicate->GetUserPlayerID(), 0);
    // The names were given as "Campaign", "Chapter1" and "Mission1"; the tracker keeps them in
    // lower case, and the duplicate takes them over in that form.
    EXPECT_EQ(duplicate->GetCampaignName(), "campaign");
    EXPECT_EQ(duplicate->GetChapterName(), "chapter1");
    EXPECT_EQ(duplicate->GetMissionName(), "mission1");
    EXPECT_EQ(duplicate->GetCampaignType(), 2);
    EXPECT_EQ(duplicate->GetDifficulty(), "");
    EXPECT_EQ(duplicate->PopString(0), "");
    EXPECT_EQ(pTracker->PopString(0), "stacked");

    // A player added later is the original's only.
    pTracker->AddPlayer(3);
    EXPECT_EQ(duplicate->GetPlayer(3), nullptr);
    // The copy's own references keep the records alive.
    pTracker = nullptr;
    // If the duplicate held references that do not own, the last owner would have gone with the
    // original, and the record would be emptied and invalid, as after RemovePlayer in the user
    // player test.
    EXPECT_EQ(user->IsValid(), 1);
}

TEST_F(ScenarioTrackerTest, ItsStateComesBackFromASave) {
    // No line of this test loads the difficulty. The steps into the mission pick the option up, so
    // it has to be stored before them.
    SetDifficultyOption(L"Hard");
    pTracker->StartCampaign("Campaign", 2);
    // Without the campaign's own three players: this test adds its own.
    pTracker->RemovePlayer(-1);
    pTracker->AddPlayer(0)->SetName(L"Anna");
    pTracker->AddPlayer(2)->SetName(L"Boris");
    pTracker->AddPlayer(2)->SetName(L"Clara");
    // Two entries carry 2; the first, Boris, becomes the user player. After the load he must again
    // be the second listed record.
    pTracker->SetUserPlayer(2);
    pTracker->EnterChapter("Chapter1");
    pTracker->StartMission("Mission1");
    pTracker->PushString(0, "a");
    pTracker->PushString(0, "b");
    pTracker->PushString(2, "c");
    const Bytes bytes = Save([&](IStructureSaver* saver) { pTracker->Serialize(saver); }, ScenarioFactory());

    CRefPtr<CScenarioTracker2> loaded = new CScenarioTracker2;
    // The loading tracker starts with other players and another user player. This shows that a
    // load replaces the list instead of adding to it, and makes the identifier that is not loaded
    // visible.
    loaded->AddPlayer(9);
    loaded->AddPlayer(4);
    loaded->SetUserPlayer(4);
    loaded->Serialize(Open(bytes, ScenarioFactory()));

    const auto players = Listed(loaded);
    // The loop below indexes `expected` by the number of loaded players, so a wrong size has to
    // stop the test here.
    ASSERT_EQ(players.size(), 3u);
    const std::pair<int, const wchar_t*> expected[] = {{0, L"Anna"}, {2, L"Boris"}, {2, L"Clara"}};
    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(players[i].first, expected[i].first) << i;
        EXPECT_EQ(players[i].second->GetName(), expected[i].second) << i;
    }
    // The user player is the listed record; its identifier is the loader's own.
    EXPECT_EQ(loaded->GetUserPlayer(), players[1].second);
    EXPECT_EQ(loaded->GetUserPlayerID(), 4);
    EXPECT_EQ(loaded->GetCampaignName(), "campaign");
    EXPECT_EQ(loaded->GetChapterName(), "chapter1");
    EXPECT_EQ(loaded->GetMissionName(), "mission1");
    EXPECT_EQ(loaded->GetCampaignType(), 2);
    EXPECT_EQ(loaded->GetDifficulty(), "Hard");
    // "b" was pushed last and comes first: the save keeps the order within a stack as well as its
    // number. Stack 1 was empty and stays in its place between the other two.
    EXPECT_EQ(loaded->PopString(0), "b");
    EXPECT_EQ(loaded->PopString(0), "a");
    EXPECT_EQ(loaded->PopString(1), "");
    EXPECT_EQ(loaded->PopString(2), "c");
}

TEST_F(ScenarioTrackerTest, ASaveWithoutStacksLoadsThreeEmptyStacks) {
    // The function writes no chunk, so the load finds nothing about stacks. The tracker must still
    // end with its full number of them; otherwise the pushes below would be refused as out of
    // range.
    const Bytes bytes = Save([](IStructureSaver*) {}, ScenarioFactory());
    pTracker->Serialize(Open(bytes, ScenarioFactory()));
    for (int stack = 0; stack < NUM_STRING_STACKS; ++stack)
        EXPECT_TRUE(pTracker->PushString(stack, "x")) << stack;
}

// Passing null also shows that the call does not touch the tree it is given.
TEST_F(ScenarioTrackerTest, TheXMLFormHoldsNothing) { EXPECT_EQ(pTracker->SerializeTree(nullptr), 0); }

TEST_F(ScenarioTrackerTest, SlotClassesComeFromUnitClassCodes) {
    // The low digits matter within each group, so the cases sit on the edges: 0x40001 to 0x40006
    // give 1, and their neighbours 0x40000 and 0x40007 give 0. 0x80001 to 0x80004 and 0x100001 to
    // 0x100004 give 2. A code that fits no group, even -1, falls back to 0.
    const std::pair<int, int> cases[] = {
        {0x10003, 3}, {0x10002, 0}, {0x40000, 0},  {0x40001, 1},  {0x40006, 1},  {0x40007, 0}, {0x80001, 2},
        {0x80004, 2}, {0x80005, 0}, {0x100001, 2}, {0x100004, 2}, {0x100005, 0}, {0, 0},       {-1, 0},
    };
    for (const auto& [code, slotClass] : cases)
        EXPECT_EQ(GetSlotClass(code), slotClass) << std::hex << code;
    EXPECT_EQ(GetUnitTypeSlotClass("t34"), 2);
    // A type missing from the database gets 0, the same class as "rifle", and is no error.
    EXPECT_EQ(GetUnitTypeSlotClass("unknown"), 0);
}

TEST_F(ScenarioTrackerTest, TheLeastRecentlyGivenNameComesNext) {
    oStorage.Write("textes\\personals\\personals.xml", PERSONALS);
    // The units are kept because the first one is renamed further down.
    std::vector<CRefPtr<CScenarioUnit>> units;
    std::vector<std::string> names;
    for (Milliseconds now : {100u, 200u, 300u, 400u, 500u}) {
        units.push_back(NamedUnit("t34", "allies", now));
        names.push_back(units.back()->GetNameKey());
    }
    // While unused names remain they are given in file order. At 400 "ivanov" is the oldest, last
    // given at 100, and at 500 it is "petrov", last given at 200.
    EXPECT_EQ(names, (std::vector<std::string>{"ivanov", "petrov", "sidorov", "ivanov", "petrov"}));
    const SPersonalNameUse* ivanov = pTracker->FindNameUse("ivanov");
    ASSERT_NE(ivanov, nullptr);
    EXPECT_EQ(ivanov->name, "ivanov");
    EXPECT_EQ(ivanov->timesGiven, 2);
    EXPECT_EQ(ivanov->bearers, 2);
    // "ivanov" was last given at 400 and "sidorov" at 300; comparing the two avoids relying on the
    // absolute value the tracker stores.
    EXPECT_EQ(ivanov->lastUse, pTracker->FindNameUse("sidorov")->lastUse + 100);

    // Renaming a unit counts one bearer fewer for its old name.
    pTimer->Update(600);
    // At 600 the last uses are 400, 500 and 300, so "sidorov" is next. It then has two bearers,
    // units 0 and 2, and "ivanov" keeps only unit 3.
    pTracker->AssignPersonalName(units[0], "allies");
    EXPECT_EQ(units[0]->GetNameKey(), "sidorov");
    EXPECT_EQ(pTracker->FindNameUse("ivanov")->bearers, 1);
    EXPECT_EQ(pTracker->FindNameUse("sidorov")->bearers, 2);
}

TEST_F(ScenarioTrackerTest, AmongEqualUsesFewerBearersAndThenTheFileDecide) {
    oStorage.Write("textes\\personals\\personals.xml", PERSONALS);
    // Without time passing, every name was last given at the same time.
    CRefPtr<CScenarioUnit> first = NamedUnit("t34", "allies", 0);
    CRefPtr<CScenarioUnit> second = NamedUnit("t34", "allies", 0);
    // "ivanov" has been given once and the other two not at all. Those two are equal in everything
    // counted, so the earlier one in the file wins.
    EXPECT_EQ(second->GetNameKey(), "petrov");
    pTracker->AssignPersonalName(first, "allies");
    // Ivanov has now no bearer, but was given as often as petrov; sidorov
    // was never given.
    EXPECT_EQ(first->GetNameKey(), "sidorov");
    // Each of the three has now been given once. "petrov" and "sidorov" have a bearer and "ivanov"
    // has none, so the number of bearers decides.
    EXPECT_EQ(NamedUnit("t34", "allies", 0)->GetNameKey(), "ivanov");
}

// A side that matches but lacks the class does not end the search: for "zis3" it passes the first
// allied item, which has only Tank and Other, and finds Artillery in the later one. No match gives
// an empty name.
TEST_F(ScenarioTrackerTest, ANameComesFromTheFirstMatchingSideAndClass) {
    oStorage.Write("textes\\personals\\personals.xml", PERSONALS);
    struct SCase {
        const char* type;
        const char* side;
        const char* name;
    };
    const SCase cases[] = {
        {"t34", "axis", "schmidt"},
        // The first allied side has no guns; the second does.
        {"zis3", "allies", "popov"},
        {"rifle", "allies", "smirnov"},
        {"zis3", "axis", ""},
        // Slot class 3 is in no file.
        {"truck", "allies", ""},
        // Sides are compared exactly, and lower-cased when read.
        {"t34", "Allies", ""},
        {"t34", "", ""},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(pTracker->ChoosePersonalName(test.type, test.side), test.name)
            << test.type << " " << test.side;
}

// A missing file is not remembered as a final answer: the same tracker finds the names once the
// file is there, and a unit with an empty name can be named again.
TEST_F(ScenarioTrackerTest, WithoutTheNamesFileUnitsGetAnEmptyNameUntilItAppears) {
    CRefPtr<CScenarioUnit> unit = NamedUnit("t34", "allies", 10);
    EXPECT_EQ(unit->GetNameKey(), "");
    oStorage.Write("textes\\personals\\personals.xml", PERSONALS);
    pTracker->AssignPersonalName(unit, "allies");
    EXPECT_EQ(unit->GetNameKey(), "ivanov");
}

TEST_F(ScenarioTrackerTest, NameUsesAndTemplatesComeBackFromASave) {
    oStorage.Write("textes\\personals\\personals.xml", PERSONALS);
    NamedUnit("t34", "allies", 100);
    NamedUnit("t34", "allies", 250);
    NamedUnit("zis3", "allies", 300);
    // Templates come from a campaign's description; a save written with two
    // brings them.
    const Bytes templates = Save([](IStructureSaver* saver) {
        std::vector<std::string> names = {"temp1", "temp2"};
        // The number must be the one under which the tracker reads its templates, as chunks are
        // found by number.
        saver->StartChunk(10);
        SerializeStringVectorBody(saver, names);
        saver->FinishChunk();
    });
    // This load follows the naming on purpose. The bytes hold no name uses, and the tracker keeps
    // the ones it has, as the lookups further down require.
    pTracker->Serialize(Open(templates));
    ASSERT_EQ(pTracker->GetNumTemplates(), 2);
    const Bytes bytes = Save([&](IStructureSaver* saver) { pTracker->Serialize(saver); }, ScenarioFactory());

    CRefPtr<CScenarioTracker2> loaded = new CScenarioTracker2;
    loaded->Serialize(Open(bytes, ScenarioFactory()));
    ASSERT_EQ(loaded->GetNumTemplates(), 2);
    EXPECT_EQ(*loaded->GetTemplate(0), "temp1");
    EXPECT_EQ(*loaded->GetTemplate(1), "temp2");
    // Both neighbours of the valid indices 0 and 1 give null, so a caller can count upwards until
    // null.
    EXPECT_EQ(loaded->GetTemplate(2), nullptr);
    EXPECT_EQ(loaded->GetTemplate(-1), nullptr);
    // The empty name has a record too, although the file contains none: a unit's first name
    // replaces its empty one.
    for (const char* name : {"", "ivanov", "petrov", "popov"}) {
        const SPersonalNameUse* saved = pTracker->FindNameUse(name);
        const SPersonalNameUse* read = loaded->FindNameUse(name);
        ASSERT_NE(saved, nullptr) << name;
        ASSERT_NE(read, nullptr) << name;
        EXPECT_EQ(std::tie(read->name, read->lastUse, read->timesGiven, read->bearers),
                  std::tie(saved->name, saved->lastUse, saved->timesGiven, saved->bearers))
            << name;
    }
    // A name gets its record when it is first used, and "sidorov" was not given before the save.
    EXPECT_EQ(loaded->FindNameUse("sidorov"), nullptr);
    // The names already given keep counting after the load.
    CRefPtr<CScenarioUnit> next = new CScenarioUnit;
    next->SetName("t34");
    pTimer->Update(400);
    loaded->AssignPersonalName(next, "allies");
    // "ivanov" was given at 100 and "petrov" at 250, so the unused name is next. A tracker that
    // had lost the uses would begin again with "ivanov".
    EXPECT_EQ(next->GetNameKey(), "sidorov");
}

TEST_F(ScenarioTrackerTest, ALoadRunsOnlyTheScriptTheChapterNames) {
    oStorage.Write("scripts\\chapter1.lua", "loaded = 1");
    oStorage.Write("scripts\\other.lua", "loaded = 2");
    // The chapter spells its script with capitals and the save in lower case; the first case
    // passes only if that difference does not count.
    pTypes->AddChapter("chapter1", "Scripts\\Chapter1");
    struct SCase {
        const char* chapter;
        const char* script;
        const char* kept;
    };
    // The script in the save runs only if the saved chapter exists and names that same script.
    // Another script, an unknown chapter or an empty script name leaves the tracker with no script
    // at all.
    const SCase cases[] = {
        {"chapter1", "scripts\\chapter1", "scripts\\chapter1"},
        {"chapter1", "scripts\\other", ""},
        {"chapter2", "scripts\\chapter1", ""},
        {"chapter1", "", ""},
    };
    for (const SCase& test : cases) {
        const Bytes bytes = Save([&](IStructureSaver* saver) {
            std::string script = test.script;
            std::string chapter = test.chapter;
            SerializeString(saver, 5, script);
            SerializeString(saver, 7, chapter);
        });
        CRefPtr<CScenarioTracker2> loaded = new CScenarioTracker2;
        // A script of its own that the load closes.
        ASSERT_TRUE(loaded->LoadScript("scripts\\other"));
        loaded->Serialize(Open(bytes));
        EXPECT_EQ(loaded->GetScriptName(), test.kept) << test.chapter << " " << test.script;
        EXPECT_EQ(loaded->GetScript() != nullptr, *test.kept != '\0') << test.chapter << " " << test.script;
        if (loaded->GetScript() == nullptr)
            continue;
        lua_State* state = loaded->GetScript()->GetState();
        lua_getglobal(state, "loaded");
        // Lua gives 0 for a global that was not set, so 1 proves that chapter1.lua ran. The pop
        // afterwards takes back the value that lua_getglobal pushed.
        EXPECT_EQ(lua_tonumber(state, -1), 1);
        lua_pop(state, 1);
    }
}

// The script counts its own runs. 1 means it ran once in a new state; a shared state would give 2,
// and a new state without a run would give 0. No chapter has been entered here, so duplicating
// does not depend on one as loading does.
TEST_F(ScenarioTrackerTest, ADuplicateRunsTheChapterScriptInAStateOfItsOwn) {
    oStorage.Write("scripts\\chapter1.lua", "runs = (runs or 0) + 1");
    ASSERT_TRUE(pTracker->LoadScript("scripts\\chapter1"));
    CRefPtr<IScenarioTracker> copy = pTracker->Duplicate();
    auto* duplicate = dynamic_cast<CScenarioTracker2*>(copy.Get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->GetScriptName(), "scripts\\chapter1");
    ASSERT_NE(duplicate->GetScript(), nullptr);
    EXPECT_NE(duplicate->GetScript(), pTracker->GetScript());
    lua_State* state = duplicate->GetScript()->GetState();
    lua_getglobal(state, "runs");
    EXPECT_EQ(lua_tonumber(state, -1), 1);
    lua_pop(state, 1);
}

// A tracker's save that lists the players {id, record}, as the tracker writes
// them, and nothing else.
Bytes SavedPlayers(const std::vector<std::pair<int, IRefCount*>>& entries) {
    // An outer chunk 1 holds one chunk 1 for each entry, and in it the identifier as four bytes of
    // data under 1 and the record under 2. Each StartChunk needs its FinishChunk, or later entries
    // would end up inside earlier ones.
    return Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            for (const auto& [id, record] : entries) {
                int stored = id;
                saver->StartChunk(1);
                saver->DataChunk(1, &stored, 4);
                saver->StartChunk(2);
                saver->StoreObject(record);
                saver->FinishChunk();
                saver->FinishChunk();
            }
            saver->FinishChunk();
        },
        ScenarioFactory());
}

TEST_F(ScenarioTrackerTest, ASavedEntryWithoutAPlayerRecordIsDropped) {
    CRefPtr<CMissionStatistics> notAPlayer = new CMissionStatistics;
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo(L"Anna");
    // Entry 4 holds an object of another kind and entry 5 none. Both are left out, identifier
    // included, so the list has no entry with a null record. Player 1, added before the load, is
    // replaced as well.
    const Bytes bytes = SavedPlayers({{4, notAPlayer}, {5, nullptr}, {6, player}});
    pTracker->AddPlayer(1);
    pTracker->Serialize(Open(bytes, ScenarioFactory()));
    const auto players = Listed(pTracker);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].first, 6);
    EXPECT_EQ(players[0].second->GetName(), L"Anna");
}

// Each entry keeps its record by an owning reference: a save that lists one
// record more often than an owning count can take fills only the readers'
// share of it, and the load says once how many entries it left out.
TEST_F(ScenarioTrackerTest, ARecordListedPastItsOwningCountIsLeftOutOfTheLastEntries) {
    constexpr int ENTRIES = 4096;
    // Some counts are held back from readers, so the limit lies below the field's maximum. The
    // test needs ENTRIES to be greater than this value.
    constexpr uint32_t READABLE = REF_FIELD_MAX - REF_KEPT_FREE;
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo(L"Anna");
    const Bytes bytes = SavedPlayers(std::vector<std::pair<int, IRefCount*>>(ENTRIES, {7, player.Get()}));

    CRefPtr<IStructureSaver> saver = Open(bytes, ScenarioFactory());
    // The capture has to start before the load, or the message would be missed.
    const CDebugOutputCapture output;
    pTracker->Serialize(saver);
    // The saver is let go before the list, the count and the output are examined, so that they
    // show the finished load.
    saver.Reset();
    const auto players = Listed(pTracker);
    ASSERT_EQ(players.size(), READABLE);
    const uint32_t word = dynamic_cast<CRefCountWord&>(*players.front().second).GetRefCountWord();
    // Each entry that was kept accounts for one owning reference. The raw pointers in `players`
    // add none, and `player` refers to the object that was saved, not to the loaded one.
    EXPECT_EQ(ReferencesOfKind(word, REF_OWNING), READABLE);
    // Compares the whole output, so a message for each dropped entry would fail. The difference is
    // unsigned because READABLE is, which fits %u.
    EXPECT_EQ(output.Text(), FormatString("Saved game: %u places name an object more often than it can be "
                                          "held - they are left without it\n",
                                          ENTRIES - READABLE));
}
