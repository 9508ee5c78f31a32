#include <gtest/gtest.h>

#include <string>

#include "game/database/terrain/MineRPGStats.h"
#include "tests/game/database/terrain/TerrainTestSupport.h"

namespace {

TEST(MineRPGStatsTest, DefaultsAndKeys) {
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
    EXPECT_EQ(record.GetOrigin(7), &record.origin);
}

TEST(MineRPGStatsTest, HasWeightFollowsTheWeight) {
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

TEST(MineRPGStatsTest, CheckValueFoldsWeightAndTheObjectBase) {
    SMineRPGStats record = ReadRPG<SMineRPGStats>("Weight=\"0.5\"");
    record.PostLoad();
    SImage weight;
    weight.Int(1).Float(0.5f);
    const uint32_t expected =
        FoldOf(weight.Crc(0), static_cast<uint32_t>(record.SObjectBaseRPGStats::CalcCheckSum()));
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()), expected);
}

TEST(MineRPGStatsTest, WrittenRecordsReadBackAlike) {
    SMineRPGStats written =
        ReadRPG<SMineRPGStats>("Weight=\"3\"", "<Weapon>w</Weapon><FlagModel>f</FlagModel>");
    const std::string text = WriteRecordText(written, "RPG");
    SMineRPGStats read;
    ReadRecordText(read, text, "RPG");
    EXPECT_EQ(read.Weapon, "w");
    EXPECT_EQ(read.FlagModel, "f");
    EXPECT_EQ(read.CalcCheckSum(), written.CalcCheckSum()) << text;
}

}  // namespace
