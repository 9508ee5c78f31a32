/*
 * Checks a player's scenario record against small data files written for each test. A party name
 * leads to a general party through partys.xml, that general party names the ranks.xml to read, and
 * the experience is then placed among its ranks; localized names come from the text manager, and a
 * missing one is reported on the console's chat channel. Campaign, chapter and mission statistics
 * are attached in that order, and a new mission also starts the lists of new things afresh. The
 * last tests cover saving, loading and the loss of the last owner. Tests that depend on an exact
 * random draw seed the shared generator themselves.
 */
#include "game/scenario/PlayerScenarioInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <string>
#include <vector>

#include "base/Random.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/shell/text/TextManager.h"
#include "kavio/services/ConsoleBuffer.h"
#include "tests/game/scenario/ScenarioTestSupport.h"
#include "tests/game/shell/text/TextFixture.h"

namespace {

// The channel on which the record reports a missing party name; ChatLines reads this one alone.
constexpr int CHAT_CHANNEL = 4;

// Builds a ranks file in the order given. One name yields three distinct fields, such as
// "key.private", "private" and "private.dds", so a test can tell if a loader mixes them up.
// Nothing is sorted or merged, which lets a test write two ranks with the same start.
std::string Ranks(const std::vector<std::pair<double, std::string>>& ranks) {
    std::string items;
    for (const auto& [experience, name] : ranks)
        items += "<item ExperienceNeeded=\"" + std::to_string(experience) + "\"><RankKey>key." + name +
                 "</RankKey><FullText>" + name + "</FullText><Picture>" + name + ".dds</Picture></item>";
    return "<base><Ranks>" + items + "</Ranks></base>";
}

// The data the player records read, in a folder storage: parties, ranks of
// the general parties "allies" (0, 100, 300), "axis" (20, 100, 300) and
// "equal" (100, 100, 300), and the localized names of "ussr" and "usa".
class PlayerScenarioInfoTest : public testing::Test {
protected:
    // Writes the files first and initialises the text manager last, when the storage, the
    // opponents' texts and both registry slots are in place.
    PlayerScenarioInfoTest() {
        // "USSR" and "Allies" are in mixed case on purpose, since lookups must match them with
        // "ussr" and "allies". Germany is listed here but has no opponents text, and "japan" is
        // left out altogether, so the two fail at different steps.
        oStorage.Write("partys.xml",
                       "<base><PartyInfo>"
                       "<item><PartyName>USSR</PartyName><GeneralPartyName>Allies</GeneralPartyName></item>"
                       "<item><PartyName>usa</PartyName><GeneralPartyName>allies</GeneralPartyName></item>"
                       "<item><PartyName>germany</PartyName><GeneralPartyName>axis</GeneralPartyName></item>"
                       "<item><PartyName>nowhere</PartyName><GeneralPartyName>equal</GeneralPartyName></item>"
                       "<item><PartyName>neutral</PartyName><GeneralPartyName>empty</GeneralPartyName></item>"
                       "</PartyInfo></base>");
        oStorage.Write("medals\\allies\\ranks.xml",
                       Ranks({{0, "private"}, {100, "sergeant"}, {300, "captain"}}));
        // The first rank starts at 20 instead of 0, so that an experience below it can be tried.
        oStorage.Write("medals\\axis\\ranks.xml",
                       Ranks({{20, "schuetze"}, {100, "feldwebel"}, {300, "hauptmann"}}));
        // Two ranks share the start 100, which makes the span of the first one zero and would
        // divide by zero in a plain progress formula.
        oStorage.Write("medals\\equal\\ranks.xml", Ranks({{100, "first"}, {100, "second"}, {300, "third"}}));
        // A file with an empty list is a different case from no file at all: the empty list gives
        // rank 0 at full progress, the missing file leaves the earlier rank in place.
        oStorage.Write("medals\\empty\\ranks.xml", "<base><Ranks/></base>");
        oStorage.Write("textes\\opponents\\ussr.txt", Utf16File(L"Soviet Union"));
        oStorage.Write("textes\\opponents\\usa.txt", Utf16File(L"United States"));
        pTexts->Init();
    }

