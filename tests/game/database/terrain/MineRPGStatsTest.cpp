/*
 * Checks the mine record alone, read from text, and inside a database that links it to its weapon
 * record. The fixture writes a small data folder before each test, with one mine whose weapon has
 * a file and one whose weapon has none. Expected rebuilds the check value from its parts, so the
 * tests can tell whether the weapon was folded in. Tests that only use ReadRPG never load a
 * database.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/database/ObjectsDB.h"
#include "game/database/RecordClasses.h"
#include "game/database/terrain/MineRPGStats.h"
#include "tests/game/database/terrain/TerrainTestSupport.h"

namespace {

// Mines read from text, and mines loaded by a database from a data folder
// of their own.
class MineRPGStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.Write("objects.xml", ObjectsXML({{"AT", "mines\\at", "mesh", "mine"},
                                              {"Lost", "mines\\lost", "mesh", "mine"}}));
        data.Write("mines/at/1.xml", RecordXML("RPG", "Weight=\"0.5\"", "<Weapon>Mine AT</Weapon>"));
        data.Write("mines/lost/1.xml", RecordXML("RPG", "", "<Weapon>None such</Weapon>"));
        data.Write("weapons/Mine AT.xml", RecordXML("RPG", "RangeMax=\"3\" AmmoPerBurst=\"2\""));
    }
    // The cast is unchecked, so `name` must be that of a mine. A null record stays null, which
    // callers test for.
    const SMineRPGStats* Mine(IObjectsDB* database, const char* name) {
        return static_cast<const SMineRPGStats*>(database->GetRPGStats(database->GetDesc(name)));
    }
    // The mine's value with the weapon's value folded in, or without.
    static uint32_t Expected(const SMineRPGStats& mine, const SCommonRPGStats* weapon) {
        // The order is fixed: weight flag and weight first, then the weapon if there is one, then
        // the object base. Each fold runs over the value so far and starts from the new part, so
        // swapping two steps changes the result.
        uint32_t value = SImage().Int(mine.HasWeight).Float(mine.Weight).Crc(0);
        if (weapon != nullptr)
            value = FoldOf(value, static_cast<uint32_t>(weapon->CalcCheckSum()));
        // The qualified call bypasses virtual dispatch; without it the mine's own full value would
        // be folded in.
        return FoldOf(value, static_cast<uint32_t>(mine.SObjectBaseRPGStats::CalcCheckSum()));
    }

    CDataFolder data;
};

TEST_F(MineRPGStatsTest, DefaultsAndKeys) {
    const SMineRPGStats defaults = ReadRPG<SMineRPGStats>("");
    EXPECT_STREQ(defaults.GetTypeName(), "Mine");
    EXPECT_EQ(defaults.Weapon, "generic");
    EXPECT_EQ(defaults.FlagModel, "1");
    EXPECT_EQ(defaults.Weight, 0.0f);
    EXPECT_EQ(defaults.HasWeight, 0);
    const SMineRPGStats record = ReadRPG<SMineRPGStats>(
        "Weight=\"0.5\"",
        "<Weapon>AT mine</Weapon><FlagModel>flags\\red</FlagModel><origin x=\"3\" y=\"4\"/>");
    EXPECT_EQ(record.Weapon, "AT mine");
    EXPECT_EQ(record.FlagModel, "flags\\red");
    EXPECT_EQ(record.Weight, 0.5f);
    EXPECT_EQ(record.origin.y, 4.0f);
    // A mine has a single origin, and even the index 7 leads to it.
    EXPECT_EQ(record.GetOrigin(7), &record.origin);
}

// The flag means "not equal to zero", not "positive": -2 sets it, while -0 compares equal to 0 and
// leaves it clear.
TEST_F(MineRPGStatsTest, HasWeightFollowsTheWeight) {
    const struct {
        const char* attribute;
        int32_t hasWeight;
    } cases[] = {
        {"", 0}, {"Weight=\"0.5\"", 1}, {"Weight=\"0\"", 0}, {"Weight=\"-2\"", 1}, {"Weight=\"-0\"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadRPG<SMineRPGStats>(c.attribute).HasWeight, c.hasWeight) << c.attribute;
    SMineRPGStats written = ReadRPG<SMineRPGStats>("");
    written.Weight = 2.0f;
    WriteRecordText(written, "RPG");
    EXPECT_EQ(written.HasWeight, 1);  // writing sets it too
}

// No database is involved here, so no weapon is linked and the value is made of just the weight
// part and the base.
TEST_F(MineRPGStatsTest, CheckValueFoldsWeightAndTheObjectBase) {
    SMineRPGStats record = ReadRPG<SMineRPGStats>("Weight=\"0.5\"");
    record.PostLoad();
    const uint32_t weight = SImage().Int(1).Float(0.5f).Crc(0);
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()),
              FoldOf(weight, static_cast<uint32_t>(record.SObjectBaseRPGStats::CalcCheckSum())));
}

TEST_F(MineRPGStatsTest, TheWeaponIsFoundByNameAndFoldedIntoTheCheckValue) {
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    ASSERT_TRUE(database->Load());
    const SMineRPGStats* mine = Mine(database, "AT");
    ASSERT_NE(mine, nullptr);
    const SCommonRPGStats* weapon = database->GetRPGStatsByKind("Mine AT", RPG_STATS_WEAPON);
    // Pointers are compared, not contents: the mine must refer to the very record the database
    // hands out for that weapon name.
    ASSERT_EQ(mine->weaponRecord, weapon);
    EXPECT_EQ(mine->weaponRecord->AmmoPerBurst, 2);
    EXPECT_EQ(static_cast<uint32_t>(mine->GetCheckSum()), Expected(*mine, weapon));
    // Guards the check above: the weapon's value must really change the result, or a mine that
    // left it out would pass too.
    EXPECT_NE(static_cast<uint32_t>(mine->GetCheckSum()), Expected(*mine, nullptr));
    // A weapon without a file is one of defaults.
    const SMineRPGStats* lost = Mine(database, "Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->weaponRecord, database->GetRPGStatsByKind("None such", RPG_STATS_WEAPON));
    EXPECT_NE(lost->weaponRecord, nullptr);
}

// With no creator there is no weapon record to link, and with the other creator the record found
// is not a weapon. In both cases the link must stay null, while the mine keeps its weight and a
// check value without the weapon part.
TEST_F(MineRPGStatsTest, AMineLoadsWithoutAWeaponOfItsName) {
    // A database that makes no weapons, and one whose weapon kind makes
    // records of another class.
    const SRecordKind noWeapons[] = {{RPG_STATS_WEAPON, "weapons\\", nullptr}};
    const SRecordKind otherRecords[] = {{RPG_STATS_WEAPON, "weapons\\", CreateRecord<SObjectRPGStats>}};
    // The spans are spelled out because a braced list of the bare arrays would deduce plain
    // pointers, which carry no length and do not convert to a span.
    for (std::span<const SRecordKind> kinds :
         {std::span<const SRecordKind>(noWeapons), std::span<const SRecordKind>(otherRecords)}) {
        CRefPtr<IObjectsDB> database = new CObjectsDB(kinds);
        ASSERT_TRUE(database->Load());
        const SMineRPGStats* mine = Mine(database, "AT");
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->weaponRecord, nullptr);
        EXPECT_EQ(mine->Weight, 0.5f);
        EXPECT_EQ(static_cast<uint32_t>(mine->GetCheckSum()), Expected(*mine, nullptr));
    }
}

TEST_F(MineRPGStatsTest, WrittenRecordsReadBackAlike) {
    SMineRPGStats written =
        ReadRPG<SMineRPGStats>("Weight=\"3\"", "<Weapon>w</Weapon><FlagModel>f</FlagModel>");
    const std::string text = WriteRecordText(written, "RPG");
    SMineRPGStats read;
    ReadRecordText(read, text, "RPG");
    // The two names take no part in the check value, so they are compared separately.
    EXPECT_EQ(read.Weapon, "w");
    EXPECT_EQ(read.FlagModel, "f");
    EXPECT_EQ(read.CalcCheckSum(), written.CalcCheckSum()) << text;
}

}  // namespace
