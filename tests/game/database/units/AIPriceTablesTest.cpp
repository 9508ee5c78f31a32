/*
 * Checks how unit prices, experience levels and the repair cost constant get from XML files into
 * global variables and level records. A test writes its XML into a data folder, loads the database
 * or the price tables alone, then reads variables back by name and levels by class code or class
 * name. The variables live in a singleton that outlasts a test, so the fixture removes those
 * checked here before a test starts. Files have to be written before Load, and a changed file
 * shows after the next Load.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/database/IRPGStatsAutomagic.h"
#include "game/database/units/AIPriceTables.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/database/DataFolder.h"

namespace {

// Both arguments are finished item lists. An empty string still writes the surrounding element,
// just without entries.
std::string AIPricesXML(const std::string& prices, const std::string& levels) {
    return "<?xml version=\"1.0\"?><base><Prices>" + prices + "</Prices><ExpLevels>" + levels +
           "</ExpLevels></base>";
}

// The code goes into the file in decimal although variables are named in hexadecimal: 0x20003 is
// written as 131075.
std::string Price(int type, const char* price) {
    return "<item Type=\"" + std::to_string(type) + "\" Price=\"" + price + "\"/>";
}

// One class's levels: `levels` holds the items of "Levels".
std::string Levels(const char* type, const std::string& levels) {
    // An empty `levels` still writes the Levels element, which reads as zero levels. An entry
    // without that element keeps one default level instead.
    return std::string("<item><Type>") + type + "</Type><Levels>" + levels + "</Levels></item>";
}

class AIPriceTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.Write("objects.xml", ObjectsXML({{"Birch", "trees\\birch", "sprite", "terraobj"}}));
        // Variables left by an earlier test would otherwise survive and break the checks for
        // "(none)".
        vars->RemoveVarsByPrefix("AIPrice.");
        vars->RemoveVar("RepairCostAdjust");
    }
    std::string Var(const std::string& name) {
        // An unset variable comes back as null. The marker text makes it comparable as a string
        // and tells it apart from an empty value.
        const char* value = vars->GetVar(name.c_str());
        return value != nullptr ? value : "(none)";
    }

    // Declared ahead of the database, so the folder is built first and destroyed last.
    CDataFolder data;
    IGlobalVars* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
};

// Names use hexadecimal without padding: 17 gives AIPrice.11 and not AIPrice.00011, and -1 gives
// its 32-bit pattern ffffffff. Values are the parsed number printed anew, not the file's text, so
// 1e7 comes back as 1e+07.
TEST_F(AIPriceTablesTest, EveryPriceBecomesAVariableNamedByItsCodeInHexadecimal) {
    data.Write("units/aiprices.xml", AIPricesXML(Price(0x20003, "150") + Price(17, "0.5") + Price(-1, "2") +
                                                     Price(0x10001, "0.1") + Price(0x100003, "1e7"),
                                                 ""));
    ASSERT_TRUE(database->Load());
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"AIPrice.20003", "150"}, {"AIPrice.11", "0.5"},       {"AIPrice.ffffffff", "2"},
        {"AIPrice.10001", "0.1"}, {"AIPrice.100003", "1e+07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Var(c.name), c.value) << c.name;
    EXPECT_EQ(Var("AIPrice.00011"), "(none)");
}

// The table keeps duplicates: code 5 is listed twice and both entries stay, giving a size of 3.
// Only the variables merge them.
TEST_F(AIPriceTablesTest, PricesAreKeptInFileOrder) {
    CAIPriceTables tables;
    data.Write("units/aiprices.xml", AIPricesXML(Price(5, "3") + Price(2, "1.25") + Price(5, "4"), ""));
    tables.Load();
    ASSERT_EQ(tables.GetPrices().size(), 3u);
    EXPECT_EQ(tables.GetPrices()[0].Type, 5);
    EXPECT_EQ(tables.GetPrices()[1].Price, 1.25f);
    EXPECT_EQ(tables.GetPrices()[2].Price, 4.0f);
    EXPECT_EQ(Var("AIPrice.5"), "4");  // the last entry of a code sets its variable last
}

TEST_F(AIPriceTablesTest, LevelsAreReadByClassWithTheirBonuses) {
    data.Write("units/aiprices.xml",
               AIPricesXML(
                   "", Levels("arm_heavy",
                              "<item Exp=\"0\"/><item Exp=\"300\" BonusSpeed=\"1.5\" BonusRelaxTime=\"0.75\" "
                              "BonusDispersion=\"0.5\" BonusSight=\"1.25\" BonusFireRange=\"2\" "
                              "BonusRotate=\"3\"/>")));
    ASSERT_TRUE(database->Load());
    const SAIExpLevel* heavy = database->GetExpLevel(0x100003);
    EXPECT_STREQ(heavy->GetTypeName(), "AIExpLevel");
    EXPECT_STREQ(heavy->GetName(), "arm_heavy");
    EXPECT_EQ(heavy->GetCheckSum(), 0);
    EXPECT_EQ(heavy->code, 0x100003);
    ASSERT_EQ(heavy->Levels.size(), 2u);
    EXPECT_EQ(heavy->Levels[0].Exp, 0);
    // The first level gives nothing but Exp, so its bonuses show the neutral default of 1.
    EXPECT_EQ(heavy->Levels[0].BonusSpeed, 1.0f);
    const SAIExpLevel::SLevel& veteran = heavy->Levels[1];
    EXPECT_EQ(veteran.Exp, 300);
    EXPECT_EQ(veteran.BonusSpeed, 1.5f);
    EXPECT_EQ(veteran.BonusRelaxTime, 0.75f);
    EXPECT_EQ(veteran.BonusDispersion, 0.5f);
    EXPECT_EQ(veteran.BonusSight, 1.25f);
    EXPECT_EQ(veteran.BonusFireRange, 2.0f);
    EXPECT_EQ(veteran.BonusRotate, 3.0f);
    // Looking up by name gives the same object as looking up by code, and the case of the type
    // name does not matter. A class the file leaves out gives null here, while GetExpLevel would
    // fall back to a default record.
    EXPECT_EQ(database->GetRecord("AIExpLevel", "arm_heavy"), heavy);
    EXPECT_EQ(database->GetRecord("aiexplevel", "arm_heavy"), heavy);
    EXPECT_EQ(database->GetRecord("AIExpLevel", "arm_light"), nullptr);
}

// The second soldier entry replaces the first instead of adding to it: two levels starting at Exp
// 2, not three starting at Exp 1. "Tank" is no known class name, so its levels are filed under
// code -1.
TEST_F(AIPriceTablesTest, TheLaterLevelsOfAClassWinAndUnknownClassesGetCodeMinusOne) {
    data.Write("units/aiprices.xml",
               AIPricesXML("", Levels("soldier", "<item Exp=\"1\"/>") + Levels("Tank", "<item Exp=\"7\"/>") +
                                   Levels("soldier", "<item Exp=\"2\"/><item Exp=\"3\"/>") +
                                   "<item><Type>sniper</Type></item>"));
    ASSERT_TRUE(database->Load());
    const SAIExpLevel* soldier = database->GetExpLevel(0x10001);
    ASSERT_EQ(soldier->Levels.size(), 2u);
    EXPECT_EQ(soldier->Levels[0].Exp, 2);
    EXPECT_EQ(database->GetRecord("AIExpLevel", "soldier"), soldier);
    const SAIExpLevel* unknown = database->GetExpLevel(-1);
    EXPECT_EQ(unknown->code, -1);
    EXPECT_STREQ(unknown->GetName(), "Tank");
    EXPECT_EQ(unknown->Levels[0].Exp, 7);
    // An entry without levels keeps the one default level.
    const SAIExpLevel* sniper = database->GetExpLevel(0x10003);
    ASSERT_EQ(sniper->Levels.size(), 1u);
    EXPECT_EQ(sniper->Levels[0].BonusSight, 1.0f);
    EXPECT_STREQ(sniper->GetName(), "sniper");
}

TEST_F(AIPriceTablesTest, WithoutTheFileEveryClassHasTheDefaultLevelsAndNoPriceIsSet) {
    ASSERT_TRUE(database->Load());
    // Listed classes, -1 and 0 are treated alike: without an entry the lookup gives a nameless
    // record with one neutral level, not null.
    for (int code : {0x10001, 0x100003, -1, 0}) {
        const SAIExpLevel* level = database->GetExpLevel(code);
        ASSERT_NE(level, nullptr);
        EXPECT_STREQ(level->GetName(), "");
        ASSERT_EQ(level->Levels.size(), 1u) << code;
        EXPECT_EQ(level->Levels[0].Exp, 0);
        EXPECT_EQ(level->Levels[0].BonusFireRange, 1.0f);
    }
    // Codes without an entry share one default record, so the pointers are equal.
    EXPECT_EQ(database->GetExpLevel(5), database->GetExpLevel(6));
    EXPECT_EQ(Var("AIPrice.10001"), "(none)");
}

// The closing tag is cut off after a complete price item. The whole file is dropped, that item
// included, yet the load as a whole still succeeds.
TEST_F(AIPriceTablesTest, AFileThatDoesNotParseGivesNoPricesAndNoLevels) {
    data.Write("units/aiprices.xml", "<base><Prices><item Type=\"4\" Price=\"2\"/></Prices");
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(Var("AIPrice.4"), "(none)");
    EXPECT_EQ(database->GetExpLevel(4)->Levels.size(), 1u);
    EXPECT_EQ(Var("RepairCostAdjust"), "100");
}

TEST_F(AIPriceTablesTest, RepairCostAdjustmentComesFromTheConstants) {
    const struct {
        const char* consts;  // null: no "consts.xml"
        const char* adjust;
    } cases[] = {
        {nullptr, "100"},
        {"<base><AI><Engineers RepairCostAdjust=\"0.5\"/></AI></base>", "0.5"},
        {"<base><AI><Engineers><RepairCostAdjust>2.25</RepairCostAdjust></Engineers></AI></base>", "2.25"},
        {"<base><AI><Other Value=\"3\"/></AI></base>", "100"},
        {"<base><AI><Engineers RepairCostAdjust=", "100"},
    };
    // The variable is not cleared between cases. The 100 expected after 2.25 therefore shows that
    // a load writes the default when the constant is absent, and does not leave the old value
    // standing.
    for (const auto& c : cases) {
        CDataFolder folder;
        folder.Write("objects.xml", ObjectsXML({}));
        if (c.consts != nullptr)
            folder.Write("consts.xml", c.consts);
        CRefPtr<IObjectsDB> loaded = CreateObjectsDB();
        loaded->Load();
        EXPECT_EQ(Var("RepairCostAdjust"), c.adjust) << (c.consts ? c.consts : "(no file)");
    }
}

// Variables and records behave differently on a reload: variables are set but not removed, so
// AIPrice.2 keeps 4 after its price is gone, while level records are rebuilt from the new file
// alone.
TEST_F(AIPriceTablesTest, AReloadSetsEveryVariableAnewAndKeepsThoseOfDroppedPrices) {
    data.Write("units/aiprices.xml", AIPricesXML(Price(1, "3") + Price(2, "4"), Levels("track", "")));
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(database->GetExpLevel(4)->Levels.size(), 0u);
    // A value changed by hand must give way to the file's price on the next load.
    vars->SetVar("AIPrice.1", "changed");
    data.Write("units/aiprices.xml", AIPricesXML(Price(1, "5"), ""));
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(Var("AIPrice.1"), "5");
    EXPECT_EQ(Var("AIPrice.2"), "4");
    EXPECT_EQ(database->GetExpLevel(4)->Levels.size(), 1u);  // the old levels went with the reload
    EXPECT_EQ(database->GetRecord("AIExpLevel", "track"), nullptr);
}

TEST_F(AIPriceTablesTest, VariableNamesUseLowerCaseHexadecimal) {
    const struct {
        int32_t type;
        const char* name;
    } cases[] = {
        {0x10001, "AIPrice.10001"}, {0x200ABC, "AIPrice.200abc"}, {0, "AIPrice.0"}, {-1, "AIPrice.ffffffff"}};
    for (const auto& c : cases)
        EXPECT_EQ(AIPriceVarName(c.type), c.name);
}

}  // namespace