    // Every line of the chat channel, as "text #AARRGGBB".
    std::vector<std::string> ChatLines() { return ConsoleLines(pConsole, CHAT_CHANNEL); }

    // A player of the party at the experience.
    static CRefPtr<CPlayerScenarioInfo> Player(const char* party, double experience) {
        // The party goes first, so that its ranks are known when the experience arrives. The
        // record may come back with its rank change flagged, as it does for "ussr" at 150, which
        // moves from rank 0 to rank 1.
        CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
        player->SetParty(party);
        player->SetExperience(experience);
        return player;
    }

    // Members are built in this order and destroyed in reverse: the storage exists before the text
    // manager and the console, and each slot is gone before the test drops its own reference to
    // the object registered in it.
    CMainStorage oStorage{EStorageKind::FOLDER};
    CRefPtr<CTextManager> pTexts = new CTextManager;
    CRegistrySlot oTextsSlot{SINGLETON_TEXT_MANAGER, pTexts};
    CRefPtr<CConsoleBuffer> pConsole = new CConsoleBuffer;
    CRegistrySlot oConsoleSlot{SINGLETON_CONSOLE_BUFFER, pConsole};
};

// Pins the defaults that other code may test for: -1 stands for no color, and the skills have no
// keys until InitSkills is called.
TEST_F(PlayerScenarioInfoTest, ANewRecordIsEmpty) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    EXPECT_EQ(player->GetColor(), -1);
    EXPECT_EQ(player->GetSide(), 0);
    EXPECT_EQ(player->GetNameText(), nullptr);
    EXPECT_EQ(player->GetSkill(0).key, "");
    EXPECT_EQ(player->GetRankInfo().rank, 0);
    EXPECT_EQ(player->GetNumUnits(), 0);
    for (int slot = 0; slot < NUM_MEDAL_SLOTS; ++slot)
        EXPECT_EQ(player->GetMedal(slot), "") << slot;
    EXPECT_EQ(player->GetCampaignStatistics(), nullptr);
}

// The text object is made by the first SetName and then changed in place. Whoever holds the
// pointer sees "Boris" without asking again, so a rename must not replace the object.
TEST_F(PlayerScenarioInfoTest, TheNameIsKeptInAText) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->SetName(L"Anna");
    IText* text = player->GetNameText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), L"Anna");
    player->SetName(L"Boris");
    EXPECT_EQ(player->GetName(), L"Boris");
    EXPECT_EQ(player->GetNameText(), text);
    EXPECT_STREQ(text->GetText(), L"Boris");
}

TEST_F(PlayerScenarioInfoTest, SkillsStayBetweenTheFloorAndOne) {
    // The 38th step above the floor: 0.35 + 38 * 0.0000015259259 is about 0.350058. 32767 such
    // steps add up to 0.05, the whole width from 0.35 to 0.4.
    const float draw38 = 0.35f + 38 * 1.5259259e-6f;
    const struct {
        float value;
        float expected;
    } cases[] = {
        {1.7f, 1.0f}, {1.0f, 1.0f}, {0.41f, 0.41f}, {0.4f, draw38}, {0.0f, draw38}, {-3.0f, draw38},
    };
    // Values above 1 are cut to 1. A value of 0.4 or less is replaced by a random one just above
    // the floor, so 0.41 is kept while 0.4 itself is already redrawn.
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->InitSkills();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Gives the next call a known previous value. It has to come before the seeding, so that
        // the call under test is the first one after the seed.
        player->SetSkill(2, 0.8f);
        // The first draw after seed 0 is 38.
        SetRandomSeed(0);
        player->SetSkill(2, c.value);
        EXPECT_FLOAT_EQ(player->GetSkill(2).value, c.expected);
        EXPECT_FLOAT_EQ(player->GetSkill(2).previousValue, 0.8f);
        EXPECT_GE(player->GetSkill(2).value, 0.35f);
    }
    // Every draw lands between 0.35 and 0.4.
    SetRandomSeed(12345);
    // 0.1 lies below the limit, so each pass makes a new draw. The assertions stop at the first
    // bad value instead of reporting up to a thousand.
    for (int i = 0; i < 1000; ++i) {
        player->SetSkill(0, 0.1f);
        ASSERT_GE(player->GetSkill(0).value, 0.35f);
        ASSERT_LE(player->GetSkill(0).value, 0.4f);
    }
}

