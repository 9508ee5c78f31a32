/*
 * Checks the base record of units from XML text to check value. A small concrete unit is read from
 * text, and PostLoad then turns the file's values into the game's: it scales numbers, completes
 * the action lists, derives the command masks and the tile radius, and applies the price variable
 * of the unit's class. Tests of reading and writing stop before PostLoad, while those of derived
 * values run it. Acknowledgement sets are resolved in a separate step that needs an objects
 * database. The check values are compared with images packed from the converted fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/database/stats/AckRPGStats.h"
#include "game/database/stats/UnitBaseRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/database/RecordText.h"
#include "tests/game/database/stats/PackedImage.h"
#include "tests/game/database/stats/SetBits.h"
#include "tests/game/database/units/CommandMasks.h"

namespace {

// The smallest concrete unit: one gun, which is its primary gun when asked.
struct STestUnit : public SUnitBaseRPGStats {
    explicit STestUnit(const char* statsType = "Unit") : SUnitBaseRPGStats(statsType) {}
    // Index 0 is the one gun and any other index gives null. The pointer refers into this object,
    // so it must not outlive the unit.
    const SBaseGunRPGStats* GetGun(int index) const override { return index == 0 ? &gun : nullptr; }

    SBaseGunRPGStats gun;
};

// Stops before PostLoad, so the fields still hold the values as the file gives them. Tests that
// change a field by hand before the conversion start from here.
STestUnit ReadUnit(const std::string& attributes, const std::string& children = "",
                   const char* statsType = "Unit") {
    STestUnit unit(statsType);
    ReadRecordText(unit, RecordXML("RPG", attributes, children), "RPG");
    return unit;
}

// PostLoad scales fields in place, so it runs once on a freshly read unit.
STestUnit ConvertedUnit(const std::string& attributes, const std::string& children = "",
                        const char* statsType = "Unit") {
    STestUnit unit = ReadUnit(attributes, children, statsType);
    unit.PostLoad();
    return unit;
}

class UnitBaseRPGStatsTest : public ::testing::Test {
protected:
    // The variables live in a singleton that outlasts the test, so a price left behind would
    // multiply the Price of units converted in later tests.
    void TearDown() override { vars->RemoveVarsByPrefix("AIPrice."); }

    IGlobalVars* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
};

TEST_F(UnitBaseRPGStatsTest, Defaults) {
    const STestUnit unit;
    EXPECT_EQ(unit.SightPower, 1.0f);
    EXPECT_EQ(unit.Passability, 1.0f);
    EXPECT_EQ(unit.Weight, 1.0f);
    EXPECT_EQ(unit.Price, 1.0f);
    EXPECT_EQ(unit.SmallAABBCoeff, 1.0f);
    EXPECT_EQ(unit.AABBHalfSize.x, 12.0f);
    EXPECT_EQ(unit.RawAABBHalfSize.y, 12.0f);
    EXPECT_EQ(unit.AABBCenter.x, 0.0f);
    EXPECT_EQ(unit.Commands.GetSize(), 128);
    // The two lists start out opposite: a unit that names no commands has all 128 actions, but no
    // exposures.
    EXPECT_EQ(SetBits(unit.Commands).size(), 128u);
    EXPECT_EQ(unit.Exposures.GetSize(), 128);
    EXPECT_TRUE(SetBits(unit.Exposures).empty());
    // The mask stays zero until PostLoad derives it from the action list, even though the list
    // itself is already full.
    EXPECT_EQ(unit.CommandsMask, (CommandMask{0, 0}));
    EXPECT_EQ(unit.PrimaryGun, nullptr);
    EXPECT_TRUE(unit.AcksRefs.empty());
}

TEST_F(UnitBaseRPGStatsTest, ReadsEveryKeyAfterTheHitPointKeys) {
    // The bytes of a bit array hold the lowest bit first: 3 sets bits 0 and 1, and 2 in the second
    // byte sets bit 8 + 1 = 9. In the same way 5 gives bits 0 and 2 of the exposures.
    const STestUnit unit = ReadUnit(
        "MaxHP=\"300\" Sight=\"7.5\" SightPower=\"2\" Speed=\"45\" Passability=\"0.5\" Priority=\"3\" "
        "Camouflage=\"20\" Weight=\"4\" Price=\"6\" UninstallRotate=\"1.5\" UninstallTransport=\"2\"",
        "<Type>arm_heavy</Type><AIClass>track</AIClass>" + BitArrayXML("Commands", 10, {3, 2}) +
            BitArrayXML("Exposures", 3, {5}) +
            "<AnimDescs><item><data><item Length=\"5\" Action=\"2\" Index=\"1\" AABB_A=\"0\" AABB_D=\"1\"/>"
            "<item Length=\"9\"/></data></item><item><data/></item></AnimDescs>"
            "<AABB_As><item><Center x=\"1\" y=\"2\"/><HalfSize x=\"3\" y=\"4\"/></item></AABB_As>"
            "<AABB_Ds><item><HalfSize x=\"5\" y=\"6\"/></item><item/></AABB_Ds>"
            "<AcksRefs><item>acks\\tank</item></AcksRefs><AcksRef>acks\\extra</AcksRef>");
    EXPECT_EQ(unit.MaxHP, 300.0f);
    EXPECT_EQ(unit.Type, 0x100003);
    EXPECT_EQ(unit.AIClass, 4);
    EXPECT_EQ(unit.Sight, 7.5f);
    EXPECT_EQ(unit.SightPower, 2.0f);
    EXPECT_EQ(unit.Speed, 45.0f);
    EXPECT_EQ(unit.Passability, 0.5f);
    EXPECT_EQ(unit.Priority, 3);
    EXPECT_EQ(unit.Camouflage, 20.0f);
    EXPECT_EQ(unit.Weight, 4.0f);
    EXPECT_EQ(unit.Price, 6.0f);
    EXPECT_EQ(unit.UninstallRotate.file, 1.5f);
    EXPECT_EQ(unit.UninstallTransport.file, 2.0f);
    EXPECT_EQ(unit.Commands.GetSize(), 10);
    EXPECT_EQ(SetBits(unit.Commands), (std::vector<int>{0, 1, 9}));
    EXPECT_EQ(SetBits(unit.Exposures), (std::vector<int>{0, 2}));
    ASSERT_EQ(unit.AnimDescs.size(), 2u);
    ASSERT_EQ(unit.AnimDescs[0].size(), 2u);
    EXPECT_EQ(unit.AnimDescs[0][0].Length, 5);
    EXPECT_EQ(unit.AnimDescs[0][0].Action, 2);
    EXPECT_EQ(unit.AnimDescs[0][0].Index, 1);
    EXPECT_EQ(unit.AnimDescs[0][0].AABB_A, 0);
    EXPECT_EQ(unit.AnimDescs[0][0].AABB_D, 1);
    EXPECT_EQ(unit.AnimDescs[0][1].Length, 9);
    // An animation that names no index or box gets -1, which differs from the valid index 0.
    EXPECT_EQ(unit.AnimDescs[0][1].Index, -1);
    EXPECT_EQ(unit.AnimDescs[0][1].AABB_D, -1);
    // An empty inner list keeps its place in the outer one, so the positions of the lists after it
    // would not shift.
    EXPECT_TRUE(unit.AnimDescs[1].empty());
    ASSERT_EQ(unit.AABB_As.size(), 1u);
    EXPECT_EQ(unit.AABB_As[0].Center.y, 2.0f);
    EXPECT_EQ(unit.AABB_As[0].HalfSize.x, 3.0f);
    ASSERT_EQ(unit.AABB_Ds.size(), 2u);
    EXPECT_EQ(unit.AABB_Ds[0].HalfSize.y, 6.0f);
    EXPECT_EQ(unit.AcksRefs, (std::vector<std::string>{"acks\\tank", "acks\\extra"}));
}

TEST_F(UnitBaseRPGStatsTest, ConversionIntoTheGamesUnits) {
    STestUnit unit =
        ReadUnit("Speed=\"45\" Camouflage=\"20\" UninstallRotate=\"1.5\" UninstallTransport=\"0.0004\"",
                 "<Type>arm_light</Type><AABB_As><item><Center x=\"12\" y=\"-12\"/>"
                 "<HalfSize x=\"1\" y=\"2\"/></item></AABB_As>"
                 "<AABB_Ds><item><Center x=\"10000\" y=\"0\"/></item></AABB_Ds>");
    // The box is set by hand between reading and PostLoad, so that the raw copy can be told from
    // its default of 12 and the converted box from both.
    unit.AABBCenter = {-12.0f, 3.0f};
    unit.PostLoad();
    EXPECT_EQ(unit.Speed, 45.0f * 0.008888889f);
    EXPECT_NEAR(unit.Speed, 0.4f, 1e-6f);
    // Times are kept twice: the file's value stays in one member and the game's value, a thousand
    // times larger and cut to an integer, goes into the other. 0.0004 gives 0.4 and so 0.
    EXPECT_EQ(unit.UninstallRotate.game, 1500);
    EXPECT_EQ(unit.UninstallTransport.game, 0);
    EXPECT_EQ(unit.Camouflage, 20.0f * 0.01f);
    EXPECT_EQ(unit.AABBHalfSize.x, 17.0f);
    EXPECT_EQ(unit.AABBHalfSize.y, 17.0f);
    EXPECT_EQ(unit.AABBCenter.x, -16.0f);
    EXPECT_EQ(unit.AABBCenter.y, 4.0f);
    // The raw box holds the values from before the scaling, so PostLoad has to copy them before it
    // converts the box in place.
    EXPECT_EQ(unit.RawAABBHalfSize.x, 12.0f);
    EXPECT_EQ(unit.RawAABBCenter.x, -12.0f);
    EXPECT_EQ(unit.AABB_As[0].Center.x, 17.0f);
    EXPECT_EQ(unit.AABB_As[0].Center.y, -16.0f);
    EXPECT_EQ(unit.AABB_As[0].HalfSize.x, 1.0f);
    // 2 scales to 2.83 and becomes 3, while 1 scales to 1.41 and stays 1; half sizes are rounded
    // just like centres.
    EXPECT_EQ(unit.AABB_As[0].HalfSize.y, 3.0f);
    EXPECT_EQ(unit.AABB_Ds[0].Center.x, 14142.0f);
    EXPECT_EQ(unit.BoundTileRadius, 1);
}

TEST_F(UnitBaseRPGStatsTest, BoundTileRadiusFollowsTheConvertedHalfSize) {
    // The radius is the converted half size over 16, rounded up and then halved as an integer.
    // Infantry gets 0 whatever its size. A huge size saturates at INT_MAX before the halving, and
    // NaN counts as 0.
    const struct {
        const char* type;
        float halfSize;  // before conversion
        int32_t radius;
    } cases[] = {
        {"arm_light", 12.0f, 1},  // 17: ceil(1.0625) = 2, halved
        {"arm_light", 33.8f, 1},  // 48: ceil(3) = 3, halved and truncated
        {"art_gun", 45.0f, 2},    // 63: ceil(3.9375) = 4
        {"arm_light", 0.0f, 0},
        {"arm_light", -12.0f, -0},  // -16: ceil(-1) = -1, halved toward zero
        {"soldier", 100.0f, 0},
        {"sniper", 12.0f, 0},
        {"", 100.0f, 0},  // no class: -1 counts as every family, infantry too
        {"arm_light", 1e30f, INT_MAX / 2},
        {"arm_light", NAN, 0},
    };
    for (const auto& c : cases) {
        STestUnit unit = ReadUnit("", std::string("<Type>") + c.type + "</Type>");
        // Changing x alone is enough, as y keeps its default of 12 and the expected radius still
        // follows x.
        unit.AABBHalfSize.x = c.halfSize;
        unit.PostLoad();
        EXPECT_EQ(unit.BoundTileRadius, c.radius) << c.type << " " << c.halfSize;
    }
}

TEST_F(UnitBaseRPGStatsTest, ClassNamesThatTheRegistryDoesNotKnow) {
    // The two classes treat a missing name differently. An absent Type overwrites the earlier
    // value with -1, while an absent or empty AIClass keeps it. An unknown name gives -1 for both,
    // and the case of the letters counts, so Soldier is unknown.
    const struct {
        const char* children;
        int32_t type;
        int32_t aiClass;
    } cases[] = {
        {"", -1, 77},
        {"<Type>Soldier</Type>", -1, 77},
        {"<Type>soldier</Type><AIClass></AIClass>", 0x10001, 77},
        {"<Type>avia_scout</Type><AIClass>wheel</AIClass>", 0x200001, 1},
        {"<AIClass>hover</AIClass>", -1, -1},
    };
    for (const auto& c : cases) {
        STestUnit unit;
        // Values no case expects for Type, and one easily recognised for AIClass, show whether the
        // read wrote the field or left it.
        unit.Type = 5;
        unit.AIClass = 77;
        ReadRecordText(unit, RecordXML("RPG", "", c.children), "RPG");
        EXPECT_EQ(unit.Type, c.type) << c.children;
        EXPECT_EQ(unit.AIClass, c.aiClass) << c.children;
    }
}

TEST_F(UnitBaseRPGStatsTest, ActionListsGainTheActionsEveryUnitHas) {
    // PostLoad adds actions 9, 13 and 18, so a list of 10 bits grows to 19. Aircraft also gain 41
    // and 42, which makes the size 43 but adds no command to the mask. The numbers in the masks
    // are commands, not actions: actions 0 and 1 account for commands 1 and 2. The stats type
    // matters too, since TankPit lacks command 14 among its exposures.
    const struct {
        const char* type;
        const char* statsType;
        std::string commands;
        int size;
        std::vector<int> bits;
        CommandMask mask;
        CommandMask exposures;
    } cases[] = {
        {"arm_light",
         "Unit",
         BitArrayXML("Commands", 10, {3, 0}),
         19,
         {0, 1, 9, 13, 18},
         MaskOf({0, 1, 2, 63, 9, 8, 18}),
         MaskOf({0, 2, 14})},
        {"avia_scout",
         "Unit",
         BitArrayXML("Commands", 10, {3, 0}),
         43,
         {0, 1, 9, 13, 18, 41, 42},
         MaskOf({0, 1, 2, 63, 9, 8, 18}),
         MaskOf({0, 2, 14})},
        {"arm_light",
         "TankPit",
         BitArrayXML("Commands", 0, {}),
         19,
         {9, 13, 18},
         MaskOf({0, 63, 9, 8, 18}),
         MaskOf({0, 2})},
        // Action 24 brings command 26, and with it command 37 and action 54.
        {"arm_light",
         "Unit",
         BitArrayXML("Commands", 25, {0, 0, 0, 1}),
         55,
         {9, 13, 18, 24, 54},
         MaskOf({0, 63, 9, 8, 18, 26, 37}),
         MaskOf({0, 2, 14})},
        // Action 23 brings command 27 likewise; action 11 sets commands 20 and 21.
        {"arm_light",
         "Unit",
         BitArrayXML("Commands", 24, {0, 8, 128}),
         55,
         {9, 11, 13, 18, 23, 54},
         MaskOf({0, 63, 9, 8, 18, 20, 21, 27, 37}),
         MaskOf({0, 2, 14})},
    };
    for (const auto& c : cases) {
        const STestUnit unit =
            ConvertedUnit("", std::string("<Type>") + c.type + "</Type>" + c.commands, c.statsType);
        EXPECT_EQ(unit.Commands.GetSize(), c.size) << c.commands;
        EXPECT_EQ(SetBits(unit.Commands), c.bits) << c.commands;
        EXPECT_EQ(unit.CommandsMask, c.mask) << c.commands;
        EXPECT_EQ(unit.ExposuresMask, c.exposures) << c.statsType;
        // The addresses are compared, so the method must return the unit's own masks and not
        // copies: 1 selects the commands and 0 the exposures.
        EXPECT_EQ(unit.GetActionMask(1), &unit.CommandsMask);
        EXPECT_EQ(unit.GetActionMask(0), &unit.ExposuresMask);
    }
}

TEST_F(UnitBaseRPGStatsTest, EveryActionOfTheDefaultListsReachesItsCommand) {
    const STestUnit unit = ConvertedUnit("", "<Type>arm_light</Type>");
    EXPECT_EQ(unit.Commands.GetSize(), 128);
    // All 128 actions are set, yet commands 38 to 40 and 43 to 60 do not appear, so no action
    // leads to them.
    const CommandMask expected =
        MaskOf({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 41, 42, 61, 62, 63});
    EXPECT_EQ(unit.CommandsMask, expected);
    // The default exposures are empty, so action 39 was added by PostLoad.
    EXPECT_EQ(SetBits(unit.Exposures), std::vector<int>{39});
}

TEST_F(UnitBaseRPGStatsTest, AUnitWithoutAClassCountsAsEveryFamily) {
    // The variable is named after the class number in hexadecimal, and -1 prints as ffffffff when
    // taken as unsigned 32 bits.
    vars->SetVar("AIPrice.ffffffff", "3");
    const STestUnit unit = ConvertedUnit("Price=\"2\"", BitArrayXML("Commands", 0, {}));
    EXPECT_EQ(unit.Type, -1);
    // With all bits of the class set, the unit passes as aircraft, hence 41 and 42, and as
    // infantry, hence the radius 0 below. The price is 2 * 3 = 6.
    EXPECT_EQ(SetBits(unit.Commands), (std::vector<int>{9, 13, 18, 41, 42}));
    EXPECT_EQ(unit.BoundTileRadius, 0);
    EXPECT_EQ(unit.Price, 6.0f);
}

TEST_F(UnitBaseRPGStatsTest, PriceIsMultipliedByTheAIPriceOfTheClass) {
    // Without a variable the price is unchanged, but one that is not a number counts as 0 and
    // wipes the price out. With 2.5 the result is 5 * 2.5 = 12.5.
    const struct {
        const char* price;  // null: no variable
        float converted;
    } cases[] = {{nullptr, 5.0f}, {"2.5", 12.5f}, {"abc", 0.0f}, {"0", 0.0f}, {"-1", -5.0f}};
    for (const auto& c : cases) {
        // The cases share the variables, so the price of the previous case has to go before the
        // null case can mean that there is none.
        vars->RemoveVarsByPrefix("AIPrice.");
        if (c.price != nullptr)
            vars->SetVar("AIPrice.10001", c.price);
        vars->SetVar("AIPrice.10002", "100");  // another class's price counts for nothing
        const STestUnit unit = ConvertedUnit("Price=\"5\"", "<Type>soldier</Type>");
        EXPECT_EQ(unit.Price, c.converted) << (c.price ? c.price : "(none)");
    }
}

TEST_F(UnitBaseRPGStatsTest, TheSingleAcknowledgementSetComesAfterTheList) {
    // The order in the file does not matter: AcksRef stands first here and still ends up last. An
    // empty single reference is dropped, while an empty item in the list is kept. If the list is
    // absent, the earlier entries stay and the single one is appended; an empty list clears them.
    const struct {
        const char* children;
        std::vector<std::string> refs;
    } cases[] = {
        {"<AcksRef>a</AcksRef><AcksRefs><item>b</item></AcksRefs>", {"b", "a"}},
        {"<AcksRef></AcksRef><AcksRefs><item>b</item><item></item></AcksRefs>", {"b", ""}},
        {"<AcksRef>a</AcksRef>", {"kept", "a"}},
        {"<AcksRefs/>", {}},
    };
    for (const auto& c : cases) {
        STestUnit unit;
        unit.AcksRefs = {"kept"};
        ReadRecordText(unit, RecordXML("RPG", "", c.children), "RPG");
        EXPECT_EQ(unit.AcksRefs, c.refs) << c.children;
    }
}

TEST_F(UnitBaseRPGStatsTest, AcknowledgementSetsAreResolvedThroughTheDatabase) {
    CDataFolder data;
    // The file is written with a forward slash and the reference below uses a backslash; both must
    // lead to the same set.
    data.Write("acks/tank.xml", RecordXML("RPG", "",
                                          "<Types><item Type=\"2\"><Acks><item Probability=\"100\"><Sound>yes"
                                          "</Sound></item></Acks></item></Types>"));
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    STestUnit unit = ReadUnit("",
                              "<AcksRefs><item>acks\\tank</item><item></item><item>acks\\none</item>"
                              "</AcksRefs>");
    unit.ResolveReferences(database);
    // Three references give two sets: the empty one is skipped and takes no place, so acks\none
    // moves up to index 1.
    ASSERT_EQ(unit.Acks.size(), 2u);
    // Asking the database for the same name again must give the very set that the unit holds.
    EXPECT_EQ(unit.Acks[0], database->GetRPGStatsByKind("acks\\tank", RPG_STATS_ACK));
    std::string sound;
    EXPECT_TRUE(unit.GetAckSound(0.5f, 2, &sound, 0));
    EXPECT_EQ(sound, "yes");
    // The set has sounds for type 2 alone, so asking for type 1 finds nothing.
    EXPECT_FALSE(unit.GetAckSound(0.5f, 1, &sound, 0));
    EXPECT_FALSE(unit.GetAckSound(0.5f, 2, &sound, 1));  // a set with no file has no sounds
    EXPECT_FALSE(unit.GetAckSound(0.5f, 2, &sound, 2));
    // This index would turn negative if it were narrowed to a signed 32-bit integer and could then
    // slip past an upper bound check.
    EXPECT_FALSE(unit.GetAckSound(0.5f, 2, &sound, 4000000000u));
}

TEST_F(UnitBaseRPGStatsTest, MalformedValuesLeaveAUsableRecord) {
    // A size of -5 or 2000000000 must not survive. The list ends up with 19 bits, just enough for
    // action 18, which PostLoad sets. Times out of range saturate at the limits of int, and NaN
    // becomes 0. Cases without a Commands element keep the default 128.
    const struct {
        const char* attributes;
        std::string children;
        int commandsSize;
        int32_t uninstallRotate;
    } cases[] = {
        {"", BitArrayXML("Commands", -5, {255}), 19, 0},
        {"", BitArrayXML("Commands", 2000000000, {255}), 19, 0},
        {"", "<Commands Size=\"12\"/>", 19, 0},
        // Without a size the bits held are taken.
        {"", "<Commands><BitArray><item data=\"1\"/></BitArray></Commands>", 19, 0},
        {"UninstallRotate=\"1e20\"", "", 128, INT_MAX},
        {"UninstallRotate=\"-1e20\"", "", 128, INT_MIN},
        {"UninstallRotate=\"nan\"", "", 128, 0},
        {"", "<AABB_As><item><Center x=\"nan\" y=\"inf\"/></item></AABB_As><AnimDescs><item/></AnimDescs>",
         128, 0},
    };
    for (const auto& c : cases) {
        const STestUnit unit = ConvertedUnit(c.attributes, "<Type>arm_light</Type>" + c.children);
        EXPECT_EQ(unit.Commands.GetSize(), c.commandsSize) << c.attributes << c.children;
        EXPECT_TRUE(unit.Commands.Get(18)) << c.attributes << c.children;
        EXPECT_EQ(unit.UninstallRotate.game, c.uninstallRotate) << c.attributes << c.children;
        // Reading and converting do not fill in the stored check value, so it is still 0 while the
        // computed one is not.
        EXPECT_EQ(unit.GetCheckSum(), 0);
        EXPECT_NE(unit.CalcCheckSum(), 0);
    }
}

TEST_F(UnitBaseRPGStatsTest, WrittenUnitsReadBackAlike) {
    // The unit is written without PostLoad, so the text holds the file's values, and reading it
    // back must give the same numbers without any scaling.
    STestUnit written = ReadUnit(
        "Sight=\"7\" Speed=\"3\" Priority=\"2\" UninstallRotate=\"1.25\"",
        "<Type>trn_tractor</Type><AIClass>half-track</AIClass>" + BitArrayXML("Exposures", 9, {1, 1}) +
            "<AnimDescs><item><data><item Length=\"4\" AABB_A=\"2\"/></data></item></AnimDescs>"
            "<AABB_Ds><item><Center x=\"1\" y=\"2\"/><HalfSize x=\"3\" y=\"4\"/></item></AABB_Ds>"
            "<AcksRefs><item>one</item></AcksRefs>");
    const std::string text = WriteRecordText(written, "RPG");
    STestUnit read;
    ReadRecordText(read, text, "RPG");
    // Both classes are read by name, so the written text has to contain names that lead back to
    // the same numbers.
    EXPECT_EQ(read.Type, 0x20004);
    EXPECT_EQ(read.AIClass, 2);
    EXPECT_EQ(read.Sight, 7.0f);
    EXPECT_EQ(read.Speed, 3.0f);
    EXPECT_EQ(read.Priority, 2);
    EXPECT_EQ(read.UninstallRotate.file, 1.25f);
    EXPECT_EQ(SetBits(read.Exposures), (std::vector<int>{0, 8}));
    // The source named no commands, so its default list of 128 bits must come through the round
    // trip at full length.
    EXPECT_EQ(read.Commands.GetSize(), 128);
    ASSERT_EQ(read.AnimDescs.size(), 1u);
    ASSERT_EQ(read.AnimDescs[0].size(), 1u);
    EXPECT_EQ(read.AnimDescs[0][0].AABB_A, 2);
    ASSERT_EQ(read.AABB_Ds.size(), 1u);
    EXPECT_EQ(read.AABB_Ds[0].HalfSize.y, 4.0f);
    EXPECT_EQ(read.AcksRefs, std::vector<std::string>{"one"});  // the single set is written empty
}

// The image packed by hand from the converted values, in field order.
SPackedImage UnitImage(const STestUnit& unit) {
    SPackedImage image;
    image.Add(unit.Type).Add(unit.AIClass).Add(unit.Sight).Add(unit.SightPower).Add(unit.Speed);
    image.Add(unit.RotateSpeed).Add(unit.Passability).Add(unit.Priority).Add(unit.Camouflage);
    image.Add(unit.ArmorMax)
        .Add(unit.ArmorMin)
        .Add(unit.UninstallRotate.game)
        .Add(unit.UninstallTransport.game);
    image.Add(unit.BoundTileRadius).Add(unit.Weight).Add(unit.Price);
    image.Add(unit.AABBCenter.x).Add(unit.AABBCenter.y).Add(unit.AABBHalfSize.x).Add(unit.AABBHalfSize.y);
    image.Add(unit.SmallAABBCoeff);
    // The bits are not packed: each takes a whole byte of 0 or 1, so the size of the list is part
    // of the image too.
    for (const CBitArray* bits : {&unit.Commands, &unit.Exposures})
        for (int bit = 0; bit < bits->GetSize(); ++bit)
            image.bytes.push_back(bits->Get(bit) ? 1 : 0);
    return image;
}

TEST_F(UnitBaseRPGStatsTest, CheckValueFoldsTheUnitImageOverTheHitPointValue) {
    // The list of 10 commands grows to 19 bits in PostLoad, which makes the two lists differ in
    // length within the image.
    STestUnit unit =
        ConvertedUnit("Sight=\"9\" Speed=\"45\" Priority=\"4\" UninstallRotate=\"1.5\" MaxHP=\"250\"",
                      "<Type>arm_light</Type><AIClass>track</AIClass>" + BitArrayXML("Commands", 10, {3, 0}));
    // These are set after the conversion and differ from one another, so two fields taken in the
    // wrong order would change the CRC.
    unit.ArmorMax = 30;
    unit.ArmorMin = 10;
    unit.RotateSpeed = 2.5f;
    const SPackedImage image = UnitImage(unit);
    // 21 fields of 4 bytes make 84, and the lists add 19 and 128 bytes, 231 in all. A field of
    // another width would show here before the CRC is compared.
    EXPECT_EQ(image.bytes.size(), 21u * 4 + 19 + 128);
    // The qualified name calls the base version directly and not the unit's override, which gives
    // the hit-point part alone.
    const uint32_t hitPoints = static_cast<uint32_t>(unit.SHPObjectRPGStats::CalcCheckSum());
    // The folding has a direction: the CRC of the image supplies the four bytes, and the hit-point
    // value is the start. Swapping the two gives another result.
    EXPECT_EQ(static_cast<uint32_t>(unit.CalcCheckSum()), FoldedBy(image.Crc(0), hitPoints));
    // The primary gun folds in between.
    unit.PrimaryGun = &unit.gun;
    const uint32_t gun = static_cast<uint32_t>(unit.gun.CalcCheckSum());
    // The image's CRC is first folded over the gun's value, and that result over the hit-point
    // value. With no primary gun the inner step is left out, as in the comparison above.
    EXPECT_EQ(static_cast<uint32_t>(unit.CalcCheckSum()), FoldedBy(FoldedBy(image.Crc(0), gun), hitPoints));
    EXPECT_EQ(unit.UpdateCheckSum(), unit.CalcCheckSum());
}

TEST_F(UnitBaseRPGStatsTest, CheckValueOfADefaultUnitMatchesOneComputedElsewhere) {
    // The other check value test packs its image from the unit's own fields, so a changed default
    // or scale would pass there unnoticed. A fixed number catches it. The result also relies on no
    // AIPrice variable being set for the class, because the price is part of the image.
    const STestUnit unit = ConvertedUnit("", "<Type>soldier</Type><AIClass>human</AIClass>");
    // zlib.crc32 of the same values packed with struct.pack('<...') in
    // Python, folded over the default hit-point value 0x57377329.
    EXPECT_EQ(static_cast<uint32_t>(unit.CalcCheckSum()), 0x106249E4u);
}

}  // namespace
