/*
 * Builds small trees of mission, chapter and campaign statistics and checks what each level
 * answers through the shared statistics interface. Counters and records are stored in missions,
 * and the levels above derive their totals and running record indices from the missions that
 * count. Later tests send the same trees through a saved stream, load hand-written chunks into
 * existing objects, and drop the last owner to see what is cleared. The helpers give records
 * predictable names, so an expected record can be rebuilt from its mission's name and number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "game/scenario/CampaignStatistics.h"
#include "game/scenario/ChapterStatistics.h"
#include "game/scenario/MissionStatistics.h"
#include "tests/game/scenario/ScenarioTestSupport.h"

namespace {

// A finished mission with counter 3 at `value` and `records` unit changes,
// named after the mission and their number.
CRefPtr<CMissionStatistics> FinishedMission(const std::string& name, int result, int value, int records) {
    // A result of 0 is a win, the one value these tests expect a chapter to count. -1 stands for a
    // mission still running, and the other results used here, 1 and 2, are left out of the totals
    // as well.
    CRefPtr<CMissionStatistics> mission = new CMissionStatistics;
    mission->SetName(name);
    mission->SetResult(result);
    mission->SetValue(3, value);
    for (int i = 0; i < records; ++i) {
        const std::string n = name + "." + std::to_string(i);
        mission->AddRecord("old " + n, "new " + n, "unit " + n);
    }
    return mission;
}

// The order of `missions` fixes both the child indices and the order in which records are
// numbered. Adding a mission also makes the chapter an owner of it, which the ownership tests
// below rely on.
CRefPtr<CChapterStatistics> Chapter(const std::string& name,
                                    const std::vector<CRefPtr<CMissionStatistics>>& missions) {
    CRefPtr<CChapterStatistics> chapter = new CChapterStatistics;
    chapter->SetName(name);
    for (const CRefPtr<CMissionStatistics>& mission : missions)
        chapter->AddMission(mission);
    return chapter;
}

// Taking the interface lets one helper read a mission's own records as well as the running indices
// of a chapter or campaign.
std::vector<std::string> Record(IScenarioStatistics* statistics, int index) {
    return {statistics->GetRecordOldName(index), statistics->GetRecordNewName(index),
            statistics->GetRecordUnitName(index)};
}

// Must build its strings exactly as FinishedMission does: Named("won.0") is the first record of
// the mission "won".
std::vector<std::string> Named(const std::string& n) { return {"old " + n, "new " + n, "unit " + n}; }

const std::vector<std::string> NO_RECORD = {"", "", ""};

// `count` counters, zero but for the ranges {first, end, value}.
std::vector<int> Counters(size_t count, std::initializer_list<std::array<int, 3>> ranges) {
    // `end` is exclusive and later ranges overwrite earlier ones, so {22, 23, 1} sets counter 22
    // alone. Ranges have to lie within `count`, as nothing here checks them.
    std::vector<int> counters(count, 0);
    for (const auto& [first, end, value] : ranges)
        std::fill(counters.begin() + first, counters.begin() + end, value);
    return counters;
}

// The three missions hold 5, 7 and 11 in counter 3 and six records together, yet only the won one
// adds to the totals.
TEST(ScenarioStatistics, AChapterCountsItsWonMissionsOnly) {
    CRefPtr<CChapterStatistics> chapter =
        Chapter("chapter", {FinishedMission("won", 0, 5, 1), FinishedMission("running", -1, 7, 2),
                            FinishedMission("lost", 1, 11, 3)});

    EXPECT_EQ(chapter->GetValue(3), 5);
    EXPECT_EQ(chapter->GetNumRecords(), 1);
    EXPECT_EQ(Record(chapter, 0), Named("won.0"));
    // Were the running mission counted, its first record would answer here.
    EXPECT_EQ(Record(chapter, 1), NO_RECORD);
    // Filtering applies to totals and records, not to children: unfinished and lost missions stay
    // listed.
    EXPECT_EQ(chapter->GetNumChildren(), 3);
    EXPECT_EQ(chapter->GetChild(2)->GetName(), "lost");
}

// The sum is 5 + 2 + 30 = 37 and the records are 1 + 1 + 3 = 5. The lost mission's 100 and its
// four records stay out, because a campaign sees a chapter's totals after the chapter has filtered
// them.
TEST(ScenarioStatistics, ACampaignCountsEveryChapter) {
    CRefPtr<CCampaignStatistics> campaign = new CCampaignStatistics;
    campaign->Init("campaign", 4);
    campaign->AddChapter(Chapter("first", {FinishedMission("a", 0, 5, 1), FinishedMission("b", 0, 2, 1)}));
    campaign->AddChapter(
        Chapter("second", {FinishedMission("c", 1, 100, 4), FinishedMission("d", 0, 30, 3)}));

    EXPECT_EQ(campaign->GetName(), "campaign");
    EXPECT_EQ(campaign->GetCampaignType(), 4);
    EXPECT_EQ(campaign->GetValue(3), 37);
    EXPECT_EQ(campaign->GetNumRecords(), 5);
    EXPECT_EQ(campaign->GetNumChildren(), 2);
    EXPECT_EQ(campaign->GetChild(1)->GetName(), "second");
}

// Each level takes off the record counts of the children it passes. Index 3 loses the 2 records of
// "first" and becomes 1 in "second", then loses the 1 record of "c" and becomes 0 in "d", giving
// "d.0".
TEST(ScenarioStatistics, RunningRecordIndicesPassThroughTheCountedChildren) {
    CRefPtr<CCampaignStatistics> campaign = new CCampaignStatistics;
    campaign->AddChapter(Chapter("first", {FinishedMission("a", 0, 0, 2)}));
    // The lost mission's records are skipped.
    campaign->AddChapter(Chapter("second", {FinishedMission("b", 2, 0, 4), FinishedMission("c", 0, 0, 1),
                                            FinishedMission("d", 0, 0, 2)}));
    const struct {
        int index;
        std::vector<std::string> record;
    } cases[] = {
        {0, Named("a.0")}, {1, Named("a.1")}, {2, Named("c.0")}, {3, Named("d.0")},
        {4, Named("d.1")}, {5, NO_RECORD},    {-1, NO_RECORD},   {INT_MIN, NO_RECORD},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Record(campaign, c.index), c.record) << c.index;
}

TEST(ScenarioStatistics, IndicesOutsideTheRecordsAnswerNothing) {
    CRefPtr<CMissionStatistics> mission = FinishedMission("m", 0, 5, 2);
    CRefPtr<CChapterStatistics> chapter = Chapter("c", {mission});
    CRefPtr<CCampaignStatistics> campaign = new CCampaignStatistics;
    campaign->AddChapter(chapter);
    // 24 is the first index past the last counter, and the extreme values catch a bounds check
    // that itself overflows.
    for (const int index : {-1, 24, 25, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        // The mission is won, so a value stored by mistake would show in the chapter and campaign
        // as well.
        mission->SetValue(index, 9);
        mission->AddValue(index, 9);
        for (IScenarioStatistics* statistics : std::vector<IScenarioStatistics*>{mission, chapter, campaign})
            EXPECT_EQ(statistics->GetValue(index), 0);
    }
    for (const int index : {-1, 2, INT_MAX})
        EXPECT_EQ(Record(mission, index), NO_RECORD) << index;
    // Both parents have a single child, so 1 is the first index past the end.
    for (const int index : {-1, 1, INT_MAX}) {
        EXPECT_EQ(chapter->GetChild(index), nullptr) << index;
        EXPECT_EQ(campaign->GetChild(index), nullptr) << index;
    }
    // No write reached a counter.
    for (int index = 0; index < NUM_MISSION_COUNTERS; ++index)
        EXPECT_EQ(mission->GetValue(index), index == 3 ? 5 : 0) << index;
}

// Signed overflow is undefined in C++, so wrapping has to be arranged both when adding to a
// counter and when summing missions.
TEST(ScenarioStatistics, CountersWrapInsteadOfOverflowing) {
    CRefPtr<CMissionStatistics> mission = FinishedMission("m", 0, INT_MAX, 0);
    mission->AddValue(3, 1);
    EXPECT_EQ(mission->GetValue(3), INT_MIN);
    CRefPtr<CChapterStatistics> chapter =
        Chapter("c", {FinishedMission("a", 0, INT_MAX, 0), FinishedMission("b", 0, 2, 0)});
    // INT_MAX + 2 wraps two steps, to one above INT_MIN.
    EXPECT_EQ(chapter->GetValue(3), INT_MIN + 1);
}

TEST(ScenarioStatistics, AMissionComesBackFromASave) {
    CRefPtr<CMissionStatistics> mission = FinishedMission("mission", 0, 0, 2);
    // Every counter gets a different value, from -50 up to 180, so a swapped, shifted or dropped
    // one shows after loading.
    for (int index = 0; index < NUM_MISSION_COUNTERS; ++index)
        mission->SetValue(index, index * 10 - 50);
    // Loading raises the objectives to the number completed when they are fewer. 4 against 3
    // already satisfies that, so the values must return unchanged.
    mission->SetValue(COUNTER_OBJECTIVES, 4);
    mission->SetValue(COUNTER_OBJECTIVES_COMPLETED, 3);

    CRefPtr<CMissionStatistics> loaded = RoundTrip(mission.Get());
    // The ASSERT forms end the test here, before a null pointer or missing child is dereferenced.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "mission");
    EXPECT_EQ(loaded->GetResult(), 0);
    for (int index = 0; index < NUM_MISSION_COUNTERS; ++index)
        EXPECT_EQ(loaded->GetValue(index), mission->GetValue(index)) << index;
    ASSERT_EQ(loaded->GetNumRecords(), 2);
    EXPECT_EQ(Record(loaded, 1), Named("mission.1"));
}

TEST(ScenarioStatistics, ACampaignTreeComesBackFromASave) {
    CRefPtr<CCampaignStatistics> campaign = new CCampaignStatistics;
    campaign->Init("campaign", 1);
    campaign->AddChapter(Chapter("first", {FinishedMission("a", 0, 5, 1), FinishedMission("b", -1, 7, 1)}));
    campaign->AddChapter(Chapter("second", {FinishedMission("c", 0, 11, 2)}));

    CRefPtr<CCampaignStatistics> loaded = RoundTrip(campaign.Get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "campaign");
    EXPECT_EQ(loaded->GetCampaignType(), 1);
    ASSERT_EQ(loaded->GetNumChildren(), 2);
    EXPECT_EQ(loaded->GetChild(0)->GetName(), "first");
    ASSERT_EQ(loaded->GetChild(0)->GetNumChildren(), 2);
    // The running mission is saved too, although it adds nothing to the totals below: 5 + 11 = 16,
    // and 1 + 2 = 3 records.
    EXPECT_EQ(loaded->GetChild(0)->GetChild(1)->GetResult(), -1);
    EXPECT_EQ(loaded->GetValue(3), 16);
    EXPECT_EQ(loaded->GetNumRecords(), 3);
    EXPECT_EQ(Record(loaded, 2), Named("c.1"));
}

TEST(ScenarioStatistics, LoadingAChapterReplacesItsMissions) {
    CRefPtr<CChapterStatistics> saved = Chapter("saved", {FinishedMission("a", 0, 5, 0)});
    // Serialize is called directly, not through an object reference, so the chunks can be read
    // into a chapter that already exists. The factory is still needed to create the missions
    // inside it.
    const Bytes bytes = Save([&](IStructureSaver* saver) { saved->Serialize(saver); }, ScenarioFactory());

    // This reference keeps the object reachable after the chapter lets go of it, so its validity
    // can be asked at the end.
    CRefPtr<CMissionStatistics> old = FinishedMission("old", 0, 1, 0);
    CRefPtr<CChapterStatistics> loaded = Chapter("loaded", {old, FinishedMission("older", 0, 1, 0)});
    loaded->Serialize(Open(bytes, ScenarioFactory()));

    EXPECT_EQ(loaded->GetName(), "saved");
    ASSERT_EQ(loaded->GetNumChildren(), 1);
    EXPECT_EQ(loaded->GetChild(0)->GetName(), "a");
    // The chapter's owning reference on the old mission went with it.
    EXPECT_FALSE(old->IsValid());
}

// Longer stored vectors are cut to 24 values and shorter ones filled with zeros. The objectives
// rule comes after that: with twenty values, counter 22 is first 0 and then rises to the 1 in
// counter 18.
TEST(ScenarioStatistics, LoadedCountersAreTwentyFourAndNoFewerObjectivesThanCompleted) {
    const struct {
        const char* name;
        std::vector<int> stored;
        std::vector<int> expected;
    } cases[] = {
        {"thirty values", std::vector<int>(30, 1), std::vector<int>(24, 1)},
        // Counter 22 is raised to counter 18.
        {"twenty values", std::vector<int>(20, 1), Counters(24, {{0, 20, 1}, {22, 23, 1}})},
        {"fewer objectives than completed", Counters(24, {{22, 23, 5}, {18, 19, 9}}),
         Counters(24, {{22, 23, 9}, {18, 19, 9}})},
        {"more objectives than completed", Counters(24, {{22, 23, 9}, {18, 19, 5}}),
         Counters(24, {{22, 23, 9}, {18, 19, 5}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<CMissionStatistics> mission = new CMissionStatistics;
        std::vector<int> stored = c.stored;
        // Chunk 2 holds a mission's counters. It is the only one written, so the other fields play
        // no part in these cases.
        LoadWritten(mission.Get(), [&](IStructureSaver* saver) { SerializeRawVector(saver, 2, stored); });
        std::vector<int> loaded;
        for (int index = 0; index < NUM_MISSION_COUNTERS; ++index)
            loaded.push_back(mission->GetValue(index));
        EXPECT_EQ(loaded, c.expected);
    }
}

// Only chunk 1, the name, is in the stream. Loading must therefore not clear counters or records
// before it knows their chunks are present.
TEST(ScenarioStatistics, MissingChunksLeaveTheMissionAsItWas) {
    CRefPtr<CMissionStatistics> mission = FinishedMission("kept", 0, 5, 2);
    std::string name = "renamed";
    LoadWritten(mission.Get(), [&](IStructureSaver* saver) { SerializeString(saver, 1, name); });

    EXPECT_EQ(mission->GetName(), "renamed");
    EXPECT_EQ(mission->GetValue(3), 5);
    EXPECT_EQ(mission->GetNumRecords(), 2);

    // A new mission given the same stream must still answer zero counters and no records.
    CRefPtr<CMissionStatistics> fresh = new CMissionStatistics;
    LoadWritten(fresh.Get(), [&](IStructureSaver* saver) { SerializeString(saver, 1, name); });
    EXPECT_EQ(fresh->GetNumRecords(), 0);
    EXPECT_EQ(fresh->GetValue(23), 0);
}

// A CRefPtr keeps an object's memory readable but does not own it. The temporary COwnerPtr becomes
// the campaign's only owner, and its end clears the campaign, then the chapter, then the mission,
// while the references here can still query them.
TEST(ScenarioStatistics, LosingTheLastOwnerEmptiesTheRecords) {
    CRefPtr<CMissionStatistics> mission = FinishedMission("m", 1, 5, 2);
    CRefPtr<CChapterStatistics> chapter = Chapter("c", {mission});
    CRefPtr<CCampaignStatistics> campaign = new CCampaignStatistics;
    campaign->Init("campaign", 4);
    campaign->AddChapter(chapter);
    { COwnerPtr<ICampaignStatistics> owner = campaign.Get(); }

    EXPECT_FALSE(campaign->IsValid());
    EXPECT_EQ(campaign->GetName(), "");
    EXPECT_EQ(campaign->GetNumChildren(), 0);
    // The campaign type is not among the things cleared.
    EXPECT_EQ(campaign->GetCampaignType(), 4);
    // The chapter lost its only owner with the campaign, and the mission with it.
    EXPECT_EQ(chapter->GetNumChildren(), 0);
    EXPECT_EQ(mission->GetName(), "");
    // The result falls back from 1 to -1, the value of a mission without an outcome, rather than
    // to 0, which would read as a win.
    EXPECT_EQ(mission->GetResult(), -1);
    EXPECT_EQ(mission->GetValue(3), 0);
    EXPECT_EQ(mission->GetNumRecords(), 0);
}

}  // namespace