TEST_F(PlayerScenarioInfoTest, TheSixSkillsStartAtTheFloor) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->InitSkills();
    const char* keys[] = {"Textes\\PlayerSkills\\Tactics",     "Textes\\PlayerSkills\\Logistics",
                          "Textes\\PlayerSkills\\Carefulness", "Textes\\PlayerSkills\\Staff",
                          "Textes\\PlayerSkills\\ArtOfWar",    "Textes\\PlayerSkills\\Duty"};
    // The comparison is exact because InitSkills sets the plain floor, without the random part
    // that SetSkill adds to low values. The order of the keys fixes which index means which skill.
    for (int index = 0; index < NUM_PLAYER_SKILLS; ++index) {
        EXPECT_EQ(player->GetSkill(index).key, keys[index]);
        EXPECT_EQ(player->GetSkill(index).value, 0.35f);
        EXPECT_EQ(player->GetSkill(index).previousValue, 0.35f);
    }
}

TEST_F(PlayerScenarioInfoTest, AnUpperCasePartyFindsItsGeneralPartyAndName) {
    const struct {
        const char* party;
        const char* general;
        const wchar_t* text;
    } cases[] = {
        {"USSR", "allies", L"Soviet Union"},
        {"Usa", "allies", L"United States"},
        {"Germany", "axis", nullptr},
        {"Japan", "japan", nullptr},
    };
    // One console serves all the cases, yet "Japan" expects a single line after "Germany" has
    // already produced one. This works because reading the lines also takes them out of the
    // buffer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.party);
        CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
        // The party is stored in lower case, and that form is used for the lookup and in the
        // message. A party absent from partys.xml becomes its own general party, as "Japan" gives
        // "japan".
        player->SetParty(c.party);
        std::string lower = c.party;
        ToLower(lower);
        EXPECT_EQ(player->GetParty(), lower);
        EXPECT_EQ(player->GetGeneralParty(), c.general);
        if (c.text != nullptr) {
            ASSERT_NE(player->GetPartyText(), nullptr);
            EXPECT_STREQ(player->GetPartyText()->GetText(), c.text);
            EXPECT_EQ(ChatLines(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(player->GetPartyText(), nullptr);
            EXPECT_EQ(ChatLines(), std::vector<std::string>{"Can't find localized party name for \"" + lower +
                                                            "\" #FFFF0000"});
        }
    }
}

TEST_F(PlayerScenarioInfoTest, WithoutAPartiesFileEachPartyIsItsOwnGeneralParty) {
    // Takes over as the main storage until the end of the test. With the fixture's files the
    // answer would be "allies", so "ussr" shows that the empty folder was the one consulted.
    CMainStorage empty{EStorageKind::FOLDER};
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->SetParty("USSR");
    EXPECT_EQ(player->GetGeneralParty(), "ussr");
}

// Progress is the share of the way from the current rank's start to the next one's. For "ussr" at
// 150 that is (150 - 100) / (300 - 100) = 0.25; for "germany" at 10 it is (10 - 20) / (100 - 20) =
// -0.125, so values below the first start are not clamped to 0. The top rank has no next start and
// reports 1.
TEST_F(PlayerScenarioInfoTest, TheExperienceFindsItsRankAndProgress) {
    const struct {
        const char* party;
        double experience;
        int rank;
        const char* name;
        float progress;
    } cases[] = {
        {"ussr", 0, 0, "private", 0.0f},
        {"ussr", 50, 0, "private", 0.5f},
        {"ussr", 150, 1, "sergeant", 0.25f},
        {"ussr", 299.5, 1, "sergeant", 0.9975f},
        {"ussr", 300, 2, "captain", 1.0f},
        {"ussr", 1e9, 2, "captain", 1.0f},
        {"ussr", -50, 0, "private", -0.5f},
        // Rank 0's own start is never compared.
        {"germany", 10, 0, "schuetze", -0.125f},
        {"germany", 50, 0, "schuetze", 0.375f},
        // Two ranks that begin together leave nothing to progress through.
        {"nowhere", 50, 0, "first", 0.0f},
        {"nowhere", 200, 1, "second", 0.5f},
        // No ranks at all: the player stays at the top rank 0.
        {"neutral", 150, 0, "", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.party << " " << c.experience);
        CRefPtr<CPlayerScenarioInfo> player = Player(c.party, c.experience);
        // SetExperience has already worked out the rank, so a reference to the stored result is
        // enough here.
        const SPlayerRankInfo& rank = player->GetRankInfo();
        EXPECT_EQ(rank.rank, c.rank);
        EXPECT_FLOAT_EQ(rank.progress, c.progress);
        EXPECT_EQ(rank.FullText, c.name);
        // An empty expected name stands for no rank entry, and then key and picture must be empty
        // too, without the "key." and ".dds" that Ranks adds.
        EXPECT_EQ(rank.RankKey, *c.name != '\0' ? std::string("key.") + c.name : "");
        EXPECT_EQ(rank.Picture, *c.name != '\0' ? std::string(c.name) + ".dds" : "");
    }
}

// SetExperience returns the state of the flag, not whether this very call changed the rank: going
// from 150 to 200 stays in rank 1 and still returns true.
TEST_F(PlayerScenarioInfoTest, ARankChangeStaysFlaggedUntilReset) {
    CRefPtr<CPlayerScenarioInfo> player = Player("ussr", 0);
    EXPECT_FALSE(player->IsRankChanged());

    EXPECT_TRUE(player->SetExperience(150));
    EXPECT_EQ(player->GetRankInfo().previousProgress, 0.0f);
    EXPECT_TRUE(player->SetExperience(200));
    // The previous progress is still that of experience 0, not the 0.25 reached at 150. While a
    // change is flagged, it keeps the value from before the change.
    EXPECT_EQ(player->GetRankInfo().previousProgress, 0.0f);

    player->ResetRankChanged();
    EXPECT_FALSE(player->SetExperience(250));
    // After the reset the previous progress follows again: 200 gave (200 - 100) / 200 = 0.5, and
    // 250 now gives 0.75.
    EXPECT_FLOAT_EQ(player->GetRankInfo().previousProgress, 0.5f);
    EXPECT_FLOAT_EQ(player->GetRankInfo().progress, 0.75f);

    EXPECT_TRUE(player->SetExperience(400));
    // Back to no experience is no rank change.
    EXPECT_FALSE(player->SetExperience(0));
    // Dropping from rank 2 to rank 0 also clears the flag that the step to 400 had set.
    EXPECT_FALSE(player->IsRankChanged());
    EXPECT_EQ(player->GetRankInfo().rank, 0);
}

TEST_F(PlayerScenarioInfoTest, WithoutRanksTheRankStaysAsItWas) {
    CRefPtr<CPlayerScenarioInfo> player = Player("ussr", 150);
    ASSERT_TRUE(player->IsRankChanged());
    // "japan" has no ranks file.
    player->SetParty("japan");
    // 400 would be the top rank among the allies. With no ranks to search, the rank, its texts,
    // its progress and the flag all stay from 150, so the true returned by IsRankChanged is the
    // old change.
    EXPECT_FALSE(player->SetExperience(400));
    EXPECT_TRUE(player->IsRankChanged());
    EXPECT_EQ(player->GetRankInfo().rank, 1);
    EXPECT_EQ(player->GetRankInfo().FullText, "sergeant");
    EXPECT_FLOAT_EQ(player->GetRankInfo().progress, 0.25f);
}

// SetParty places the experience again by itself, with no further SetExperience. Rank 1 and
// progress 0.25 are the same in both parties, so the rank's name is what proves the switch.
TEST_F(PlayerScenarioInfoTest, ANewPartyPlacesTheExperienceAmongItsRanks) {
    CRefPtr<CPlayerScenarioInfo> player = Player("ussr", 150);
    player->SetParty("germany");
    EXPECT_EQ(player->GetRankInfo().FullText, "feldwebel");
    EXPECT_FLOAT_EQ(player->GetRankInfo().progress, 0.25f);
}

// Owned and new upgrades are two separate lists, and a repeated name is added to neither.
TEST_F(PlayerScenarioInfoTest, DepotUpgradesAreListedOnce) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    for (const char* name : {"t34", "kv1", "t34"})
        player->AddDepotUpgrade(name);
    ASSERT_EQ(player->GetNumDepotUpgrades(), 2);
    ASSERT_EQ(player->GetNumNewDepotUpgrades(), 2);
    EXPECT_EQ(player->GetDepotUpgrade(1), "kv1");

    // Removal touches the owned list alone: "kv1" moves from index 1 to index 0, while "t34" is
    // still reported as new. Indices taken before a removal are therefore stale.
    player->RemoveDepotUpgrade("t34");
    ASSERT_EQ(player->GetNumDepotUpgrades(), 1);
    EXPECT_EQ(player->GetDepotUpgrade(0), "kv1");
    EXPECT_EQ(player->GetNewDepotUpgrade(0), "t34");

    player->SelectDepotUpgrade(0);
    EXPECT_EQ(player->GetCurrentUpgrade(), "kv1");
    player->ClearNewDepotUpgrades();
    EXPECT_EQ(player->GetNumNewDepotUpgrades(), 0);
}

