#include "game/scenario/ScenarioTracker2.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "kavio/options/OptionSystem.h"
#include "kavio/services/Hooks.h"
#include "tests/game/scenario/ScenarioTestSupport.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

// The option system, with a difficulty that may be a value no text can be
// made of.
class CDifficultyOptions : public COptionSystem {
public:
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
    std::vector<std::pair<int, IPlayerScenarioInfo*>> listed;
    CRefPtr<IPlayerScenarioInfoIterator> players = tracker->CreatePlayersIterator();
    for (; !players->IsEnd(); players->Next())
        listed.emplace_back(players->GetID(), players->GetInfo());
    return listed;
}

class ScenarioTrackerTest : public testing::Test {
protected:
    ScenarioTrackerTest() { GetSLS_Hook()->AddFactory(ScenarioFactory()); }

    void SetDifficultyOption(const wchar_t* text) {
        _variant_t value(text);
        pOptions->SetValue(DIFFICULTY_OPTION, &value);
    }

    CMainStorage oStorage{EStorageKind::FOLDER};
    CRefPtr<CDifficultyOptions> pOptions = new CDifficultyOptions;
    CRegistrySlot oOptionsSlot{SINGLETON_OPTION_SYSTEM, pOptions};
    CRefPtr<CScenarioTracker2> pTracker = new CScenarioTracker2;
};

}  // namespace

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

    EXPECT_TRUE(pTracker->RemovePlayer(0));
    EXPECT_EQ(pTracker->GetPlayer(0), second);
    EXPECT_FALSE(pTracker->RemovePlayer(3));
    EXPECT_TRUE(pTracker->RemovePlayer(-1));
    EXPECT_TRUE(Listed(pTracker).empty());
}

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
    EXPECT_EQ(user->IsValid(), 0);

    pTracker->SetUserPlayer(5);
    EXPECT_EQ(pTracker->GetUserPlayer(), nullptr);
    EXPECT_EQ(pTracker->GetUserPlayerID(), -1);
}

TEST_F(ScenarioTrackerTest, StringStacksAreLastInFirstOut) {
    EXPECT_TRUE(pTracker->PushString(1, "first"));
    EXPECT_TRUE(pTracker->PushString(1, "second"));
    EXPECT_TRUE(pTracker->PushString(2, "other"));
    EXPECT_EQ(pTracker->PopString(1), "second");
    EXPECT_EQ(pTracker->PopString(1), "first");
    EXPECT_EQ(pTracker->PopString(1), "");
    for (const int outside : {-1, 3})
        EXPECT_FALSE(pTracker->PushString(outside, "x")) << outside;
    EXPECT_EQ(pTracker->PopString(3), "");
    pTracker->ClearStringStack(2);
    EXPECT_EQ(pTracker->PopString(2), "");
}

TEST_F(ScenarioTrackerTest, ClearZeroesTheMissionKeyOnly) {
    pTracker->AddPlayer(0);
    pTracker->PushString(0, "kept");
    EXPECT_TRUE(pTracker->Clear(12345));
    EXPECT_EQ(*pTracker->GetMissionGUID(), GUID{});
    EXPECT_NE(pTracker->GetPlayer(0), nullptr);
    EXPECT_EQ(pTracker->PopString(0), "kept");
}

TEST_F(ScenarioTrackerTest, DifficultyLevelsAreExactNames) {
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
    const SCase cases[] = {
        {L"Normal", L"Hard", "Normal"}, {L"Normal", L"Easy", "Easy"},  {L"Ironman", L"Brutal", "Brutal"},
        {L"Hard", L"Hard", "Hard"},     {L"Easy", L"Ironman", "Easy"},
    };
    for (const SCase& test : cases) {
        CRefPtr<CScenarioTracker2> tracker = new CScenarioTracker2;
        SetDifficultyOption(test.stored);
        tracker->LoadDifficulty();
        SetDifficultyOption(test.option);
        tracker->UpdateDifficulty();
        EXPECT_EQ(tracker->GetDifficulty(), test.kept) << _bstr_t(test.option).narrow();
    }
}

