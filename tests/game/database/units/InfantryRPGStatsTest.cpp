/*
 * Checks the record of foot soldiers from XML text to the values the game works with. Helpers
 * build a record from attributes and child elements, and PostLoad then derives commands, the
 * primary gun and ammunition totals from what was read. Where weapons matter, ResolveReferences
 * has to run before PostLoad, because the shell kinds come from the weapon records it attaches.
 * Other tests load whole data folders through the database and compare check values with images
 * packed by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/database/units/InfantryRPGStats.h"
#include "tests/game/database/CountedRecord.h"
#include "tests/game/database/RecordText.h"
#include "tests/game/database/stats/PackedImage.h"
#include "tests/game/database/stats/SetBits.h"
#include "tests/game/database/units/CommandMasks.h"

namespace {

// Records hold addresses of their own guns, so they stay where they were read.
std::unique_ptr<SInfantryRPGStats> ReadSoldier(const std::string& attributes,
                                               const std::string& children = "") {
    auto soldier = std::make_unique<SInfantryRPGStats>();
    ReadRecordText(*soldier, RecordXML("RPG", attributes, children), "RPG");
    return soldier;
}

std::unique_ptr<SInfantryRPGStats> ConvertedSoldier(const std::string& attributes,
                                                    const std::string& children = "") {
    // No references are resolved here, so these soldiers are converted without weapon records.
    auto soldier = ReadSoldier(attributes, children);
    soldier->PostLoad();
    return soldier;
}

// An action list of action 0 alone.
const std::string MOVE_ONLY = "<Commands Size=\"1\"><BitArray><item data=\"1\"/></BitArray></Commands>";

// Each string holds the attributes of one gun. An empty list writes an empty Guns element, which
// removes the default gun, whereas leaving the element out keeps it.
std::string GunsXML(const std::vector<std::string>& guns) {
    std::string text = "<Guns>";
    for (const std::string& gun : guns)
        text += "<item " + gun + "/>";
    return text + "</Guns>";
}

// A new record has one "generic" gun, so a soldier whose file names no guns is still armed.
TEST(InfantryRPGStatsTest, Defaults) {
    const SInfantryRPGStats soldier;
    EXPECT_STREQ(soldier.GetTypeName(), "Infa");
    EXPECT_EQ(soldier.MaxHP, 10.0f);
    EXPECT_EQ(soldier.Type, 0x10001);
    EXPECT_EQ(soldier.AIClass, 8);
    EXPECT_EQ(soldier.Sight, 20.0f);
    EXPECT_EQ(soldier.Speed, 1.0f);
    EXPECT_EQ(soldier.Priority, 0);
    EXPECT_EQ(soldier.Camouflage, 0.2f);
    EXPECT_EQ(soldier.ArmorMax, 0);
    EXPECT_EQ(soldier.ArmorMin, 0);
    ASSERT_EQ(soldier.Guns.size(), 1u);
    EXPECT_EQ(soldier.Guns[0].Weapon, "generic");
    EXPECT_TRUE(soldier.CanAttackUp);
    EXPECT_TRUE(soldier.CanAttackDown);
    EXPECT_EQ(soldier.WalkSpeed, 1.0f);
    EXPECT_EQ(soldier.CrawlSpeed, 1.0f);
}

// One Armor value fills both ArmorMin and ArmorMax. Flags are true for a value other than zero, as
// CanAttackDown="2" shows. A gun attribute left out keeps its default, here priority 1 for the
// second gun.
TEST(InfantryRPGStatsTest, ReadsItsKeysAfterTheUnitKeys) {
    const auto soldier = ReadSoldier(
        "Armor=\"25\" Sight=\"9\" CanAttackUp=\"0\" CanAttackDown=\"2\" WalkSpeed=\"1.5\" "
        "CrawlSpeed=\"0.25\"",
        "<Type>sniper</Type>" +
            GunsXML({"Priority=\"2\" Ammo=\"7\" Direction=\"65537\" ReloadCost=\"3\"", "Ammo=\"9\""}));
    EXPECT_EQ(soldier->Type, 0x10003);
    EXPECT_EQ(soldier->Sight, 9.0f);
    EXPECT_EQ(soldier->ArmorMax, 25);
    EXPECT_EQ(soldier->ArmorMin, 25);
    ASSERT_EQ(soldier->Guns.size(), 2u);
    EXPECT_EQ(soldier->Guns[0].Priority, 2);
    EXPECT_EQ(soldier->Guns[0].Ammo, 7);
    // 65537 is 0x10001, so 1 is left.
    EXPECT_EQ(soldier->Guns[0].Direction, 1);  // the low 16 bits
    EXPECT_EQ(soldier->Guns[0].ReloadCost, 3.0f);
    EXPECT_EQ(soldier->Guns[1].Ammo, 9);
    EXPECT_EQ(soldier->Guns[1].Priority, 1);
    EXPECT_FALSE(soldier->CanAttackUp);
    EXPECT_TRUE(soldier->CanAttackDown);
    EXPECT_EQ(soldier->WalkSpeed, 1.5f);
    EXPECT_EQ(soldier->CrawlSpeed, 0.25f);
}

// The file has room for one armour value and ArmorMax is the one written. Writing also changes the
// record in memory: ArmorMin goes from 5 to 30, so the record matches what a later read would
// give.
TEST(InfantryRPGStatsTest, WritingGivesOneArmourForBoth) {
    SInfantryRPGStats soldier;
    soldier.ArmorMax = 30;
    soldier.ArmorMin = 5;
    const std::string text = WriteRecordText(soldier, "RPG");
    EXPECT_NE(text.find("Armor=\"30\""), std::string::npos) << text;
    EXPECT_EQ(soldier.ArmorMin, 30);
    SInfantryRPGStats read;
    ReadRecordText(read, text, "RPG");
    EXPECT_EQ(read.ArmorMax, 30);
    EXPECT_EQ(read.ArmorMin, 30);
}

// The action list holds action 0 alone, so action 56 and its command 19 can come only from the
// class. Soldiers, engineers and officers get them and snipers do not. The priority of 3 in the
// file is replaced by 0.
TEST(InfantryRPGStatsTest, CommandsOfEachClassAfterConversion) {
    const struct {
        const char* type;
        bool rifleman;
    } cases[] = {{"soldier", true}, {"engineer", true}, {"officer", true}, {"sniper", false}};
    for (const auto& c : cases) {
        const auto soldier =
            ConvertedSoldier("Priority=\"3\"", std::string("<Type>") + c.type + "</Type><Guns/>" + MOVE_ONLY);
        EXPECT_EQ(soldier->Commands.Get(56), c.rifleman) << c.type;
        EXPECT_EQ(HasCommand(soldier->CommandsMask, 19), c.rifleman) << c.type;
        // Action 55 follows from action 0 for each class, as in the linked action test below.
        EXPECT_TRUE(soldier->Commands.Get(55)) << c.type;
        EXPECT_EQ(soldier->Priority, 0) << c.type;
        EXPECT_EQ(soldier->BoundTileRadius, 0) << c.type;
    }
}

// The default list would bring command 5 through actions 5 and 7, and commands 61 and 62 through
// actions 34 and 35. Conversion has to take these out of the mask again.
TEST(InfantryRPGStatsTest, CommandsASoldierNeverHas) {
    // Every action is set by default: these commands would come with them.
    const auto soldier = ConvertedSoldier("", "<Type>sniper</Type><Guns/>");
    for (int command : {5, 61, 62})
        EXPECT_FALSE(HasCommand(soldier->CommandsMask, command)) << command;
    // A sniper does not gain action 56 from its class, but one already in the list is kept.
    EXPECT_TRUE(HasCommand(soldier->CommandsMask, 19));  // from the action list, not added
}

// Action 55 is added when action 0 is set. The byte 2 sets action 1 instead and brings nothing,
// and neither does an empty list.
TEST(InfantryRPGStatsTest, MovingBringsItsLinkedActionOnly) {
    const struct {
        const char* commands;
        bool linked;
    } cases[] = {
        {"<Commands Size=\"1\"><BitArray><item data=\"1\"/></BitArray></Commands>", true},
        {"<Commands Size=\"8\"><BitArray><item data=\"2\"/></BitArray></Commands>", false},
        {"<Commands Size=\"0\"><BitArray/></Commands>", false},
    };
    for (const auto& c : cases) {
        const auto soldier = ConvertedSoldier("", std::string("<Type>sniper</Type>") + c.commands);
        EXPECT_EQ(soldier->Commands.Get(55), c.linked) << c.commands;
        EXPECT_FALSE(soldier->Commands.Get(56)) << c.commands;
    }
}

// An empty Guns element must leave a null PrimaryGun and zero totals, and GetGun must not reach
// into the empty list.
TEST(InfantryRPGStatsTest, NoGunsNoPrimaryGun) {
    const auto soldier = ConvertedSoldier("", "<Guns/>");
    EXPECT_EQ(soldier->PrimaryGun, nullptr);
    EXPECT_EQ(soldier->PrimaryAmmo, 0);
    EXPECT_EQ(soldier->SecondaryAmmo, 0);
    EXPECT_EQ(soldier->GetGun(0), nullptr);
}

// Guns 1 and 2 share the smallest priority, 1, so both are primary with 7 + 11 = 18 rounds, and
// PrimaryGun is the earlier one. The gun of priority 2 leaves 5 secondary rounds.
TEST(InfantryRPGStatsTest, GunsArmourAndGunLookUp) {
    const auto soldier = ConvertedSoldier(
        "Armor=\"40\"",
        GunsXML({"Priority=\"2\" Ammo=\"5\"", "Priority=\"1\" Ammo=\"7\"", "Priority=\"1\" Ammo=\"11\""}));
    EXPECT_EQ(soldier->PrimaryGun, &soldier->Guns[1]);
    EXPECT_EQ(soldier->PrimaryAmmo, 18);
    EXPECT_EQ(soldier->SecondaryAmmo, 5);
    EXPECT_TRUE(soldier->Guns[2].IsPrimary);
    EXPECT_FALSE(soldier->Guns[0].IsPrimary);
    // One below the range, one just past the end and one far beyond it.
    for (int index : {-1, 3, 1 << 30})
        EXPECT_EQ(soldier->GetGun(index), nullptr) << index;
    EXPECT_EQ(soldier->GetGun(2), &soldier->Guns[2]);
    // The six sides give 0 although the record was read with Armor 40: a soldier's armour is not
    // answered by side.
    for (int side = 0; side < 6; ++side) {
        EXPECT_EQ(soldier->GetArmor(side), 0);
        EXPECT_EQ(soldier->GetMinArmor(side), 0);
        EXPECT_EQ(soldier->GetMaxArmor(side), 0);
        EXPECT_EQ(soldier->GetRandomArmor(side), 0);
    }
}

// The folder is declared first and so exists before the database is made. Tests that only resolve
// weapon references use the database without calling Load.
class InfantryDatabaseTest : public ::testing::Test {
protected:
    CDataFolder data;
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
};

// Damage types 0 and 1 stand for commands 55 and 56. The grenade's second shell is of type 7,
// which counts as no kind, so command 57 stays clear. With the rifle alone there is one kind and
// the switch is withdrawn, although the default action list has action 46 set.
TEST_F(InfantryDatabaseTest, ShellsOfTwoDamageTypesLetTheSoldierChoose) {
    data.Write("weapons/rifle.xml", RecordXML("RPG", "", "<Shells><item DamageType=\"0\"/></Shells>"));
    data.Write("weapons/grenade.xml",
               RecordXML("RPG", "", "<Shells><item DamageType=\"1\"/><item DamageType=\"7\"/></Shells>"));
    // The second text closes the first item and opens another, which turns the single gun built
    // below into two.
    for (const auto& [guns, choose] :
         {std::pair{"<Weapon>rifle</Weapon>", false},
          std::pair{"<Weapon>rifle</Weapon></item><item><Weapon>grenade</Weapon>", true}}) {
        auto soldier = ReadSoldier("", std::string("<Guns><item>") + guns + "</item></Guns>");
        // Attaches the weapon records to the guns. PostLoad would find no shells to count if it
        // ran first.
        soldier->ResolveReferences(database);
        soldier->PostLoad();
        EXPECT_EQ(soldier->Guns[0].weaponRecord, database->GetRPGStatsByKind("rifle", RPG_STATS_WEAPON));
        EXPECT_EQ(soldier->Commands.Get(46), choose) << guns;
        EXPECT_EQ(HasCommand(soldier->CommandsMask, 15), choose) << guns;
        EXPECT_EQ(HasCommand(soldier->CommandsMask, 55), choose) << guns;
        EXPECT_EQ(HasCommand(soldier->CommandsMask, 56), choose) << guns;
        EXPECT_FALSE(HasCommand(soldier->CommandsMask, 57)) << guns;
    }
}

// The check value starts from the soldier's own fields, folds in each gun in order and ends with
// the value of the base class. The order matters: folding the same parts differently gives another
// result.
TEST_F(InfantryDatabaseTest, CheckValueFoldsTheGunsThenTheUnit) {
    data.Write("weapons/rifle.xml", RecordXML("RPG", "AmmoPerBurst=\"3\""));
    auto soldier = ReadSoldier("CanAttackUp=\"0\" WalkSpeed=\"2.5\" CrawlSpeed=\"0.5\"",
                               GunsXML({"Ammo=\"4\"", "Priority=\"3\""}) + "<Type>engineer</Type>");
    // GunsXML writes attributes only, so the weapon is named by hand before references are
    // resolved.
    soldier->Guns[0].Weapon = "rifle";
    soldier->ResolveReferences(database);
    soldier->PostLoad();
    ASSERT_NE(soldier->Guns[0].weaponRecord, nullptr);
    SPackedImage image;
    image.Add(false).Add(true).Add(2.5f).Add(0.5f);
    // Two flags of one byte and two floats of four, with no padding between them. Packing a struct
    // with natural alignment would give 12 bytes and another value.
    ASSERT_EQ(image.bytes.size(), 10u);
    uint32_t expected = image.Crc(0);
    for (const SInfantryRPGStats::SGun& gun : soldier->Guns)
        expected = FoldedBy(expected, static_cast<uint32_t>(gun.CalcCheckSum()));
    expected = FoldedBy(expected, static_cast<uint32_t>(soldier->SUnitBaseRPGStats::CalcCheckSum()));
    EXPECT_EQ(static_cast<uint32_t>(soldier->CalcCheckSum()), expected);
}

// The value a soldier with guns naming weapons of several shells has
// always had: storing each record's value once changes none.
TEST_F(InfantryDatabaseTest, ASoldiersCheckValueStaysAsItWas) {
    data.Write("objects.xml", ObjectsXML({{"Rifleman", "units\\rifleman", "sprite", "unit"}}));
    data.Write(
        "weapons/rifle.xml",
        RecordXML("RPG", "AmmoPerBurst=\"3\" RangeMax=\"12\"",
                  "<Shells><item DamageType=\"0\" FireRate=\"40\"/><item DamageType=\"1\"/></Shells>"));
    data.Write("weapons/grenade.xml", RecordXML("RPG", "Dispersion=\"2\"", ""));
    data.Write("units/rifleman/1.xml",
               RecordXML("RPG", "Armor=\"12\" WalkSpeed=\"2.5\"",
                         "<Type>soldier</Type><Guns><item Ammo=\"4\"><Weapon>rifle</Weapon></item>"
                         "<item Priority=\"3\"><Weapon>grenade</Weapon></item>"
                         "<item Ammo=\"9\"><Weapon>rifle</Weapon></item></Guns>"));
    ASSERT_TRUE(database->Load());
    const auto* soldier =
        dynamic_cast<const SInfantryRPGStats*>(database->GetRPGStats(database->GetDesc("Rifleman")));
    ASSERT_NE(soldier, nullptr);
    // The first and third gun name the same rifle, so a shared weapon enters the soldier's value
    // through two guns.
    ASSERT_EQ(soldier->Guns.size(), 3u);
    ASSERT_NE(soldier->Guns[1].weaponRecord, nullptr);
    // Dispersion 2 from the file is held as 64, so the pinned value below covers converted weapon
    // data.
    EXPECT_EQ(soldier->Guns[1].weaponRecord->Dispersion, 64.0f);
    // A fixed number, not one worked out here as in the test above. It also notices a change that
    // would alter both the code and a recomputed expectation.
    EXPECT_EQ(soldier->GetCheckSum(), 1859335203);
}

// Every gun folds in the value stored for its weapon, so a weapon of many
// shells named by many guns is computed once, not once a gun.
TEST(InfantryCheckSumTest, AWeaponNamedByManyGunsIsComputedOnce) {
    const struct {
        size_t guns;
        size_t shells;
    } CASES[] = {{1, 1}, {40, 1}, {40, 500}};
    // Neither the number of guns nor the number of shells may change the count of one computation.
    for (const auto& c : CASES) {
        SCOPED_TRACE(testing::Message() << c.guns << " guns, " << c.shells << " shells");
        int computed = 0;
        SCountedRecord<SWeaponRPGStats> weapon;
        weapon.computed = &computed;
        weapon.Shells.resize(c.shells);
        // The one computation that is allowed: it stores the weapon's value, which the guns then
        // read.
        weapon.UpdateCheckSum();
        SInfantryRPGStats soldier;
        // The guns get their final size before an address is taken, since PrimaryGun points into
        // the vector.
        soldier.Guns.resize(c.guns);
        for (SInfantryRPGStats::SGun& gun : soldier.Guns)
            gun.weaponRecord = &weapon;
        // Set by hand because PostLoad, which would choose the primary gun, does not run here.
        soldier.PrimaryGun = &soldier.Guns[0];
        // Had the guns computed their weapon anew, the counter would rise by one for each gun, to
        // 41 with 40 guns.
        soldier.UpdateCheckSum();
        EXPECT_EQ(computed, 1);
    }
}

// The object's "sprite" and "unit" entries in objects.xml decide which record type is made, so the
// cast to the soldier type succeeds. The load also runs the conversion: the primary gun is set
// without a call to PostLoad from here.
TEST_F(InfantryDatabaseTest, TheDatabaseMakesSoldiersOfUnitsDrawnAsSprites) {
    data.Write("objects.xml", ObjectsXML({{"Rifleman", "units\\rifleman", "sprite", "unit"}}));
    data.Write("units/rifleman/1.xml", RecordXML("RPG", "Armor=\"12\"", "<Type>soldier</Type>"));
    ASSERT_TRUE(database->Load());
    const auto* soldier =
        dynamic_cast<const SInfantryRPGStats*>(database->GetRPGStats(database->GetDesc("Rifleman")));
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->ArmorMin, 12);
    EXPECT_EQ(soldier->PrimaryGun, &soldier->Guns.at(0));
    // The value stored during the load equals a fresh calculation, so nothing that enters it
    // changed after it was stored.
    EXPECT_EQ(soldier->GetCheckSum(), soldier->CalcCheckSum());
}

}  // namespace