TEST_F(PlayerScenarioInfoTest, AMedalSlotHoldsTheLastMedalAndCountsAsNewOnce) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    // "silver" replaces "bronze" in slot 3 and also in the list of new medals, which ends up with
    // two entries instead of three. Medal names are compared with their case, so "Gold" is not
    // found.
    player->AddMedal("bronze", 3);
    player->AddMedal("silver", 3);
    player->AddMedal("gold", 0);

    EXPECT_EQ(player->GetMedal(3), "silver");
    EXPECT_TRUE(player->HasMedal("gold"));
    EXPECT_FALSE(player->HasMedal("bronze"));
    EXPECT_FALSE(player->HasMedal("Gold"));
    ASSERT_EQ(player->GetNumNewMedals(), 2);
    EXPECT_EQ(player->GetNewMedal(0), "silver");
    EXPECT_EQ(player->GetNewMedal(1), "gold");
}

// Wrong indices must neither read nor change anything. Each list is first given content, so that a
// stray write would show in the checks at the end.
TEST_F(PlayerScenarioInfoTest, IndicesOutsideTheListsAnswerNothing) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->InitSkills();
    player->AddUnit("rifleman");
    player->AddMedal("gold", 0);
    player->AddDepotUpgrade("t34");
    player->SelectDepotUpgrade(0);
    // 6 is the first index past the six skills and the six medal slots, and the two extremes catch
    // index arithmetic that overflows. Reads answer with an empty name or a zero skill value.
    for (const int index : {-1, 6, 7, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        player->AddMedal("stolen", index);
        player->SetSkill(index, 0.9f);
        player->SelectDepotUpgrade(index);
        EXPECT_EQ(player->GetMedal(index), "");
        EXPECT_EQ(player->GetSkill(index).key, "");
        EXPECT_EQ(player->GetSkill(index).value, 0.0f);
    }
    // The unit, medal and upgrade lists hold one entry each, so 1 is already the first index
    // outside them.
    for (const int index : {-1, 1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(player->GetUnit(index), nullptr);
        EXPECT_EQ(player->GetNewUnit(index), nullptr);
        EXPECT_EQ(player->GetNewMedal(index), "");
        EXPECT_EQ(player->GetDepotUpgrade(index), "");
        EXPECT_EQ(player->GetNewDepotUpgrade(index), "");
    }
    EXPECT_FALSE(player->HasMedal("stolen"));
    EXPECT_EQ(player->GetNumNewMedals(), 1);
    // The rejected selections must leave the earlier choice standing instead of clearing it.
    EXPECT_EQ(player->GetCurrentUpgrade(), "t34");
    for (int index = 0; index < NUM_PLAYER_SKILLS; ++index)
        EXPECT_EQ(player->GetSkill(index).value, 0.35f) << index;
}

// A unit's index is its position in the list, in order of adding. Starting a mission empties the
// list of new units but leaves the units themselves.
TEST_F(PlayerScenarioInfoTest, UnitsKeepTheirPlaceAndAreNewUntilTheNextMission) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    IScenarioUnit* first = player->AddUnit("rifleman");
    IScenarioUnit* second = player->AddUnit("tank");
    ASSERT_EQ(player->GetNumUnits(), 2);
    EXPECT_EQ(player->GetUnit(1), second);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(second->GetName(), "tank");
    ASSERT_EQ(player->GetNumNewUnits(), 2);
    EXPECT_EQ(player->GetNewUnit(0), first);

    player->AddMissionStatistics(new CMissionStatistics);
    EXPECT_EQ(player->GetNumNewUnits(), 0);
    EXPECT_EQ(player->GetNumUnits(), 2);
}

