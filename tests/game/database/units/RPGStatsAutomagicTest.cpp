/*
 * Checks a two-way table between integer codes and text names, using one list of expected pairs as
 * the reference. Lookups by code and by name run against both a newly made registry and the shared
 * one, while the walks and the ownership check use only the new one. The walks are compared with
 * the list as multisets, so they must cover it exactly but may visit entries in any order.
 */
#include "game/database/units/RPGStatsAutomagic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The name is a std::string so that comparing it with the const char* from ToName compares
// characters, not addresses.
struct SRow {
    int code;
    std::string name;
};

// Every unit class and passability the registry must know.
const std::vector<SRow> ROWS = {
    {0x10001, "soldier"},
    {0x10002, "engineer"},
    {0x10003, "sniper"},
    {0x10004, "officer"},
    {0x20001, "trn_carrier"},
    {0x20002, "trn_support"},
    {0x20003, "trn_medicine"},
    {0x20004, "trn_tractor"},
    {0x20005, "trn_military_auto"},
    {0x20006, "trn_civilian_auto"},
    {0x40001, "art_gun"},
    {0x40002, "art_howitzer"},
    {0x40003, "art_heavy_gun"},
    {0x40004, "art_aagun"},
    {0x40005, "art_rocket"},
    {0x40006, "art_super"},
    {0x40007, "art_mortar"},
    {0x40008, "art_heavy_mg"},
    {0x80001, "spg_assault"},
    {0x80002, "spg_antitank"},
    {0x80003, "spg_super"},
    {0x80004, "spg_aagun"},
    {0x100001, "arm_light"},
    {0x100002, "arm_medium"},
    {0x100004, "arm_super"},
    {0x100003, "arm_heavy"},
    {0x200001, "avia_scout"},
    {0x200002, "avia_bomber"},
    {0x200003, "avia_attack"},
    {0x200004, "avia_fighter"},
    {0x200005, "avia_super"},
    {0x200006, "avia_lander"},
    {0x400001, "train_locomotive"},
    {0x400002, "train_cargo"},
    {0x400003, "train_carrier"},
    {0x400004, "train_super"},
    {0x400005, "train_armor"},
    {1, "wheel"},
    {2, "half-track"},
    {4, "track"},
    {8, "human"},
};

// A fresh registry, held the way the program holds its own.
class RPGStatsAutomagicTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the test that ends this registry's
    // ownership cannot affect the others.
    CRefPtr<IRPGStatsAutomagic> pRegistry{new CRPGStatsAutomagic};

    // The registries every lookup must agree on: a new one and the program's.
    std::vector<IRPGStatsAutomagic*> Registries() const { return {pRegistry, GetRPGStatsAutomagic()}; }
};

TEST_F(RPGStatsAutomagicTest, TranslatesEveryNameAndCodeBothWays) {
    // The walk tests take their expected contents from ROWS, so this count catches a row dropped
    // by accident. Change it whenever a row is added or removed.
    ASSERT_EQ(ROWS.size(), 41u);
    for (IRPGStatsAutomagic* registry : Registries()) {
        for (const SRow& row : ROWS) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(registry->ToCode(row.name.c_str()), row.code);
            EXPECT_EQ(registry->ToName(row.code), row.name);
        }
    }
}

TEST_F(RPGStatsAutomagicTest, UnknownNamesGiveMinusOne) {
    // Matching is exact: case, surrounding spaces, hyphen versus underscore and bare prefixes all
    // matter. "half_track" must fail although "half-track" is known.
    const char* const unknown[] = {"",         "Soldier",    "SOLDIER", "soldier ",
                                   " soldier", "half_track", "arm_",    "unknown"};
    for (IRPGStatsAutomagic* registry : Registries()) {
        for (const char* name : unknown) {
            SCOPED_TRACE(name);
            EXPECT_EQ(registry->ToCode(name), -1);
        }
        EXPECT_EQ(registry->ToCode(nullptr), -1);
    }
}

