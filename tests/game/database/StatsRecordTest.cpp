/*
 * Checks how a plain object record takes its values from XML text, how PostLoad converts them, and
 * how armour, check values and byte grids behave once read. The tests read a record through
 * ReadObject or ReadRecordText and look at the fields as read; they call PostLoad only where the
 * converted value matters, because it changes the fields in place. Tests of bad grids put a known
 * cell in the record first, so that an untouched grid can be told from one that was emptied. The
 * repair cost and random armour tests also use the shared global variables and random generator,
 * which outlive the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IRandomGen.h"
#include "kavio/IRandomGenSeed.h"
#include "tests/game/database/RecordText.h"
#include "tests/support/HeapMeter.h"

namespace {

TEST(StatsRecordTest, DefaultsOfAPlainObject) {
    const SObjectRPGStats record;
    EXPECT_STREQ(record.GetTypeName(), "ObjDesc");
    EXPECT_EQ(record.MaxHP, 100.0f);
    EXPECT_EQ(record.RepairCost, 1.0f);
    for (const SArmor& armor : record.defences) {
        EXPECT_EQ(armor.MinArmor, 40);
        EXPECT_EQ(armor.MaxArmor, 90);
        EXPECT_EQ(armor.Silhouette, 1.0f);
    }
    EXPECT_EQ(record.AIClasses, 0);
    EXPECT_FALSE(record.Burn);
    EXPECT_EQ(record.passability.GetSizeX(), 0);
}

// Only the fourth armour side is given here, so side 2 must still hold its default of 40. The type
// name comes from StatsType once that is read, in place of the default "ObjDesc".
TEST(StatsRecordTest, ReadsEveryLevelsKeys) {
    const SObjectRPGStats record = ReadObject(
        "MaxHP=\"250\" RepairCost=\"2.5\" AIClasses=\"6\" Burn=\"3\"",
        "<KeyName>Birch</KeyName><StatsType>Tree</StatsType><DamagedHPs><item data=\"50\"/>"
        "<item data=\"20.5\"/></DamagedHPs><Defence3 MinArmor=\"7\" MaxArmor=\"9\" Silhouette=\"0.5\"/>"
        "<EffectExplosion>boom</EffectExplosion><EffectDeath>fall</EffectDeath>"
        "<origin x=\"3\" y=\"-4\"/><VisOrigin x=\"1.5\" y=\"2\"/>"
        "<CycledSound>wind</CycledSound><AmbientSound>birds</AmbientSound>");
    EXPECT_EQ(record.KeyName, "Birch");
    EXPECT_STREQ(record.GetTypeName(), "Tree");
    EXPECT_EQ(record.MaxHP, 250.0f);
    EXPECT_EQ(record.DamagedHPs, (std::vector<float>{50.0f, 20.5f}));
    EXPECT_EQ(record.RepairCost, 2.5f);
    EXPECT_EQ(record.defences[3].MinArmor, 7);
    EXPECT_EQ(record.defences[3].MaxArmor, 9);
    EXPECT_EQ(record.defences[3].Silhouette, 0.5f);
    EXPECT_EQ(record.defences[2].MinArmor, 40);
    EXPECT_EQ(record.AIClasses, 6);
    // The attribute is 3, so a flag counts as set for a number other than 1 too.
    EXPECT_TRUE(record.Burn);
    EXPECT_EQ(record.EffectExplosion, "boom");
    EXPECT_EQ(record.EffectDeath, "fall");
    EXPECT_EQ(record.origin.x, 3.0f);
    EXPECT_EQ(record.origin.y, -4.0f);
    EXPECT_EQ(record.VisOrigin.x, 1.5f);
    EXPECT_EQ(record.CycledSound, "wind");
    EXPECT_EQ(record.AmbientSound, "birds");
}

// Both ends of the range are kept: 1 and 10000 stay, while 0.5 and 20000 fall back to the default.
// The value is replaced, not clamped, so 20000 gives 100 and not 10000. NaN has to be caught as
// well, although it compares false with both limits.
TEST(StatsRecordTest, HitPointsOutsideOneToTenThousandBecomeOneHundred) {
    const struct {
        const char* attribute;
        float maxHP;
    } cases[] = {
        {"", 100.0f},
        {"MaxHP=\"0\"", 100.0f},
        {"MaxHP=\"-5\"", 100.0f},
        {"MaxHP=\"0.5\"", 100.0f},
        {"MaxHP=\"20000\"", 100.0f},
        {"MaxHP=\"-10001\"", 100.0f},
        {"MaxHP=\"nan\"", 100.0f},
        {"MaxHP=\"10000\"", 10000.0f},
        {"MaxHP=\"1\"", 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadObject(c.attribute).MaxHP, c.maxHP) << c.attribute;
}

// A coordinate beyond 10000 in either direction, or NaN, is read as 0, while 10000 itself stays.
// The converted values fit scaling by the square root of two, adding a half and cutting towards
// zero: 12 gives 16.97, then 17.47, then 17, but -12 gives -16.97, then -16.47, then -16. Positive
// and negative points are therefore not mirror images.
TEST(StatsRecordTest, OriginsBeyondTenThousandReadAsZeroAndConvertToMapPoints) {
    const struct {
        const char* value;
        float read;
        float converted;
    } cases[] = {
        {"10001", 0.0f, 0.0f}, {"-10001", 0.0f, 0.0f},  {"nan", 0.0f, 0.0f}, {"10000", 10000.0f, 14142.0f},
        {"12", 12.0f, 17.0f},  {"-12", -12.0f, -16.0f}, {"0", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const std::string point = std::string("x=\"") + c.value + "\" y=\"" + c.value + "\"";
        SObjectRPGStats record = ReadObject("", "<origin " + point + "/><VisOrigin " + point + "/>");
        // The values as read have to be checked before PostLoad, which overwrites the same fields
        // with map points.
        EXPECT_EQ(record.origin.x, c.read) << c.value;
        EXPECT_EQ(record.VisOrigin.y, c.read) << c.value;
        record.PostLoad();
        EXPECT_EQ(record.origin.x, c.converted) << c.value;
        EXPECT_EQ(record.origin.y, c.converted) << c.value;
        EXPECT_EQ(record.VisOrigin.x, c.converted) << c.value;
        // The origin is one field of the record, and asking for it with index 5 returns that
        // field's own address rather than a copy.
        EXPECT_EQ(record.GetOrigin(5), &record.origin);
    }
}

// The conversion flips bits 0 to 3 and leaves the others alone. 0x35 ends in the bits 0101, which
// become 1010, giving 0x3A; -1 has all bits set, so clearing the low four gives -16.
TEST(StatsRecordTest, ConversionInvertsTheFourLowAIClassBits) {
    const struct { int32_t read, converted; } cases[] = {{0, 15}, {15, 0}, {0x35, 0x3A}, {-1, -16}};
    for (const auto& c : cases) {
        SObjectRPGStats record = ReadObject("AIClasses=\"" + std::to_string(c.read) + "\"");
        record.PostLoad();
        EXPECT_EQ(record.AIClasses, c.converted) << c.read;
    }
}

// The adjustment is a factor applied during PostLoad: a cost of 3 with 0.5 set becomes 1.5, and
// without the variable it stays 3.
TEST(StatsRecordTest, RepairCostFollowsTheAdjustmentWhenOneIsSet) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    SObjectRPGStats unadjusted = ReadObject("RepairCost=\"3\"");
    unadjusted.PostLoad();
    EXPECT_EQ(unadjusted.RepairCost, 3.0f);
    vars->SetVar("RepairCostAdjust", "0.5");
    SObjectRPGStats adjusted = ReadObject("RepairCost=\"3\"");
    adjusted.PostLoad();
    // The variable is shared by the whole process, so it is taken away as soon as the conversion
    // is done; left in place it would scale the repair costs of records converted by later tests.
    vars->RemoveVar("RepairCostAdjust");
    EXPECT_EQ(adjusted.RepairCost, 1.5f);
}

TEST(StatsRecordTest, ArmourOfASide) {
    SObjectRPGStats record = ReadObject("",
                                        "<Defence1 MinArmor=\"41\" MaxArmor=\"90\"/>"
                                        "<Defence2 MinArmor=\"-41\" MaxArmor=\"0\"/>"
                                        "<Defence4 MinArmor=\"30\" MaxArmor=\"20\"/>"
                                        "<Defence5 MinArmor=\"-2147483648\" MaxArmor=\"2147483647\"/>");
    // The armour of a side is the middle of its range, cut towards zero: 41 and 90 add up to 131
    // and give 65, while -41 and 0 give -20 rather than -21. For side 5 the two extremes add up to
    // -1, which gives 0.
    EXPECT_EQ(record.GetArmor(1), 65);
    EXPECT_EQ(record.GetArmor(2), -20);
    EXPECT_EQ(record.GetArmor(5), 0);
    EXPECT_EQ(record.GetMinArmor(1), 41);
    EXPECT_EQ(record.GetMaxArmor(1), 90);
    // Both ends of the range may be drawn, so repeated draws are checked against 41 and 90
    // inclusive. Side 5 spans 2147483647 + 2147483648 + 1 values, which is 2 to the power 32 and
    // would wrap to 0 if counted in 32 bits.
    for (int i = 0; i < 200; ++i) {
        const int32_t armor = record.GetRandomArmor(1);
        ASSERT_GE(armor, 41);
        ASSERT_LE(armor, 90);
        record.GetRandomArmor(5);  // the whole range neither overflows nor divides by zero
    }
    EXPECT_EQ(record.GetActionMask(1), nullptr);
}

// A side whose minimum lies above its maximum gives the minimum, here 30, and must leave the
// random sequence where it was.
TEST(StatsRecordTest, ReversedArmourDrawsNoRandomNumber) {
    SObjectRPGStats record = ReadObject("", "<Defence4 MinArmor=\"30\" MaxArmor=\"20\"/>");
    IRandomGen* random = GetKavioBinding().pRandomGen;
    // The seed is saved just before the call under test. The number drawn after the call is then
    // compared with the number drawn from the restored seed; they agree only if the call took
    // nothing from the generator. A draw placed between saving the seed and the call would spoil
    // the comparison.
    CRefPtr<IRandomGenSeed> before = random->GetSeed();
    EXPECT_EQ(record.GetRandomArmor(4), 30);
    const uint32_t next = random->Get();
    random->SetSeed(before);
    EXPECT_EQ(random->Get(), next);
}

// GetCheckSum returns a stored value and UpdateCheckSum computes and stores a new one. Reading new
// text into the record changes the fields but not the stored value, so whoever rereads a record
// must ask for the update. CalcCheckSum gives the same number from the current fields.
TEST(StatsRecordTest, ReadingAgainMakesTheCheckValueComputedAnew) {
    SObjectRPGStats record = ReadObject("MaxHP=\"200\"");
    const int32_t first = record.UpdateCheckSum();
    EXPECT_EQ(record.GetCheckSum(), first);
    ReadRecordText(record, RecordXML("desc", "MaxHP=\"300\""));
    EXPECT_EQ(record.GetCheckSum(), first);  // kept until asked for anew
    const int32_t second = record.UpdateCheckSum();
    EXPECT_NE(second, first);
    EXPECT_EQ(second, record.CalcCheckSum());
}

// The first item states the sizes and each later item is one row, written as two hexadecimal
// digits a byte in either letter case. Three cells therefore need six digits, and "01ff7A" gives
// 0x01, 0xff and 0x7a.
TEST(StatsRecordTest, GridsReadRowByRow) {
    const SObjectRPGStats record = ReadObject(
        "",
        "<passability><item size_x=\"3\" size_y=\"2\"/><item>01ff7A</item><item>000102</item></passability>");
    ASSERT_EQ(record.passability.GetSizeX(), 3);
    ASSERT_EQ(record.passability.GetSizeY(), 2);
    EXPECT_EQ(std::vector<uint8_t>(record.passability.Row(0), record.passability.Row(0) + 3),
              (std::vector<uint8_t>{0x01, 0xff, 0x7a}));
    EXPECT_EQ(std::vector<uint8_t>(record.passability.Row(1), record.passability.Row(1) + 3),
              (std::vector<uint8_t>{0x00, 0x01, 0x02}));
    EXPECT_EQ(record.GetPassability(3), &record.passability);
}

TEST(StatsRecordTest, GridsThatTheirRowsCannotFillLeaveTheGridAsItWas) {
    const char* const grids[] = {
        "<item size_x=\"3\" size_y=\"2\"/>",                                        // fewer than two items
        "<item size_x=\"3\" size_y=\"3\"/><item>010203</item><item>040506</item>",  // more rows than items
        "<item size_x=\"-1\" size_y=\"1\"/><item>01</item>",
        "<item size_x=\"1\" size_y=\"-1\"/><item>01</item>",
        "<item size_x=\"2000000000\" size_y=\"1\"/><item>0102</item>",  // rows far shorter than stated
    };
    // The grid starts as a single cell holding 9. A rejected grid must change neither the sizes
    // nor the cell, so a reader that resized first and checked the rows afterwards would fail
    // here.
    for (const char* grid : grids) {
        SObjectRPGStats record;
        record.visibility.SetSizes(1, 1);
        record.visibility.Row(0)[0] = 9;
        ReadRecordText(record, RecordXML("desc", "", std::string("<visibility>") + grid + "</visibility>"));
        EXPECT_EQ(record.visibility.GetSizeX(), 1) << grid;
        EXPECT_EQ(record.visibility.GetSizeY(), 1) << grid;
        EXPECT_EQ(record.visibility.Row(0)[0], 9) << grid;
    }
}

// Rows of `bytes` bytes each, as hexadecimal items.
std::string GridRows(int rows, int bytes) {
    std::string text;
    // A byte is two digits, so each row holds 2 * bytes letters and each of its cells reads as
    // 0xaa.
    for (int y = 0; y < rows; ++y)
        text += "<item>" + std::string(static_cast<size_t>(bytes) * 2, 'a') + "</item>";
    return text;
}

// The stated sizes are accepted when there are enough row items and each row used has at least
// size_x bytes. Surplus is ignored: a row "0304ff" with size_x 1 gives just 0x03, and a second
// item is skipped when size_y is 1. One short row among those used rejects the whole grid, and a
// zero width accepts empty rows.
TEST(StatsRecordTest, GridsAreSizedOnlyByRowsThatHoldThem) {
    const struct {
        const char* what;
        std::string grid;
        int sizeX, sizeY;  // 1 by 1: left as it was
        std::vector<uint8_t> cells;
    } cases[] = {
        {"rows of size_x bytes",
         "<item size_x=\"2\" size_y=\"2\"/><item>0102</item><item>A0b0</item>",
         2,
         2,
         {0x01, 0x02, 0xa0, 0xb0}},
        {"rows longer than size_x",
         "<item size_x=\"1\" size_y=\"2\"/><item>0102</item><item>0304ff</item>",
         1,
         2,
         {0x01, 0x03}},
        {"fewer rows than items",
         "<item size_x=\"2\" size_y=\"1\"/><item>0102</item><item>0304</item>",
         2,
         1,
         {0x01, 0x02}},
        {"no cells", "<item size_x=\"0\" size_y=\"0\"/><item>01</item>", 0, 0, {}},
        {"empty rows", "<item size_x=\"0\" size_y=\"2\"/><item/><item/>", 0, 2, {}},
        {"a short last row",
         "<item size_x=\"3\" size_y=\"2\"/><item>010203</item><item>0405</item>",
         1,
         1,
         {9}},
        {"a long row and empty rows",
         "<item size_x=\"4\" size_y=\"3\"/><item>01020304</item><item/><item/>",
         1,
         1,
         {9}},
        {"an empty first row", "<item size_x=\"1\" size_y=\"2\"/><item/><item>0102</item>", 1, 1, {9}},
        {"huge sizes over a few rows",
         "<item size_x=\"20000\" size_y=\"10000\"/>" + GridRows(3, 20000),
         1,
         1,
         {9}},
        {"huge sizes over short rows",
         "<item size_x=\"2000000000\" size_y=\"3\"/>" + GridRows(3, 4),
         1,
         1,
         {9}},
        {"negative sizes", "<item size_x=\"-2\" size_y=\"-2\"/>" + GridRows(2, 2), 1, 1, {9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SObjectRPGStats record;
        record.passability.SetSizes(1, 1);
        record.passability.Row(0)[0] = 9;
        ReadRecordText(record, RecordXML("desc", "", "<passability>" + c.grid + "</passability>"));
        ASSERT_EQ(record.passability.GetSizeX(), c.sizeX);
        ASSERT_EQ(record.passability.GetSizeY(), c.sizeY);
        // The cells are gathered row by row through Row, in the order the expected list gives
        // them. With no rows or no columns nothing is added and the list stays empty.
        std::vector<uint8_t> cells;
        for (int y = 0; y < c.sizeY; ++y)
            cells.insert(cells.end(), record.passability.Row(y), record.passability.Row(y) + c.sizeX);
        EXPECT_EQ(cells, c.cells);
    }
}

TEST(StatsRecordTest, ASmallRecordStatingAHugeGridTakesNoMoreMemoryThanItHolds) {
    // 20000 by 10000 cells stated; one row holds them, every other is empty.
    std::string grid = "<item size_x=\"20000\" size_y=\"10000\"/>" + GridRows(1, 20000);
    // The text has all 10000 row items, so counting items alone would not reject the grid; the
    // lengths of the rows must be looked at before cells are allocated.
    for (int y = 1; y < 10000; ++y)
        grid += "<item/>";
    const std::string text = RecordXML("desc", "", "<visibility>" + grid + "</visibility>");
    SObjectRPGStats record;
    {
        // The text and the record are made before the meter, so its scope covers just the reading.
        const CHeapMeter meter;
        ReadRecordText(record, text);
        // The reader's own buffers stay within a small multiple of the text;
        // the grid stated would take 200 MB. The meter counts only in the
        // sanitizer's builds.
        if (CHeapMeter::IsAvailable()) {
            // The text is about 110,000 characters: 40,000 digits in the one full row and seven
            // characters for each of the 9,999 empty items. The limit is thus about 440,000 bytes,
            // far below the stated 200 million cells.
            EXPECT_LT(meter.Largest(), 4 * text.size());
        }
    }
    EXPECT_EQ(record.visibility.GetSizeX(), 0);
    EXPECT_EQ(record.visibility.GetSizeY(), 0);
}

// The record is written as it was read, without PostLoad, so both sides hold unconverted values
// and their check values can be compared. The failure message shows the written text.
TEST(StatsRecordTest, WrittenRecordsReadBackAlike) {
    SObjectRPGStats written =
        ReadObject("MaxHP=\"75\" AIClasses=\"5\" Burn=\"1\"",
                   "<KeyName>k</KeyName><DamagedHPs><item data=\"10\"/></DamagedHPs><Defence0 MinArmor=\"1\" "
                   "MaxArmor=\"2\"/>"
                   "<passability><item size_x=\"2\" size_y=\"1\"/><item>0a0b</item></passability><origin "
                   "x=\"1\" y=\"2\"/>");
    const std::string text = WriteRecordText(written, "desc");
    SObjectRPGStats read;
    ReadRecordText(read, text);
    EXPECT_EQ(read.CalcCheckSum(), written.CalcCheckSum()) << text;
    EXPECT_EQ(read.KeyName, "k");
}

}  // namespace