TEST_F(ScenarioTrackerTest, AnEmptyDifficultyIsReadBeforeItIsCompared) {
    SetDifficultyOption(L"Hard");
    pTracker->UpdateDifficulty();
    EXPECT_EQ(pTracker->GetDifficulty(), "Hard");
}

TEST_F(ScenarioTrackerTest, ADifficultyThatIsNoTextCountsAsTheLowest) {
    SetDifficultyOption(L"Hard");
    pTracker->LoadDifficulty();
    pOptions->bRefuseText = true;
    pTracker->UpdateDifficulty();
    EXPECT_EQ(pTracker->GetDifficulty(), "Easy");

    CRefPtr<CScenarioTracker2> fresh = new CScenarioTracker2;
    fresh->LoadDifficulty();
    EXPECT_EQ(fresh->GetDifficulty(), "Easy");
}

TEST_F(ScenarioTrackerTest, ADuplicateSharesThePlayersButNotTheDifficultyOrTheStacks) {
    SetDifficultyOption(L"Normal");
    pTracker->StartCampaign("Campaign", 2);
    IPlayerScenarioInfo* user = pTracker->AddPlayer(0);
    pTracker->AddPlayer(0);
    pTracker->SetUserPlayer(0);
    pTracker->EnterChapter("Chapter1");
    pTracker->StartMission("Mission1");
    pTracker->PushString(0, "stacked");

    CRefPtr<IScenarioTracker> copy = pTracker->Duplicate();
    auto* duplicate = dynamic_cast<CScenarioTracker2*>(copy.Get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(Listed(duplicate), Listed(pTracker));
    EXPECT_EQ(duplicate->GetUserPlayer(), user);
    EXPECT_EQ(duplicate->GetUserPlayerID(), 0);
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
    EXPECT_EQ(user->IsValid(), 1);
}

TEST_F(ScenarioTrackerTest, ItsStateComesBackFromASave) {
    SetDifficultyOption(L"Hard");
    pTracker->StartCampaign("Campaign", 2);
    pTracker->AddPlayer(0)->SetName(L"Anna");
    pTracker->AddPlayer(2)->SetName(L"Boris");
    pTracker->AddPlayer(2)->SetName(L"Clara");
    pTracker->SetUserPlayer(2);
    pTracker->EnterChapter("Chapter1");
    pTracker->StartMission("Mission1");
    pTracker->PushString(0, "a");
    pTracker->PushString(0, "b");
    pTracker->PushString(2, "c");
    const Bytes bytes = Save([&](IStructureSaver* saver) { pTracker->Serialize(saver); }, ScenarioFactory());

    CRefPtr<CScenarioTracker2> loaded = new CScenarioTracker2;
    loaded->AddPlayer(9);
    loaded->AddPlayer(4);
    loaded->SetUserPlayer(4);
    loaded->Serialize(Open(bytes, ScenarioFactory()));

    const auto players = Listed(loaded);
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
    EXPECT_EQ(loaded->PopString(0), "b");
    EXPECT_EQ(loaded->PopString(0), "a");
    EXPECT_EQ(loaded->PopString(1), "");
    EXPECT_EQ(loaded->PopString(2), "c");
}

TEST_F(ScenarioTrackerTest, ASaveWithoutStacksLoadsThreeEmptyStacks) {
    const Bytes bytes = Save([](IStructureSaver*) {}, ScenarioFactory());
    pTracker->Serialize(Open(bytes, ScenarioFactory()));
    for (int stack = 0; stack < NUM_STRING_STACKS; ++stack)
        EXPECT_TRUE(pTracker->PushString(stack, "x")) << stack;
}

TEST_F(ScenarioTrackerTest, TheXMLFormHoldsNothing) { EXPECT_EQ(pTracker->SerializeTree(nullptr), 0); }
