#include "game/scenario/ScenarioTracker2.h"

#include <gtest/gtest.h>

#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"

TEST(ScenarioTracker, PlayersAreFoundByNumberOnly) {
    CRefPtr<CScenarioTracker2> tracker = new CScenarioTracker2;
    EXPECT_EQ(tracker->AddPlayer(L"Anna"), 0);
    EXPECT_EQ(tracker->AddPlayer(L"Boris"), 1);

    ASSERT_NE(tracker->GetPlayer(1), nullptr);
    EXPECT_STREQ(tracker->GetPlayer(1)->GetName().c_str(), L"Boris");
    for (const int unknown : {-1, 2, 255})
        EXPECT_EQ(tracker->GetPlayer(unknown), nullptr) << unknown;
}

TEST(ScenarioTracker, StartingACampaignClearsTheMissionKeyAndThePlayers) {
    CRefPtr<CScenarioTracker2> tracker = new CScenarioTracker2;
    tracker->AddPlayer(L"Anna");
    tracker->StartCampaign("custom_mission", 4);

    EXPECT_STREQ(tracker->GetCampaign(), "custom_mission");
    EXPECT_EQ(tracker->GetPlayer(0), nullptr);
    EXPECT_EQ(*tracker->GetMissionGUID(), GUID{});
}

TEST(ScenarioTracker, ItsStateComesBackInPlaceFromASave) {
    CRefPtr<CScenarioTracker2> saved = new CScenarioTracker2;
    saved->StartCampaign("campaign", 2);
    saved->AddPlayer(L"Anna");
    saved->AddPlayer(L"Boris");
    CDebugOutputCapture quiet([](const char*) {});
    saved->EnterChapter("chapter1");
    const Bytes bytes = Save([&](IStructureSaver* saver) { saved->Serialize(saver); });

    CRefPtr<CScenarioTracker2> loaded = new CScenarioTracker2;
    loaded->AddPlayer(L"replaced");
    loaded->Serialize(Open(bytes));

    EXPECT_STREQ(loaded->GetCampaign(), "campaign");
    EXPECT_STREQ(loaded->GetChapter(), "chapter1");
    ASSERT_NE(loaded->GetPlayer(1), nullptr);
    EXPECT_STREQ(loaded->GetPlayer(0)->GetName().c_str(), L"Anna");
    EXPECT_STREQ(loaded->GetPlayer(1)->GetName().c_str(), L"Boris");
    EXPECT_EQ(loaded->GetPlayer(2), nullptr);
}

TEST(ScenarioTracker, EnteringAChapterWithoutAScriptSaysSo) {
    CRefPtr<CScenarioTracker2> tracker = new CScenarioTracker2;
    CDebugOutputCapture output;
    tracker->EnterChapter("custom_mission");

    EXPECT_STREQ(tracker->GetChapter(), "custom_mission");
    EXPECT_EQ(output.Text(), "Can't load chapter script from file \"\"\n");
}
