// The mission and medal descriptions as the interface module finds them in
// the game database: asked by the kind they are taken as.
#include "ui/controls/objectives/GameStatsRecords.h"

#include <gtest/gtest.h>

#include "tests/support/FakeGameDatabase.h"
#include "tests/support/RegistrySlot.h"

namespace {

// Looks up mission and medal descriptions by name through the global registry, where the fixture
// has put a fake game database. The fake records the kind and name of each lookup, so the tests
// see both the record returned and how it was asked for.
class GameStatsRecordsTest : public testing::Test {
protected:
    CRefPtr<CFakeGameDatabase> pDatabase = new CFakeGameDatabase;
    // Declared after pDatabase because members are initialised in that order and the slot takes
    // the pointer.
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase};
};

TEST_F(GameStatsRecordsTest, EachRecordIsAskedByItsOwnKind) {
    const SMissionStats* mission = FindMissionStats("M1");
    ASSERT_EQ(mission, pDatabase->Mission());
    EXPECT_EQ(mission->Objectives.size(), 3u);
    EXPECT_EQ(FindMedalStats("medals\\1\\1"), pDatabase->Medal());
    ASSERT_EQ(pDatabase->vLookups.size(), 2u);
    EXPECT_EQ(pDatabase->vLookups[0].kind, GAME_STATS_MISSION);
    EXPECT_EQ(pDatabase->vLookups[1].kind, GAME_STATS_MEDAL);

    // A name known under another kind gives null, so a record is never handed out as the wrong
    // type.
    EXPECT_EQ(FindMedalStats("m1"), nullptr) << "a mission is no medal";
    EXPECT_EQ(FindMissionStats("medals\\1\\1"), nullptr);
    EXPECT_EQ(FindMissionStats(nullptr), nullptr);
}

TEST_F(GameStatsRecordsTest, WithoutADatabaseThereAreNoRecords) {
    CRegistrySlot noDatabase(GetSingletonGlobal_Hook(), SINGLETON_OBJECTS_DB);
    GetSingletonGlobal_Hook()->Remove(SINGLETON_OBJECTS_DB);
    EXPECT_EQ(FindMissionStats("m1"), nullptr);
    EXPECT_EQ(FindMedalStats("medals\\1\\1"), nullptr);
}

}  // namespace
