/*
 * Checks how weapon and gun records are read from XML text, converted to game units, folded into a
 * checksum, written back and handed out by the objects database. Small helpers build the texts:
 * parsing tests look at the record as read, unit tests at the same record after PostLoad. PostLoad
 * changes fields in place, so it has to follow reading and run once per record. Conversion rules
 * are held in tables whose rows pair a piece of XML with the expected numbers. The checksum tests
 * assemble the hashed bytes by hand and compare the result with CalcCheckSum.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/database/stats/WeaponRPGStats.h"
#include "tests/game/database/RecordText.h"
#include "tests/game/database/stats/PackedImage.h"

namespace {

// Converted times are held to the int32 range. This is the expected result for a time too large to
// store, and also for a fire rate that is zero, negative or not a number.
constexpr int32_t LONGEST = std::numeric_limits<int32_t>::max();
// The lower end of the same range, expected when a large negative time is converted.
constexpr int32_t SHORTEST = std::numeric_limits<int32_t>::min();

// Reads over a freshly constructed record, so a key missing from the text keeps its default. The
// result still holds the file's numbers: Dispersion="0.5" gives 0.5 here and 16 after PostLoad.
SWeaponRPGStats ReadWeapon(const std::string& attributes, const std::string& children = "") {
    SWeaponRPGStats weapon;
    ReadRecordText(weapon, RecordXML("RPG", attributes, children), "RPG");
    return weapon;
}

SWeaponRPGStats ConvertedWeapon(const std::string& attributes, const std::string& children = "") {
    SWeaponRPGStats weapon = ReadWeapon(attributes, children);
    // PostLoad multiplies fields such as Dispersion and RangeMax where they stand. Calling it
    // again on the returned record would scale them twice.
    weapon.PostLoad();
    return weapon;
}

// A weapon of one shell given by its attributes and children.
SWeaponRPGStats ConvertedShell(const std::string& attributes, const std::string& children = "") {
    // The Shells container given here takes the place of the default shell, so the weapon has
    // exactly one shell and callers reach it with Shells.at(0).
    return ConvertedWeapon("", "<Shells><item " + attributes + ">" + children + "</item></Shells>");
}

// Copies the bits into a plain vector so that one comparison covers both their number and their
// values. An array of no bits gives an empty vector.
std::vector<bool> Bits(const CBitArray& bits) {
    std::vector<bool> values;
    for (int bit = 0; bit < bits.GetSize(); ++bit)
        values.push_back(bits.Get(bit));
    return values;
}

// Pins the defaults through their converted values. Distances are multiplied by 32, so a RangeMax
// of 960 stands for 30 in the file. Times are multiplied by 1000, so a RelaxTime of 10000 stands
// for 10. FireRate is divided into 60000, so 6000 stands for a rate of 10.
TEST(WeaponRPGStatsTest, DefaultsConvertToGameUnits) {
    const SWeaponRPGStats weapon = ConvertedWeapon("");
    EXPECT_STREQ(weapon.GetTypeName(), "Weapon");
    EXPECT_EQ(weapon.Dispersion, 32.0f);
    EXPECT_EQ(weapon.AimingTime.game, 1000);
    EXPECT_EQ(weapon.AmmoPerBurst, 1);
    EXPECT_EQ(weapon.RangeMax, 960.0f);
    EXPECT_EQ(weapon.RangeMin, 32.0f);
    EXPECT_EQ(weapon.Ceiling, 100);
    EXPECT_EQ(weapon.RevealRadius, 0.0f);
    EXPECT_EQ(weapon.DeltaAngle, 0);
    // A weapon whose text names no shells still has one. The assertion ends the test before the
    // index below could reach into an empty list.
    ASSERT_EQ(weapon.Shells.size(), 1u);
    const SWeaponRPGStats::SShell& shell = weapon.Shells[0];
    EXPECT_EQ(shell.DamageType, 0);
    EXPECT_EQ(shell.Piercing, 1);
    EXPECT_EQ(shell.PiercingRandom, 1);
    EXPECT_EQ(shell.DamagePower, 1.0f);
    EXPECT_EQ(shell.DamageRandom, 1);
    EXPECT_EQ(shell.Area, 32.0f);
    EXPECT_EQ(shell.Area2, 64.0f);
    EXPECT_EQ(shell.ProjectileSpeed, 32.0f);
    EXPECT_EQ(shell.TraceSpeedCoeff, 0.2f);
    EXPECT_EQ(shell.TraceProbability, 0.0f);
    EXPECT_EQ(shell.FlashFire.Power, -1);
    EXPECT_EQ(shell.FlashExplosion.Duration, 0);
    EXPECT_EQ(shell.FireRate.game, 6000);
    EXPECT_EQ(shell.RelaxTime.game, 10000);
    EXPECT_EQ(Bits(shell.Specials), std::vector<bool>(32, false));
}

// Works on the unconverted record, so each expected number is the one written in the text. The
// values differ from the defaults pinned in the test above, which makes a key that is skipped by
// the reader show up as a failure.
TEST(WeaponRPGStatsTest, ReadsEveryKeyOfTheWeaponAndItsShells) {
    const SWeaponRPGStats weapon = ReadWeapon(
        "Dispersion=\"0.5\" AimingTime=\"2\" AmmoPerBurst=\"3\" RangeMax=\"40\" RangeMin=\"2\" Ceiling=\"7\" "
        "DeltaAngle=\"30\" RevealRadius=\"4\"",
        "<KeyName>k</KeyName><Shells><item TrajectoryType=\"2\" Piercing=\"50\" PiercingRandom=\"5\" "
        "DamagePower=\"120.5\" DamageRandom=\"9\" Area=\"0.25\" Area2=\"0.75\" ProjectileSpeed=\"300\" "
        "DetonationPower=\"4\" BrokeTrackProbability=\"10\" FireRate=\"30\" RelaxTime=\"3\" DamageType=\"6\" "
        "TraceProbability=\"0.5\" TraceSpeedCoeff=\"0.7\"><InfantryFireSound>a</InfantryFireSound>"
        "<EffectGunFire>b</EffectGunFire><EffectTrajectory>c</EffectTrajectory>"
        "<EffectHitDirect>d</EffectHitDirect><EffectHitMiss>e</EffectHitMiss>"
        "<EffectHitReflect>f</EffectHitReflect><EffectHitGround>g</EffectHitGround>"
        "<EffectHitWater>h</EffectHitWater><EffectHitAir>i</EffectHitAir>"
        "<Craters><item>c1</item><item>c2</item></Craters><FlashFire Power=\"3\" Duration=\"200\"/>"
        "<FlashExplosion Power=\"8\" Duration=\"900\"/>"
        "<Specials Size=\"10\"><BitArray><item data=\"5\"/><item data=\"2\"/></BitArray></Specials></item>"
        "<item/></Shells>");
    EXPECT_EQ(weapon.KeyName, "k");
    EXPECT_EQ(weapon.Dispersion, 0.5f);
    // Times and rates carry two numbers: file is what the text said, game is what PostLoad derives
    // from it. Before conversion it is file that is worth comparing.
    EXPECT_EQ(weapon.AimingTime.file, 2.0f);
    EXPECT_EQ(weapon.AmmoPerBurst, 3);
    EXPECT_EQ(weapon.RangeMax, 40.0f);
    EXPECT_EQ(weapon.RangeMin, 2.0f);
    EXPECT_EQ(weapon.Ceiling, 7);
    EXPECT_EQ(weapon.DeltaAngle, 30);
    EXPECT_EQ(weapon.RevealRadius, 4.0f);
    ASSERT_EQ(weapon.Shells.size(), 2u);
    const SWeaponRPGStats::SShell& shell = weapon.Shells[0];
    EXPECT_EQ(shell.TrajectoryType, 2);
    EXPECT_EQ(shell.Piercing, 50);
    EXPECT_EQ(shell.PiercingRandom, 5);
    EXPECT_EQ(shell.DamagePower, 120.5f);
    EXPECT_EQ(shell.DamageRandom, 9);
    EXPECT_EQ(shell.Area, 0.25f);
    EXPECT_EQ(shell.Area2, 0.75f);
    EXPECT_EQ(shell.ProjectileSpeed, 300.0f);
    EXPECT_EQ(shell.DetonationPower, 4.0f);
    EXPECT_EQ(shell.BrokeTrackProbability, 10.0f);
    EXPECT_EQ(shell.FireRate.file, 30.0f);
    EXPECT_EQ(shell.RelaxTime.file, 3.0f);
    EXPECT_EQ(shell.DamageType, 6);
    EXPECT_EQ(shell.TraceProbability, 0.5f);
    EXPECT_EQ(shell.TraceSpeedCoeff, 0.7f);
    // Each of the nine strings was given its own letter, so joining them in order checks them
    // together: a missing or swapped key changes the result.
    EXPECT_EQ(shell.InfantryFireSound + shell.EffectGunFire + shell.EffectTrajectory + shell.EffectHitDirect +
                  shell.EffectHitMiss + shell.EffectHitReflect + shell.EffectHitGround +
                  shell.EffectHitWater + shell.EffectHitAir,
              "abcdefghi");
    EXPECT_EQ(shell.Craters, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(shell.FlashFire.Power, 3);
    EXPECT_EQ(shell.FlashFire.Duration, 200);
    EXPECT_EQ(shell.FlashExplosion.Power, 8);
    EXPECT_EQ(shell.FlashExplosion.Duration, 900);
    // Size 10 takes eight bits from the first byte and two from the second, lowest bit first. 5
    // sets bits 0 and 2, and 2 sets bit 1 of the second byte, which is bit 9 overall.
    EXPECT_EQ(Bits(shell.Specials),
              (std::vector<bool>{true, false, true, false, false, false, false, false, false, true}));
    // The second item is a shell of defaults.
    EXPECT_EQ(weapon.Shells[1].Piercing, 1);
    EXPECT_EQ(weapon.Shells[1].Specials.GetSize(), 32);
}

// A missing container keeps the default shell, while a container that is present decides the count
// itself. An empty one therefore leaves no shell, and three items give three shells, not four.
TEST(WeaponRPGStatsTest, ShellsContainerReplacesTheDefaultShell) {
    EXPECT_EQ(ReadWeapon("").Shells.size(), 1u);
    EXPECT_EQ(ReadWeapon("", "<Shells/>").Shells.size(), 0u);
    EXPECT_EQ(ReadWeapon("", "<Shells><item/><item/><item/></Shells>").Shells.size(), 3u);
}

TEST(WeaponRPGStatsTest, ConversionsOfTheWeapon) {
    // Rows that leave a key out expect its converted default. DeltaAngle goes through whole-number
    // steps: 1 gives 0, and 91 gives the same 8192 as 90. 360 gives 32768, so 720 reaches 65536,
    // which 16 bits hold as 0. Times drop their fraction: 0.0015 * 1000 = 1.5 becomes 1. A
    // negative RangeMin is scaled like any other distance, -1 to -32, and is not raised to zero.
    const struct {
        const char* attributes;
        float dispersion, rangeMax, rangeMin, revealRadius;
        int32_t aimingTime;
        uint16_t deltaAngle;
    } cases[] = {
        {"DeltaAngle=\"90\"", 32.0f, 960.0f, 32.0f, 0.0f, 1000, 8192},
        {"DeltaAngle=\"91\"", 32.0f, 960.0f, 32.0f, 0.0f, 1000, 8192},
        {"DeltaAngle=\"1\"", 32.0f, 960.0f, 32.0f, 0.0f, 1000, 0},
        {"DeltaAngle=\"360\"", 32.0f, 960.0f, 32.0f, 0.0f, 1000, 32768},
        {"DeltaAngle=\"720\"", 32.0f, 960.0f, 32.0f, 0.0f, 1000, 0},       // a whole turn wraps
        {"DeltaAngle=\"65626\"", 32.0f, 960.0f, 32.0f, 0.0f, 1000, 8192},  // 16 bits of 65536 + 90
        {"AimingTime=\"0.0015\"", 32.0f, 960.0f, 32.0f, 0.0f, 1, 0},
        {"AimingTime=\"1.5\"", 32.0f, 960.0f, 32.0f, 0.0f, 1500, 0},
        {"Dispersion=\"0.5\" RangeMax=\"2\" RangeMin=\"-1\" RevealRadius=\"3\"", 16.0f, 64.0f, -32.0f, 96.0f,
         1000, 0},
    };
    for (const auto& c : cases) {
        const SWeaponRPGStats weapon = ConvertedWeapon(c.attributes);
        EXPECT_EQ(weapon.Dispersion, c.dispersion) << c.attributes;
        EXPECT_EQ(weapon.RangeMax, c.rangeMax) << c.attributes;
        EXPECT_EQ(weapon.RangeMin, c.rangeMin) << c.attributes;
        EXPECT_EQ(weapon.RevealRadius, c.revealRadius) << c.attributes;
        EXPECT_EQ(weapon.AimingTime.game, c.aimingTime) << c.attributes;
        EXPECT_EQ(weapon.DeltaAngle, c.deltaAngle) << c.attributes;
    }
}

TEST(WeaponRPGStatsTest, ConversionsOfAShell) {
    // FireRate becomes 60000 divided by the rate, with the fraction dropped: 120 gives 500, and 7
    // gives 8571 from 8571.4. ProjectileSpeed is scaled by 32 / 1000, so 500 gives 16.
    // BrokeTrackProbability goes from percent to a fraction, 25 to 0.25.
    const struct {
        const char* attributes;
        float area, area2, projectileSpeed, brokeTrack;
        int32_t fireRate, relaxTime;
    } cases[] = {
        {"FireRate=\"120\" RelaxTime=\"1.5\"", 32.0f, 64.0f, 32.0f, 0.0f, 500, 1500},
        {"FireRate=\"7\"", 32.0f, 64.0f, 32.0f, 0.0f, 8571, 10000},
        {"ProjectileSpeed=\"500\" BrokeTrackProbability=\"25\"", 32.0f, 64.0f, 16.0f, 0.25f, 6000, 10000},
        {"Area=\"0.5\" Area2=\"3\"", 16.0f, 96.0f, 32.0f, 0.0f, 6000, 10000},
    };
    for (const auto& c : cases) {
        // The shell is copied out because the weapon is a temporary that ends with this statement;
        // a reference into its Shells would dangle.
        const SWeaponRPGStats::SShell shell = ConvertedShell(c.attributes).Shells.at(0);
        EXPECT_EQ(shell.Area, c.area) << c.attributes;
        EXPECT_EQ(shell.Area2, c.area2) << c.attributes;
        EXPECT_EQ(shell.ProjectileSpeed, c.projectileSpeed) << c.attributes;
        EXPECT_EQ(shell.BrokeTrackProbability, c.brokeTrack) << c.attributes;
        EXPECT_EQ(shell.FireRate.game, c.fireRate) << c.attributes;
        EXPECT_EQ(shell.RelaxTime.game, c.relaxTime) << c.attributes;
    }
}

// Rates and times no int32 holds: a rate that is no positive number never
// fires again, and times beyond the range are held to it.
TEST(WeaponRPGStatsTest, MalformedTimesAndRatesStayInRange) {
    // A rate of 1e-30 is positive, but 60000 / 1e-30 is far beyond int32 and is held to the
    // maximum. An infinite rate gives 60000 / inf = 0, and 60000 gives 1. A RelaxTime that is not
    // a number becomes 0, unlike such a FireRate, which becomes the maximum. -0.0015 gives -1.5,
    // cut toward zero to -1.
    const struct {
        const char* attributes;
        int32_t fireRate, relaxTime;
    } cases[] = {
        {"FireRate=\"0\"", LONGEST, 10000},      {"FireRate=\"-0\"", LONGEST, 10000},
        {"FireRate=\"-30\"", LONGEST, 10000},    {"FireRate=\"nan\"", LONGEST, 10000},
        {"FireRate=\"1e-30\"", LONGEST, 10000},  {"FireRate=\"inf\"", 0, 10000},
        {"FireRate=\"60000\"", 1, 10000},        {"RelaxTime=\"1e12\"", 6000, LONGEST},
        {"RelaxTime=\"-1e12\"", 6000, SHORTEST}, {"RelaxTime=\"nan\"", 6000, 0},
        {"RelaxTime=\"-0.0015\"", 6000, -1},
    };
    for (const auto& c : cases) {
        const SWeaponRPGStats::SShell shell = ConvertedShell(c.attributes).Shells.at(0);
        EXPECT_EQ(shell.FireRate.game, c.fireRate) << c.attributes;
        EXPECT_EQ(shell.RelaxTime.game, c.relaxTime) << c.attributes;
    }
    // The weapon's own time follows the same limits as the shell's: 3e9 * 1000 is far above the
    // int32 maximum, and negative infinity lands on the minimum.
    EXPECT_EQ(ConvertedWeapon("AimingTime=\"3e9\"").AimingTime.game, LONGEST);
    EXPECT_EQ(ConvertedWeapon("AimingTime=\"-inf\"").AimingTime.game, SHORTEST);
}

TEST(WeaponRPGStatsTest, SpecialsTakeTheBitsTheirBytesHold) {
    // Bits come lowest first from each byte: 10 is 8 + 2 and sets bits 1 and 3, while 128 sets bit
    // 7. 257 keeps its low byte, 1. The given Size is limited by the bytes present, so two billion
    // over one byte becomes 8 bits, and 12 over no bytes becomes none. A negative Size also gives
    // none.
    const struct {
        const char* specials;
        std::vector<bool> bits;
    } cases[] = {
        {"", std::vector<bool>(32, false)},
        {"<Specials Size=\"3\"/>", {false, false, false}},  // the default bytes hold them
        {"<Specials Size=\"4\"><BitArray><item data=\"10\"/></BitArray></Specials>",
         {false, true, false, true}},
        {"<Specials Size=\"8\"><BitArray><item data=\"128\"/></BitArray></Specials>",
         {false, false, false, false, false, false, false, true}},
        // Only the low 8 bits of an item are a byte.
        {"<Specials Size=\"2\"><BitArray><item data=\"257\"/></BitArray></Specials>", {true, false}},
        // More bits than the bytes hold: cut to the bits given.
        {"<Specials Size=\"2000000000\"><BitArray><item data=\"3\"/></BitArray></Specials>",
         {true, true, false, false, false, false, false, false}},
        {"<Specials Size=\"12\"><BitArray/></Specials>", {}},
        {"<Specials Size=\"-5\"><BitArray><item data=\"1\"/></BitArray></Specials>", {}},
    };
    for (const auto& c : cases) {
        const SWeaponRPGStats weapon = ConvertedShell("", c.specials);
        EXPECT_EQ(Bits(weapon.Shells.at(0).Specials), c.bits) << c.specials;
        // The value is not compared. The call makes the checksum run over each resulting bit
        // count, the empty ones included.
        weapon.CalcCheckSum();
    }
}

TEST(WeaponRPGStatsTest, WrittenWeaponsReadBackAlike) {
    // Kept unconverted until it has been written. PostLoad would turn the Dispersion of 0.5 into
    // 16, and a text written after that would be scaled a second time when read back.
    SWeaponRPGStats written = ReadWeapon(
        "Dispersion=\"0.5\" DeltaAngle=\"30\"",
        "<Shells><item FireRate=\"30\"><Craters><item>c1</item></Craters><FlashFire Power=\"3\"/>"
        "<Specials Size=\"10\"><BitArray><item data=\"5\"/><item data=\"2\"/></BitArray></Specials></item>"
        "</Shells>");
    SWeaponRPGStats read;
    ReadRecordText(read, WriteRecordText(written, "RPG"), "RPG");
    // Both records are converted after the round trip, so the checksums below compare game values
    // on each side.
    read.PostLoad();
    written.PostLoad();
    EXPECT_EQ(read.CalcCheckSum(), written.CalcCheckSum());
    EXPECT_EQ(read.Shells.at(0).Craters, written.Shells.at(0).Craters);
    // FlashFire needs its own check: its default Power of -1 has no place in the bytes that the
    // checksum test below expects, so a lost flash would not change the checksum.
    EXPECT_EQ(read.Shells.at(0).FlashFire.Power, 3);
}

// Uses two shells with different settings, so that the expected value depends on the weapon's
// fields, on both shells and on shells of different bit counts.
TEST(WeaponRPGStatsTest, CheckValueFoldsEachShellOverTheWeaponsImage) {
    const SWeaponRPGStats weapon = ConvertedWeapon(
        "Dispersion=\"2\" AimingTime=\"0.5\" AmmoPerBurst=\"4\" DeltaAngle=\"90\"",
        "<Shells><item Piercing=\"7\" FireRate=\"120\"><Specials Size=\"3\"><BitArray><item data=\"6\"/>"
        "</BitArray></Specials></item><item DamageType=\"2\"/></Shells>");
    SPackedImage image;
    // Converted values go in, not the file's: Dispersion 2 * 32 = 64, AimingTime 0.5 * 1000 = 500,
    // then the burst of 4, the range defaults 960 and 32, and the ceiling of 100.
    image.Add(64.0f).Add(int32_t{500}).Add(int32_t{4}).Add(960.0f).Add(32.0f).Add(int32_t{100}).Add(0.0f);
    image.Add(uint16_t{8192});
    // Seven four-byte values and one two-byte angle make 30 bytes. The fields are packed with no
    // padding, which a plain struct of these types would round up to 32.
    ASSERT_EQ(image.bytes.size(), 30u);
    SPackedImage first;
    first.Add(int32_t{0}).Add(int32_t{7}).Add(int32_t{1}).Add(1.0f).Add(int32_t{1}).Add(32.0f).Add(64.0f);
    first.Add(32.0f).Add(0.0f).Add(int32_t{0}).Add(int32_t{500}).Add(int32_t{10000});
    // Specials enter the image as one byte per bit, not as packed bits. The item 6 is 4 + 2, so
    // with Size 3 bit 0 is clear and bits 1 and 2 are set.
    first.bytes.insert(first.bytes.end(), {0, 1, 1});
    SPackedImage second;
    second.Add(int32_t{2}).Add(int32_t{1}).Add(int32_t{1}).Add(1.0f).Add(int32_t{1}).Add(32.0f).Add(64.0f);
    second.Add(32.0f).Add(0.0f).Add(int32_t{0}).Add(int32_t{6000}).Add(int32_t{10000});
    // The second shell names no Specials and so adds 32 zero bytes, one for each default bit.
    second.bytes.insert(second.bytes.end(), 32, 0);
    // Each image gets its own CRC starting from 0. The weapon's value is folded with the first
    // shell's, and that result with the second's, in the order of the list.
    const uint32_t expected = FoldedBy(FoldedBy(image.Crc(0), first.Crc(0)), second.Crc(0));
    EXPECT_EQ(static_cast<uint32_t>(weapon.CalcCheckSum()), expected);
}

// A gun is checked in two stages, first without a weapon record and then with one, to show that
// the linked weapon changes the gun's checksum.
TEST(WeaponRPGStatsTest, GunReadsItsKeysAndFoldsItsWeapon) {
    SBaseGunRPGStats gun;
    ReadRecordText(gun,
                   RecordXML("RPG", "Priority=\"3\" Ammo=\"50\" Direction=\"65537\" ReloadCost=\"2.5\"",
                             "<Weapon>cannon</Weapon>"),
                   "RPG");
    EXPECT_EQ(gun.Weapon, "cannon");
    EXPECT_EQ(gun.Priority, 3);
    EXPECT_EQ(gun.Ammo, 50);
    EXPECT_EQ(gun.Direction, 1);  // the low 16 bits
    EXPECT_EQ(gun.ReloadCost, 2.5f);
    EXPECT_FALSE(gun.IsPrimary);
    SPackedImage image;
    // The fields are packed as for a weapon: the flag takes one byte and the direction two. The
    // weapon's name is not among them, and with no record linked nothing else is folded in.
    image.Add(int32_t{3}).Add(false).Add(int32_t{50}).Add(uint16_t{1}).Add(2.5f);
    EXPECT_EQ(static_cast<uint32_t>(gun.CalcCheckSum()), image.Crc(0));
    SWeaponRPGStats weapon = ConvertedWeapon("AmmoPerBurst=\"2\"");
    weapon.UpdateCheckSum();  // as the database does once it made the weapon
    // From here the gun's value is its own CRC folded with the weapon's checksum, so a change to a
    // weapon also changes the guns that point to it.
    gun.weaponRecord = &weapon;
    EXPECT_EQ(static_cast<uint32_t>(gun.CalcCheckSum()),
              FoldedBy(image.Crc(0), static_cast<uint32_t>(weapon.CalcCheckSum())));
}

// Goes through a real file, so reading, conversion and the stored checksum are tested together as
// the database performs them. The file has to be written before the record is asked for.
TEST(WeaponRPGStatsTest, TheDatabaseMakesWeaponsFromTheirFolder) {
    CDataFolder data;
    data.Write("weapons/cannon.xml",
               RecordXML("RPG", "Dispersion=\"2\"", "<Shells><item FireRate=\"0\"/></Shells>"));
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    const auto* cannon =
        dynamic_cast<const SWeaponRPGStats*>(database->GetRPGStatsByKind("cannon", RPG_STATS_WEAPON));
    ASSERT_NE(cannon, nullptr);
    EXPECT_STREQ(cannon->GetName(), "cannon");
    // 2 * 32 = 64; a second conversion would give 2048.
    EXPECT_EQ(cannon->Dispersion, 64.0f);  // converted once
    EXPECT_EQ(cannon->Shells.at(0).FireRate.game, LONGEST);
    // Looking the record up by type name and key gives the same object as looking it up by kind,
    // not a second copy.
    EXPECT_EQ(database->GetRecord("Weapon", "cannon"), cannon);
    EXPECT_EQ(cannon->GetCheckSum(), cannon->CalcCheckSum());  // stored once made

    // A gun naming a missing file still resolves, to a weapon of defaults.
    SBaseGunRPGStats gun;
    gun.Weapon = "missing";
    ASSERT_TRUE(gun.ResolveWeapon(database));
    // The gun is linked to the very record that the database gives for that key, so a missing
    // weapon is also one shared object.
    EXPECT_EQ(gun.weaponRecord, database->GetRPGStatsByKind("missing", RPG_STATS_WEAPON));
    EXPECT_EQ(gun.weaponRecord->Dispersion, 32.0f);
    // Resolving again after the name changes replaces the earlier link.
    gun.Weapon = "cannon";
    ASSERT_TRUE(gun.ResolveWeapon(database));
    EXPECT_EQ(gun.weaponRecord, cannon);
}

}  // namespace