// The campaign is set before the chapter, and the chapter before the missions, because each is
// attached below the current one above it.
TEST_F(PlayerScenarioInfoTest, MissionsGrowTheStatisticsAndBracketTheUnits) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    CRefPtr<CCampaignStatistics> campaign = new CCampaignStatistics;
    player->SetCampaignStatistics(campaign);
    CRefPtr<CChapterStatistics> chapter = new CChapterStatistics;
    player->AddChapterStatistics(chapter);
    IScenarioUnit* unit = player->AddUnit("rifleman");
    ASSERT_EQ(campaign->GetChild(0), chapter.Get());
    EXPECT_EQ(player->GetChapterStatistics(), chapter.Get());
    EXPECT_EQ(player->GetMissionStatistics(), nullptr);

    const int results[] = {0, 1};
    for (const int result : results) {
        SCOPED_TRACE(result);
        // The medal is added before the mission starts, so that there is something to clear when
        // the count of new medals is checked below.
        player->AddMedal("gold", 1);
        player->SetExperience(0);
        CRefPtr<CMissionStatistics> mission = new CMissionStatistics;
        player->AddMissionStatistics(mission);
        EXPECT_EQ(player->GetMissionStatistics(), mission.Get());
        EXPECT_EQ(player->GetNumNewMedals(), 0);
        EXPECT_FALSE(player->IsRankChanged());
        // The gain falls between AddMissionStatistics and SetMissionResult, which bracket the
        // mission: the result decides whether the gain stays or is taken back.
        unit->AddValue(UNIT_VALUE_EXPERIENCE, 10);
        player->SetMissionResult(result);
        EXPECT_EQ(mission->GetResult(), result);
    }
    // The won mission kept its experience, the lost one did not.
    EXPECT_EQ(unit->GetValue(UNIT_VALUE_EXPERIENCE), 10);
    EXPECT_EQ(chapter->GetNumChildren(), 2);

    // A new campaign forgets the chapter and the mission.
    player->SetCampaignStatistics(new CCampaignStatistics);
    EXPECT_EQ(player->GetChapterStatistics(), nullptr);
    EXPECT_EQ(player->GetMissionStatistics(), nullptr);
    // The record was the campaign's owner. The test's own reference keeps the memory alive, so the
    // object can still be asked, but it is no longer valid.
    EXPECT_FALSE(campaign->IsValid());
}