TEST_F(RPGStatsAutomagicTest, UnknownCodesGiveTheEmptyName) {
    // Codes are whole values, not flag sets: 3 is 1 | 2 and 5 is 1 | 4, yet neither has a name.
    // 0x10005 and 0x400006 lie just past the last code of their groups.
    const int unknown[] = {0,        3,         5, 16, -1, 0x10000, 0x10005, 0x100005, 0x10001 | 0x20001,
                           0x400006, 0x7FFFFFFF};
    for (IRPGStatsAutomagic* registry : Registries()) {
        for (int code : unknown) {
            SCOPED_TRACE(code);
            const char* name = registry->ToName(code);
            // Callers get an empty string for an unknown code, never null, so the result can be
            // read without a check.
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, "");
        }
    }
}

TEST_F(RPGStatsAutomagicTest, CodeWalkVisitsEveryCodeOnce) {
    // A multiset keeps duplicates, so a code visited twice makes the final comparison fail; a
    // plain set would hide it.
    std::multiset<int> visited;
    int code = pRegistry->FirstCode();
    visited.insert(code);
    while (!pRegistry->IsLastCode(code)) {
        code = pRegistry->NextCode(code);
        visited.insert(code);
        // A walk that loops is stopped at the 42nd insertion, since ROWS holds 41 entries.
        ASSERT_LE(visited.size(), ROWS.size()) << "the walk does not end";
    }
    std::multiset<int> expected;
    for (const SRow& row : ROWS)
        expected.insert(row.code);
    EXPECT_EQ(visited, expected);
    // Here code is still the last entry, and stepping past it gives the same -1 as an unknown
    // code.
    EXPECT_EQ(pRegistry->NextCode(code), -1);
}

TEST_F(RPGStatsAutomagicTest, NameWalkVisitsEveryNameOnce) {
    std::multiset<std::string> visited;
    // The name is copied into a string, so each step passes the registry text that does not point
    // into its own table.
    std::string name = pRegistry->FirstName();
    visited.insert(name);
    while (!pRegistry->IsLastName(name.c_str())) {
        name = pRegistry->NextName(name.c_str());
        visited.insert(name);
        ASSERT_LE(visited.size(), ROWS.size()) << "the walk does not end";
    }
    std::multiset<std::string> expected;
    for (const SRow& row : ROWS)
        expected.insert(row.name);
    EXPECT_EQ(visited, expected);
    EXPECT_STREQ(pRegistry->NextName(name.c_str()), "");
}

TEST_F(RPGStatsAutomagicTest, WalksEndAtUnknownEntries) {
    // An unknown entry counts as last, so a loop of the form used above stops at once when started
    // from one.
    for (int code : {0, 5, 0x10005, -1}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(pRegistry->IsLastCode(code));
        EXPECT_EQ(pRegistry->NextCode(code), -1);
    }
    for (const char* name : {"", "Soldier", "trn_"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(pRegistry->IsLastName(name));
        EXPECT_STREQ(pRegistry->NextName(name), "");
    }
    EXPECT_TRUE(pRegistry->IsLastName(nullptr));
    EXPECT_STREQ(pRegistry->NextName(nullptr), "");
}

TEST_F(RPGStatsAutomagicTest, NamesOutliveTheLastOwningReference) {
    // Fetched before the temporary owner below is destroyed, so the later comparison reads a
    // pointer obtained while the registry was still owned.
    const char* name = pRegistry->ToName(0x100003);
    { const COwnerPtr<IRPGStatsAutomagic> owner(pRegistry.Get()); }
    // The owner's release leaves the object marked invalid, but the fixture's CRefPtr still refers
    // to it, and lookups must go on working in both directions.
    EXPECT_EQ(pRegistry->IsValid(), 0);
    EXPECT_STREQ(name, "arm_heavy");
    for (const SRow& row : ROWS) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pRegistry->ToCode(row.name.c_str()), row.code);
        EXPECT_EQ(pRegistry->ToName(row.code), row.name);
    }
}

TEST_F(RPGStatsAutomagicTest, EachRegistryIsIndependent) {
    EXPECT_NE(pRegistry.Get(), GetRPGStatsAutomagic());
    // Repeated calls must return the same shared object.
    EXPECT_EQ(GetRPGStatsAutomagic(), GetRPGStatsAutomagic());
}

}  // namespace