// Fills the fields with values that differ from their defaults, so that one missing from the save
// cannot pass unnoticed.
TEST_F(PlayerScenarioInfoTest, APlayerComesBackFromASave) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->InitSkills();
    player->SetName(L"Anna");
    player->SetParty("USSR");
    player->SetSide(2);
    player->SetColor(0x7F102030);
    player->SetSkill(1, 0.75f);
    player->SetExperience(150);
    CRefPtr<CCampaignStatistics> campaign = new CCampaignStatistics;
    campaign->Init("campaign", 4);
    player->SetCampaignStatistics(campaign);
    player->AddChapterStatistics(new CChapterStatistics);
    IScenarioUnit* unit = player->AddUnit("rifleman");
    CRefPtr<CMissionStatistics> mission = new CMissionStatistics;
    player->AddMissionStatistics(mission);
    unit->AddValue(UNIT_VALUE_EXPERIENCE, 30);
    // Added after the mission has started, since AddMissionStatistics clears the new medals; this
    // one must come back as new, while the unit added earlier must not.
    player->AddMedal("gold", 4);
    player->AddDepotUpgrade("t34");
    player->AddDepotUpgrade("kv1");
    player->SelectDepotUpgrade(1);
    // Separates the two lists before saving: all three upgrades are owned, but "is2" alone is new.
    player->ClearNewDepotUpgrades();
    player->AddDepotUpgrade("is2");

    CRefPtr<CPlayerScenarioInfo> loaded = RoundTrip(player.Get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), L"Anna");
    ASSERT_NE(loaded->GetNameText(), nullptr);
    EXPECT_STREQ(loaded->GetNameText()->GetText(), L"Anna");
    EXPECT_EQ(loaded->GetParty(), "ussr");
    EXPECT_EQ(loaded->GetGeneralParty(), "allies");
    // A saved game keeps the text manager's texts by name; here the
    // reference alone comes back.
    EXPECT_NE(loaded->GetPartyText(), nullptr);
    EXPECT_EQ(loaded->GetSide(), 2);
    EXPECT_EQ(loaded->GetColor(), 0x7F102030);
    // Skill 1 has the value 0.75 and the previous value 0.35, so a loader that restores one from
    // the other fails here.
    for (int index = 0; index < NUM_PLAYER_SKILLS; ++index) {
        EXPECT_EQ(loaded->GetSkill(index).key, player->GetSkill(index).key);
        EXPECT_EQ(loaded->GetSkill(index).value, player->GetSkill(index).value);
        EXPECT_EQ(loaded->GetSkill(index).previousValue, player->GetSkill(index).previousValue);
    }
    EXPECT_EQ(loaded->GetRankInfo().rank, 1);
    EXPECT_EQ(loaded->GetRankInfo().RankKey, "key.sergeant");
    EXPECT_EQ(loaded->GetRankInfo().FullText, "sergeant");
    // The picture is looked up again with the ranks.
    EXPECT_EQ(loaded->GetRankInfo().Picture, "");
    EXPECT_FLOAT_EQ(loaded->GetRankInfo().progress, 0.25f);
    EXPECT_FALSE(loaded->IsRankChanged());
    ASSERT_EQ(loaded->GetNumUnits(), 1);
    EXPECT_EQ(loaded->GetUnit(0)->GetName(), "rifleman");
    EXPECT_EQ(loaded->GetUnit(0)->GetValue(UNIT_VALUE_EXPERIENCE), 30);
    EXPECT_EQ(loaded->GetNumNewUnits(), 0);
    EXPECT_EQ(loaded->GetMedal(4), "gold");
    ASSERT_EQ(loaded->GetNumNewMedals(), 1);
    EXPECT_EQ(loaded->GetNewMedal(0), "gold");
    EXPECT_EQ(loaded->GetCurrentUpgrade(), "kv1");
    ASSERT_EQ(loaded->GetNumDepotUpgrades(), 3);
    EXPECT_EQ(loaded->GetDepotUpgrade(2), "is2");
    ASSERT_EQ(loaded->GetNumNewDepotUpgrades(), 1);
    EXPECT_EQ(loaded->GetNewDepotUpgrade(0), "is2");
    ICampaignStatistics* loadedCampaign = loaded->GetCampaignStatistics();
    ASSERT_NE(loadedCampaign, nullptr);
    EXPECT_EQ(loadedCampaign->GetCampaignType(), 4);
    // The current chapter and mission are those of the loaded tree.
    ASSERT_EQ(loadedCampaign->GetNumChildren(), 1);
    // Compares addresses, not contents: the current chapter must be the very object in the loaded
    // tree, since a separate copy would miss later changes.
    EXPECT_EQ(loaded->GetChapterStatistics(), loadedCampaign->GetChild(0));
    ASSERT_EQ(loadedCampaign->GetChild(0)->GetNumChildren(), 1);
    EXPECT_EQ(loaded->GetMissionStatistics(), loadedCampaign->GetChild(0)->GetChild(0));
}

// Writes just two chunks by hand, an empty one numbered 12 and the medal names in 13, to show what
// loading does to a record already in use.
TEST_F(PlayerScenarioInfoTest, LoadingReplacesTheUnitsAndKeepsSixMedalSlots) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    std::vector<std::string> medals = {"a", "b"};
    IScenarioUnit* old = player->AddUnit("rifleman");
    // Keeps the unit's memory alive after the record lets go of it, so that its validity can still
    // be asked.
    CRefPtr<IScenarioUnit> oldHeld = old;
    LoadWritten(player.Get(), [&](IStructureSaver* saver) {
        saver->StartChunk(12);
        saver->FinishChunk();
        saver->StartChunk(13);
        SerializeStringVectorBody(saver, medals);
        saver->FinishChunk();
    });
    EXPECT_EQ(player->GetNumUnits(), 0);
    EXPECT_FALSE(oldHeld->IsValid());
    EXPECT_EQ(player->GetMedal(1), "b");
    // The saved list had two names. Slot 5 can be filled only if loading brought the list back to
    // six slots.
    player->AddMedal("c", 5);
    EXPECT_EQ(player->GetMedal(5), "c");
}

// The temporary owner pointer takes ownership and gives it up at the end of its block, which
// empties the record. The plain references hold the memory but do not count as owners, so the
// emptied record and its unit can still be examined.
TEST_F(PlayerScenarioInfoTest, LosingTheLastOwnerEmptiesTheRecord) {
    CRefPtr<CPlayerScenarioInfo> player = new CPlayerScenarioInfo;
    player->InitSkills();
    player->SetName(L"Anna");
    player->SetParty("ussr");
    player->SetColor(5);
    CRefPtr<IScenarioUnit> unit = player->AddUnit("rifleman");
    player->AddMedal("gold", 0);
    { COwnerPtr<CPlayerScenarioInfo> owner = player.Get(); }
    EXPECT_FALSE(player->IsValid());
    EXPECT_EQ(player->GetName(), L"");
    EXPECT_EQ(player->GetNameText(), nullptr);
    EXPECT_EQ(player->GetParty(), "");
    EXPECT_EQ(player->GetPartyText(), nullptr);
    EXPECT_EQ(player->GetColor(), -1);
    EXPECT_EQ(player->GetSkill(0).key, "");
    EXPECT_EQ(player->GetNumUnits(), 0);
    EXPECT_FALSE(unit->IsValid());
    EXPECT_EQ(player->GetMedal(0), "");
    EXPECT_EQ(player->GetNumNewMedals(), 0);
}

}  // namespace
