/*
 * Checks the record of vehicles, guns and aircraft: its defaults, reading and writing XML,
 * conversion into the game's units and its check value. Several fields have a `file` value as read
 * and a `game` value that PostLoad derives from it, so tests look at one before the conversion and
 * at the other after it. ReadMech stops after reading and ConvertedMech goes on through PostLoad.
 * The conversion tests pin scales, rounding and the treatment of values that are not numbers or
 * out of range, and the check value tests rebuild the packed bytes by hand.
 */
#include "game/database/units/MechUnitRPGStats.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "kavio/IRandomGen.h"
#include "kavio/IRandomGenSeed.h"
#include "tests/game/database/RecordText.h"
#include "tests/game/database/stats/PackedImage.h"
#include "tests/game/database/stats/SetBits.h"
#include "tests/game/database/units/CommandMasks.h"

namespace {

using MechUnit = std::unique_ptr<SMechUnitRPGStats>;

// The record is handed around by pointer, so it stays at its address and PrimaryGun keeps pointing
// at its own guns.
MechUnit ReadMech(const std::string& attributes, const std::string& children = "") {
    auto unit = std::make_unique<SMechUnitRPGStats>();
    ReadRecordText(*unit, RecordXML("RPG", attributes, children), "RPG");
    return unit;
}

// Converts exactly once. Speeds and radii are scaled in place, so a second PostLoad on the same
// record would scale them again. Weapon references are not resolved here.
MechUnit ConvertedMech(const std::string& attributes, const std::string& children = "") {
    MechUnit unit = ReadMech(attributes, children);
    unit->PostLoad();
    return unit;
}

// Takes the limits as text so that tests can pass what a float could not carry, such as "abc" or
// an empty string.
std::string Range(const char* key, const char* min, const char* max) {
    return std::string("<") + key + " Min=\"" + min + "\" Max=\"" + max + "\"/>";
}

std::string Point(const char* key, float x, float y) {
    return std::string("<") + key + " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

// These are the values before conversion. They matter beyond new records, because a key missing
// from a file leaves its default in place.
TEST(MechUnitRPGStatsTest, Defaults) {
    const SMechUnitRPGStats unit;
    EXPECT_STREQ(unit.GetTypeName(), "Mech");
    EXPECT_EQ(unit.MaxHP, 10.0f);
    EXPECT_EQ(unit.Type, 0x100001);
    EXPECT_EQ(unit.AIClass, 4);
    EXPECT_EQ(unit.Sight, 20.0f);
    EXPECT_EQ(unit.Speed, 8.4375f);
    EXPECT_EQ(unit.RotateSpeed, 20.0f);
    EXPECT_EQ(unit.Passability, 1.0f);
    EXPECT_EQ(unit.Priority, 1);
    EXPECT_EQ(unit.Camouflage, 0.2f);
    EXPECT_EQ(unit.BoundTileRadius, 1);
    EXPECT_EQ(unit.AABBHalfSize.x, 12.0f);
    EXPECT_EQ(unit.AABBHalfSize.y, 12.0f);
    EXPECT_EQ(unit.UninstallRotate.file, 0.0f);

    ASSERT_EQ(unit.Guns.size(), 1u);
    const SMechUnitRPGStats::SGun& gun = unit.Guns[0];
    EXPECT_EQ(gun.Weapon, "generic");
    EXPECT_EQ(gun.ShootPoint, -1);
    EXPECT_FALSE(gun.Recoil);
    EXPECT_EQ(gun.RecoilLength, 0.0f);
    EXPECT_EQ(gun.RecoilTime, 50);
    EXPECT_EQ(gun.ModelPart, -1);
    EXPECT_EQ(gun.RecoilShakeTime, 400);
    EXPECT_EQ(gun.RecoilShakeAngle, 0.05235988f);
    ASSERT_EQ(unit.Platforms.size(), 2u);
    for (const SMechUnitRPGStats::SPlatform& platform : unit.Platforms) {
        EXPECT_EQ(platform.HorizontalRotationSpeed.file, 60.0f);
        EXPECT_EQ(platform.VerticalRotateSpeed.file, 10.0f);
        EXPECT_EQ(platform.ModelPart, 0);
        EXPECT_EQ(platform.GunCarriageParts, -1);
    }
    // The two default platforms divide the one default gun: the first starts at gun 0 and holds
    // it, the second starts at gun 1 and holds none.
    EXPECT_EQ(unit.Platforms[0].FirstGun, 0);
    EXPECT_EQ(unit.Platforms[0].NumGuns, 1);
    EXPECT_EQ(unit.Platforms[1].FirstGun, 1);
    EXPECT_EQ(unit.Platforms[1].NumGuns, 0);

    for (const auto& side : unit.armorSides) {
        EXPECT_EQ(side.Min.file, 0.0f);
        EXPECT_EQ(side.Max.file, 0.0f);
    }
    EXPECT_EQ(unit.TowingForce, 100.0f);
    EXPECT_EQ(unit.Crew, 4);
    EXPECT_EQ(unit.Passangers, 0);
    EXPECT_EQ(unit.TurnRadius, 5.0f);
    EXPECT_EQ(unit.TowPoint, -1);
    EXPECT_EQ(unit.EntrancePoint, -1);
    EXPECT_EQ(unit.FatalitySmokePoint, -1);
    EXPECT_EQ(unit.ShootDustPoint, -1);
    EXPECT_EQ(unit.EffectDiesel, "diselsmoke");
    EXPECT_EQ(unit.EffectSmoke, "");
    // The six numbers follow the order of the comparison below: both periods, both amplitudes,
    // both phases. X and Z share their defaults and Y differs.
    const struct {
        const SMechUnitRPGStats::SJogging& jogging;
        std::vector<float> values;
    } joggings[] = {
        {unit.JoggingX, {1.0f, 0.3f, 1.0f, 0.6f, 0.0f, 2.1f}},
        {unit.JoggingY, {0.7f, 0.2f, 0.6f, 0.4f, 1.9f, 0.0f}},
        {unit.JoggingZ, {1.0f, 0.3f, 1.0f, 0.6f, 0.0f, 2.1f}},
    };
    for (const auto& j : joggings)
        EXPECT_EQ((std::vector<float>{j.jogging.Period1, j.jogging.Period2, j.jogging.Amp1, j.jogging.Amp2,
                                      j.jogging.Phase1, j.jogging.Phase2}),
                  j.values);
    EXPECT_TRUE(unit.LeavesTracks);
    EXPECT_EQ(unit.TrackWidth, 0.15f);
    EXPECT_EQ(unit.TrackOffset, 0.15f);
    EXPECT_EQ(unit.TrackStart, 0.2f);
    EXPECT_EQ(unit.TrackEnd, 0.2f);
    EXPECT_EQ(unit.TrackIntensity, 0.7f);
    EXPECT_EQ(unit.TrackLifetime, 10000);
    EXPECT_EQ(unit.MaxHeight, 500.0f);
    EXPECT_EQ(unit.DivingAngle.file, 20.0f);
    EXPECT_EQ(unit.ClimbAngle.file, 20.0f);
    EXPECT_EQ(unit.TiltAngle.file, 30.0f);
    EXPECT_EQ(unit.TiltRatio, 2.0f);
}

// Every key of the record with a value of its own.
const std::string FULL_ATTRIBUTES =
    "MaxHP=\"400\" Sight=\"11\" Speed=\"45\" RotateSpeed=\"40\" TurnRadius=\"2\" TowingForce=\"50\" "
    "Crew=\"3\" Passangers=\"6\" BoundTileRadius=\"7\" SmallAABBCoeff=\"0.5\" TowPoint=\"1\" "
    "EntrancePoint=\"2\" FatalitySmokePoint=\"3\" ShootDustPoint=\"4\" LeavesTracks=\"1\" "
    "TrackOffset=\"0.25\" TrackWidth=\"0.5\" TrackStart=\"0.75\" TrackEnd=\"1.5\" TrackIntensity=\"0.125\" "
    "TrackLifetime=\"500\" MaxHeight=\"900\" DivingAngle=\"10\" ClimbAngle=\"15\" TiltAngle=\"45\" "
    "TiltRatio=\"3\"";

// Some entries are incomplete on purpose. The second of the three gunners has no points, JoggingY
// gives Amp2 alone and JoggingZ is absent, so the tests see empty lists and kept defaults next to
// values that were read.
const std::string FULL_CHILDREN =
    "<Type>art_gun</Type><AIClass>wheel</AIClass>"
    "<Platforms><item VerticalRotateSpeed=\"5\" HorizontalRotationSpeed=\"30\" ModelPart=\"2\" "
    "GunCarriageParts=\"3\" FirstGun=\"0\" NumGuns=\"2\"><Constraint Min=\"-1.5\" Max=\"1.5\"/>"
    "<ConstraintVertical Min=\"-0.25\" Max=\"0.75\"/></item></Platforms>"
    "<Guns><item Priority=\"2\" Ammo=\"40\" ShootPoint=\"5\" Recoil=\"1\" RecoilLength=\"0.5\" "
    "RecoilTime=\"80\" ModelPart=\"6\" RecoilShakeTime=\"300\" RecoilShakeAngle=\"0.25\">"
    "<Weapon>cannon</Weapon></item><item Priority=\"3\"><Weapon>mg</Weapon></item></Guns>" +
    Range("ArmorFront", "30.7", "45.2") + Range("ArmorLeft", "5", "50") + Range("ArmorBack", "8", "9") +
    Range("ArmorRight", "12", "13") + Range("ArmorTop", "0", "100") + Range("ArmorBottom", "-3", "-1") +
    Point("AABBCenter", 1.0f, 2.0f) + Point("AABBHalfSize", 20.0f, 10.0f) +
    "<ExhaustPoints><item data=\"8\"/><item data=\"9\"/></ExhaustPoints>"
    "<DamagePoints><item data=\"10\"/></DamagePoints><PeoplePoints><item data=\"11\"/></PeoplePoints>" +
    Point("TowPoint2D", 3.0f, 4.0f) + Point("HookPoint", 5.0f, 6.0f) + Point("FrontWheel", 7.0f, 8.0f) +
    Point("BackWheel", 9.0f, 10.0f) + Point("EntrancePoint2D", 11.0f, 12.0f) +
    "<PeoplePoints2D><item x=\"13\" y=\"14\"/><item x=\"15\" y=\"16\"/></PeoplePoints2D>" +
    Point("AmmoPoint2D", 17.0f, 18.0f) +
    "<Gunners><item><data><item x=\"19\" y=\"20\"/></data></item><item><data/></item>"
    "<item><data><item x=\"21\" y=\"22\"/><item x=\"23\" y=\"24\"/></data></item></Gunners>"
    "<EffectDiesel>diesel</EffectDiesel><EffectSmoke>smoke</EffectSmoke><EffectWheelDust>dust</"
    "EffectWheelDust>"
    "<EffectShootDust>shot</EffectShootDust><EffectFatality>fatal</EffectFatality>"
    "<EffectEntrenching>dig</EffectEntrenching><EffectDisappear>gone</EffectDisappear>"
    "<JoggingX Period1=\"2\" Period2=\"3\" Amp1=\"4\" Amp2=\"5\" Phase1=\"6\" Phase2=\"7\"/>"
    "<JoggingY Amp2=\"8\"/><SoundMoveStart>start</SoundMoveStart><SoundMove>move</SoundMove>"
    "<SoundMoveStop>stop</SoundMoveStop><DeathCraters><item>crater1</item><item>crater2</item>"
    "</DeathCraters>";

// Used after a plain read and after a write followed by a read. It expects file values throughout,
// so it does not fit a converted unit. A failed ASSERT leaves this helper but not the test that
// called it.
void ExpectFullRecordRead(const SMechUnitRPGStats& unit) {
    EXPECT_EQ(unit.MaxHP, 400.0f);
    // "art_gun" reads as the code 0x40001 and the class "wheel" as 1.
    EXPECT_EQ(unit.Type, 0x40001);
    EXPECT_EQ(unit.AIClass, 1);
    EXPECT_EQ(unit.Sight, 11.0f);
    EXPECT_EQ(unit.RotateSpeed, 40.0f);
    EXPECT_EQ(unit.BoundTileRadius, 7);
    EXPECT_EQ(unit.SmallAABBCoeff, 0.5f);
    EXPECT_EQ(unit.AABBCenter.y, 2.0f);
    EXPECT_EQ(unit.AABBHalfSize.x, 20.0f);

    ASSERT_EQ(unit.Platforms.size(), 1u);
    const SMechUnitRPGStats::SPlatform& platform = unit.Platforms[0];
    EXPECT_EQ(platform.VerticalRotateSpeed.file, 5.0f);
    EXPECT_EQ(platform.HorizontalRotationSpeed.file, 30.0f);
    EXPECT_EQ(platform.ModelPart, 2);
    EXPECT_EQ(platform.Constraint.Min.file, -1.5f);
    EXPECT_EQ(platform.Constraint.Max.file, 1.5f);
    EXPECT_EQ(platform.GunCarriageParts, 3);
    EXPECT_EQ(platform.ConstraintVertical.Min.file, -0.25f);
    EXPECT_EQ(platform.ConstraintVertical.Max.file, 0.75f);
    EXPECT_EQ(platform.FirstGun, 0);
    EXPECT_EQ(platform.NumGuns, 2);

    ASSERT_EQ(unit.Guns.size(), 2u);
    const SMechUnitRPGStats::SGun& gun = unit.Guns[0];
    EXPECT_EQ(gun.Weapon, "cannon");
    EXPECT_EQ(gun.Priority, 2);
    EXPECT_EQ(gun.Ammo, 40);
    EXPECT_EQ(gun.ShootPoint, 5);
    EXPECT_TRUE(gun.Recoil);
    EXPECT_EQ(gun.RecoilLength, 0.5f);
    EXPECT_EQ(gun.RecoilTime, 80);
    EXPECT_EQ(gun.ModelPart, 6);
    EXPECT_EQ(gun.RecoilShakeTime, 300);
    EXPECT_EQ(gun.RecoilShakeAngle, 0.25f);
    EXPECT_EQ(unit.Guns[1].Weapon, "mg");
    EXPECT_EQ(unit.Guns[1].ShootPoint, -1);  // new guns start at the defaults

    // The sides in their index order: front, left, back, right, top, bottom. Reading keeps
    // fractions such as 30.7; they are dropped by the conversion.
    const float sides[6][2] = {{30.7f, 45.2f}, {5, 50}, {8, 9}, {12, 13}, {0, 100}, {-3, -1}};
    for (int side = 0; side < 6; ++side) {
        EXPECT_EQ(unit.armorSides[side].Min.file, sides[side][0]) << side;
        EXPECT_EQ(unit.armorSides[side].Max.file, sides[side][1]) << side;
    }
    EXPECT_EQ(unit.TurnRadius, 2.0f);
    EXPECT_EQ(unit.TowingForce, 50.0f);
    EXPECT_EQ(unit.Crew, 3);
    EXPECT_EQ(unit.Passangers, 6);
    EXPECT_EQ(unit.ExhaustPoints, (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(unit.DamagePoints, std::vector<int32_t>{10});
    EXPECT_EQ(unit.PeoplePoints, std::vector<int32_t>{11});
    EXPECT_EQ(unit.TowPoint, 1);
    EXPECT_EQ(unit.EntrancePoint, 2);
    EXPECT_EQ(unit.FatalitySmokePoint, 3);
    EXPECT_EQ(unit.ShootDustPoint, 4);
    EXPECT_EQ(unit.DeathCraters, (std::vector<std::string>{"crater1", "crater2"}));
    EXPECT_EQ(unit.EffectDiesel, "diesel");
    EXPECT_EQ(unit.EffectSmoke, "smoke");
    EXPECT_EQ(unit.EffectWheelDust, "dust");
    EXPECT_EQ(unit.EffectShootDust, "shot");
    EXPECT_EQ(unit.EffectFatality, "fatal");
    EXPECT_EQ(unit.EffectEntrenching, "dig");
    EXPECT_EQ(unit.EffectDisappear, "gone");
    EXPECT_EQ(unit.JoggingX.Period1, 2.0f);
    EXPECT_EQ(unit.JoggingX.Phase2, 7.0f);
    EXPECT_EQ(unit.JoggingY.Amp2, 8.0f);
    EXPECT_EQ(unit.JoggingY.Period1, 0.7f);  // a key the file leaves out keeps its default
    EXPECT_EQ(unit.JoggingZ.Phase2, 2.1f);
    // Still true for a wheeled gun, because the AI class is not weighed until PostLoad.
    EXPECT_TRUE(unit.LeavesTracks);
    EXPECT_EQ(unit.TrackOffset, 0.25f);
    EXPECT_EQ(unit.TrackWidth, 0.5f);
    EXPECT_EQ(unit.TrackStart, 0.75f);
    EXPECT_EQ(unit.TrackEnd, 1.5f);
    EXPECT_EQ(unit.TrackIntensity, 0.125f);
    EXPECT_EQ(unit.TrackLifetime, 500);
    EXPECT_EQ(unit.SoundMoveStart, "start");
    EXPECT_EQ(unit.SoundMove, "move");
    EXPECT_EQ(unit.SoundMoveStop, "stop");
    EXPECT_EQ(unit.MaxHeight, 900.0f);
    EXPECT_EQ(unit.DivingAngle.file, 10.0f);
    EXPECT_EQ(unit.ClimbAngle.file, 15.0f);
    EXPECT_EQ(unit.TiltAngle.file, 45.0f);
    EXPECT_EQ(unit.TiltRatio, 3.0f);
}

// The 2D points are checked here with their file values. The conversion test below uses the same
// text and finds them scaled.
TEST(MechUnitRPGStatsTest, ReadsEveryKeyAfterTheUnitKeys) {
    const MechUnit unit = ReadMech(FULL_ATTRIBUTES, FULL_CHILDREN);
    ExpectFullRecordRead(*unit);
    EXPECT_EQ(unit->TowPoint2D.x, 3.0f);
    EXPECT_EQ(unit->HookPoint.y, 6.0f);
    EXPECT_EQ(unit->FrontWheel.x, 7.0f);
    EXPECT_EQ(unit->BackWheel.y, 10.0f);
    EXPECT_EQ(unit->EntrancePoint2D.x, 11.0f);
    ASSERT_EQ(unit->PeoplePoints2D.size(), 2u);
    EXPECT_EQ(unit->PeoplePoints2D[1].y, 16.0f);
    EXPECT_EQ(unit->AmmoPoint2D.y, 18.0f);
    ASSERT_EQ(unit->Gunners.size(), 3u);
    ASSERT_EQ(unit->Gunners[0].size(), 1u);
    EXPECT_EQ(unit->Gunners[0][0].x, 19.0f);
    EXPECT_TRUE(unit->Gunners[1].empty());
    ASSERT_EQ(unit->Gunners[2].size(), 2u);
    EXPECT_EQ(unit->Gunners[2][1].y, 24.0f);
}

// The second record starts from defaults, so a key that was not written would show up as a default
// value. The nested gunner lists are compared as well, since the empty one in the middle must not
// shift the third.
TEST(MechUnitRPGStatsTest, WrittenUnitsReadBackAlike) {
    const MechUnit written = ReadMech(FULL_ATTRIBUTES, FULL_CHILDREN);
    const std::string text = WriteRecordText(*written, "RPG");
    SMechUnitRPGStats read;
    ReadRecordText(read, text, "RPG");
    ExpectFullRecordRead(read);
    ASSERT_EQ(read.Gunners.size(), 3u);
    ASSERT_EQ(read.Gunners[2].size(), 2u);
    EXPECT_EQ(read.Gunners[2][1].y, 24.0f);
    EXPECT_EQ(read.PeoplePoints2D.at(0).x, 13.0f);
    EXPECT_EQ(read.AmmoPoint2D.x, 17.0f);
}

TEST(MechUnitRPGStatsTest, ConversionIntoTheGamesUnits) {
    const MechUnit unit = ConvertedMech(FULL_ATTRIBUTES, FULL_CHILDREN);
    // Speeds of rotation are scaled by 0.18204445, so 40 becomes about 7.28.
    EXPECT_EQ(unit->RotateSpeed, 40.0f * 0.18204445f);
    // Radii are multiplied by 32, so 2 becomes 64.
    EXPECT_EQ(unit->TurnRadius, 64.0f);
    EXPECT_EQ(unit->Speed, 45.0f * 0.008888889f);  // the unit conversion ran first
    // The half size of 20 is scaled like the points below to give 28, and the 7 in the file is
    // discarded.
    EXPECT_EQ(unit->BoundTileRadius, 1);           // recomputed from the half size 28
    // Each coordinate v becomes trunc(v * sqrt(2) + 0.3).
    EXPECT_EQ(unit->TowPoint2D.x, 4.0f);
    // 4 * sqrt(2) is 5.66, and with 0.3 added 5.96. Truncation gives 5 where rounding would give
    // 6.
    EXPECT_EQ(unit->TowPoint2D.y, 5.0f);
    EXPECT_EQ(unit->HookPoint.x, 7.0f);
    EXPECT_EQ(unit->HookPoint.y, 8.0f);
    // Here the added 0.3 decides: 7 * sqrt(2) is 9.90, which truncates to 9, but 10.20 gives 10.
    EXPECT_EQ(unit->FrontWheel.x, 10.0f);
    EXPECT_EQ(unit->FrontWheel.y, 11.0f);
    EXPECT_EQ(unit->BackWheel.x, 13.0f);
    EXPECT_EQ(unit->BackWheel.y, 14.0f);
    EXPECT_EQ(unit->EntrancePoint2D.x, 15.0f);
    EXPECT_EQ(unit->EntrancePoint2D.y, 17.0f);
    EXPECT_EQ(unit->PeoplePoints2D[0].x, 18.0f);
    EXPECT_EQ(unit->PeoplePoints2D[1].y, 22.0f);
    EXPECT_EQ(unit->AmmoPoint2D.x, 24.0f);
    EXPECT_EQ(unit->AmmoPoint2D.y, 25.0f);
    EXPECT_EQ(unit->Gunners[0][0].x, 27.0f);
    EXPECT_EQ(unit->Gunners[2][0].y, 31.0f);
    EXPECT_EQ(unit->Gunners[2][1].x, 32.0f);

    // A side of 30.7 to 45.2 is 30 to 45; top and bottom leave the range.
    EXPECT_EQ(unit->GetMinArmor(0), 30);
    EXPECT_EQ(unit->GetMaxArmor(0), 45);
    // The mean of the whole limits, truncated: (30 + 45) / 2 is 37.5 and gives 37.
    EXPECT_EQ(unit->GetArmor(0), 37);
    EXPECT_EQ(unit->GetArmor(5), -2);
    EXPECT_EQ(unit->GetMaxArmor(4), 100);
    // Only front, left, back and right are compared, giving 5 from the left side's minimum and 50
    // from its maximum. Top and bottom would have widened the range to -3 and 100.
    EXPECT_EQ(unit->ArmorMin, 5);
    EXPECT_EQ(unit->ArmorMax, 50);

    EXPECT_EQ(unit->DivingAngle.game, 1820);  // 10 degrees
    EXPECT_EQ(unit->ClimbAngle.game, 2730);
    // 45 degrees is 8191.875 on a scale of 65535 for a full turn, truncated to 8191. A scale of
    // 65536 would give 8192.
    EXPECT_EQ(unit->TiltAngle.game, 8191);
    // The wheeled gun leaves no tracks.
    EXPECT_FALSE(unit->LeavesTracks);
}

// Degrees are multiplied by 65535 / 360, truncated and cut to 16 bits, so angles past a full turn
// wrap: 361 gives 65717, which leaves 181, and -1 gives -182, which becomes 65354. For values far
// out of range the results are the low 16 bits of the int32 limits: 65535 at the top and 0 at the
// bottom.
TEST(MechUnitRPGStatsTest, FlightAnglesTurnIntoSixtyFiveThousandthsOfATurn) {
    const struct {
        const char* degrees;
        uint16_t angle;
    } cases[] = {
        {"20", 3640}, {"30", 5461},  {"90", 16383}, {"360", 65535},  {"361", 181},
        {"0", 0},     {"-1", 65354}, {"nan", 0},    {"1e30", 65535}, {"-1e30", 0},
    };
    for (const auto& c : cases) {
        const std::string degrees = c.degrees;
        const MechUnit unit = ConvertedMech("DivingAngle=\"" + degrees + "\" ClimbAngle=\"" + degrees +
                                            "\" TiltAngle=\"" + degrees + "\"");
        EXPECT_EQ(unit->DivingAngle.game, c.angle) << c.degrees;
        EXPECT_EQ(unit->ClimbAngle.game, c.angle) << c.degrees;
        EXPECT_EQ(unit->TiltAngle.game, c.angle) << c.degrees;
    }
}

// Constraints are given in radians and scaled by 65535 over a full turn: 1 gives 10430. Unlike the
// flight angles above they do not wrap upwards. A full turn or more is held at 0xFFFF, so 7
// radians gives 0xFFFF and not a small angle. Negative angles still wrap: -3.14159 gives -32767,
// stored as 32769.
TEST(MechUnitRPGStatsTest, PlatformConstraintsTurnIntoSixtyFiveThousandthsOfATurn) {
    const struct {
        const char* radians;
        uint16_t angle;
    } cases[] = {
        {"3.14159", 32767},  {"7", 0xFFFF}, {"6.2831855", 0xFFFF}, {"6.28318", 65534}, {"1", 10430}, {"0", 0},
        {"-3.14159", 32769}, {"nan", 0},    {"inf", 0xFFFF},       {"-1e30", 0},
    };
    for (const auto& c : cases) {
        const std::string range = std::string("Min=\"") + c.radians + "\" Max=\"" + c.radians + "\"";
        const MechUnit unit =
            ConvertedMech("", "<Platforms><item><Constraint " + range + "/><ConstraintVertical " + range +
                                  "/></item></Platforms>");
        const SMechUnitRPGStats::SPlatform& platform = unit->Platforms.at(0);
        EXPECT_EQ(platform.Constraint.Min.game, c.angle) << c.radians;
        EXPECT_EQ(platform.Constraint.Max.game, c.angle) << c.radians;
        EXPECT_EQ(platform.ConstraintVertical.Min.game, c.angle) << c.radians;
        EXPECT_EQ(platform.ConstraintVertical.Max.game, c.angle) << c.radians;
    }
}

// The time is 65.535 divided by the speed, truncated, so a faster platform gets a smaller number.
// A result below 1 is raised to 1 unless it is exactly 0, which only an infinite speed gives. That
// covers -5 as well, whose quotient is about -13.1. Too large a quotient, or one that is not a
// number, becomes 0xFFFF.
TEST(MechUnitRPGStatsTest, PlatformSpeedsTurnIntoTimes) {
    const struct {
        const char* speed;
        uint16_t time;
    } cases[] = {
        {"60", 1},           // 1.09
        {"100", 1},          // 0.655, raised to 1
        {"1e30", 1},         // nearly 0, raised to 1
        {"1", 65},           // 65.535
        {"0.01", 6553},      // 6553.5
        {"0.0005", 0xFFFF},  // 131070 passes the largest time
        {"0", 0xFFFF},       // no speed: the longest time
        {"inf", 0},          // 0 stays
        {"-5", 1},          {"nan", 0xFFFF},
    };
    for (const auto& c : cases) {
        const MechUnit unit =
            ConvertedMech("", std::string("<Platforms><item HorizontalRotationSpeed=\"") + c.speed +
                                  "\" VerticalRotateSpeed=\"" + c.speed + "\"/></Platforms>");
        EXPECT_EQ(unit->Platforms.at(0).HorizontalRotationSpeed.game, c.time) << c.speed;
        EXPECT_EQ(unit->Platforms.at(0).VerticalRotateSpeed.game, c.time) << c.speed;
    }
    const MechUnit defaults = ConvertedMech("");
    EXPECT_EQ(defaults->Platforms[0].HorizontalRotationSpeed.game, 1);  // 60
    EXPECT_EQ(defaults->Platforms[1].VerticalRotateSpeed.game, 6);      // 10
}

TEST(MechUnitRPGStatsTest, DefaultsConvert) {
    const MechUnit unit = ConvertedMech("RotateSpeed=\"20\" TurnRadius=\"5\"");
    // Compared with a tolerance because the expected value is written with fewer digits: 20 *
    // 0.18204445 is about 3.640889.
    EXPECT_NEAR(unit->RotateSpeed, 3.640889f, 1e-6f);
    EXPECT_EQ(unit->TurnRadius, 160.0f);
    EXPECT_EQ(unit->DivingAngle.game, 3640);
    EXPECT_EQ(unit->TiltAngle.game, 5461);
    EXPECT_EQ(unit->ArmorMin, 0);
    EXPECT_EQ(unit->ArmorMax, 0);
    EXPECT_EQ(unit->UninstallRotate.game, 0);
    // The one default gun is primary, and its 20 rounds make up the primary total.
    EXPECT_EQ(unit->PrimaryGun, &unit->Guns[0]);
    EXPECT_TRUE(unit->Guns[0].IsPrimary);
    EXPECT_EQ(unit->PrimaryAmmo, 20);
    EXPECT_EQ(unit->SecondaryAmmo, 0);
}

// Only zero is replaced. A negative priority passes through unchanged.
TEST(MechUnitRPGStatsTest, PriorityZeroBecomesOne) {
    const struct {
        const char* priority;
        int32_t converted;
    } cases[] = {{"0", 1}, {"1", 1}, {"5", 5}, {"-2", -2}};
    for (const auto& c : cases)
        EXPECT_EQ(ConvertedMech(std::string("Priority=\"") + c.priority + "\"")->Priority, c.converted);
}

// The last gun has the smallest priority, so PrimaryGun is not simply the first in the list. The
// other two add up to 30 secondary rounds.
TEST(MechUnitRPGStatsTest, GunsAreSummarisedInTheirOrder) {
    const MechUnit unit =
        ConvertedMech("",
                      "<Guns><item Priority=\"2\" Ammo=\"10\"/><item Priority=\"2\" Ammo=\"20\"/>"
                      "<item Priority=\"1\" Ammo=\"5\"/></Guns>");
    EXPECT_FALSE(unit->Guns[0].IsPrimary);
    EXPECT_FALSE(unit->Guns[1].IsPrimary);
    EXPECT_TRUE(unit->Guns[2].IsPrimary);
    EXPECT_EQ(unit->PrimaryGun, &unit->Guns[2]);
    EXPECT_EQ(unit->PrimaryAmmo, 5);
    EXPECT_EQ(unit->SecondaryAmmo, 30);
    EXPECT_EQ(unit->GetGun(2), &unit->Guns[2]);
    EXPECT_EQ(unit->GetGun(0), &unit->Guns[0]);
    // The index equal to the size, a negative one and the largest int must all give null and not
    // read past the list.
    EXPECT_EQ(unit->GetGun(3), nullptr);
    EXPECT_EQ(unit->GetGun(-1), nullptr);
    EXPECT_EQ(unit->GetGun(INT_MAX), nullptr);

    const MechUnit unarmed = ConvertedMech("", "<Guns/>");
    EXPECT_EQ(unarmed->PrimaryGun, nullptr);
    EXPECT_EQ(unarmed->GetGun(0), nullptr);
    // With no guns PrimaryGun is null, and the check value has to be computed without following
    // it.
    EXPECT_NE(unarmed->CalcCheckSum(), 0);
}

// Two stages can clear the flag. Reading drops it for aircraft and for an empty class name,
// whatever the AI class. PostLoad then keeps it only for "track" and "half-track", so a wheeled
// tractor loses it at the second stage.
TEST(MechUnitRPGStatsTest, TracksAreLeftByTrackedUnitsOnTheGround) {
    const struct {
        const char* type;
        const char* aiClass;
        bool read;  // after reading
        bool converted;
    } cases[] = {
        {"arm_light", "track", true, true},    {"arm_light", "half-track", true, true},
        {"trn_tractor", "wheel", true, false}, {"arm_light", "human", true, false},
        {"avia_scout", "track", false, false}, {"", "track", false, false},  // no class counts as an aircraft
    };
    for (const auto& c : cases) {
        const std::string children =
            std::string("<Type>") + c.type + "</Type><AIClass>" + c.aiClass + "</AIClass>";
        MechUnit unit = ReadMech("LeavesTracks=\"1\"", children);
        EXPECT_EQ(unit->LeavesTracks, c.read) << c.type << " " << c.aiClass;
        unit->PostLoad();
        EXPECT_EQ(unit->LeavesTracks, c.converted) << c.type << " " << c.aiClass;
    }
}

// Actions 9, 13 and 18 and the exposure to 39 appear in every row, even when the file's list is
// empty. The byte list sets bit 3 of byte 5, which is action 43. With a size of 44 that bit
// belongs to the list, and with 43 it lies just outside and is ignored.
TEST(MechUnitRPGStatsTest, ActionsThatTheClassAndTheCrewBring) {
    const struct {
        const char* type;
        std::string children;
        std::vector<int> actions;
        std::vector<int> exposures;
        bool command19;
        bool exposure19;
    } cases[] = {
        // Action 0 brings action 55.
        {"arm_light", BitArrayXML("Commands", 1, {1}), {0, 9, 13, 18, 55}, {39}, false, false},
        {"arm_light", BitArrayXML("Commands", 0, {}), {9, 13, 18}, {39}, false, false},
        // Action 43 brings action 56 and command 19 only when the list holds it.
        {"arm_light",
         BitArrayXML("Commands", 44, {0, 0, 0, 0, 0, 8}),
         {9, 13, 18, 43, 56},
         {39},
         true,
         false},
        {"arm_light", BitArrayXML("Commands", 43, {0, 0, 0, 0, 0, 8}), {9, 13, 18}, {39}, false, false},
        // An artillery piece with a crew is exposed to action 56.
        {"art_gun",
         BitArrayXML("Commands", 0, {}) +
             "<Gunners><item><data><item x=\"1\" y=\"1\"/></data></item></Gunners>",
         {9, 13, 18},
         {39, 56},
         false,
         true},
        {"art_gun",
         BitArrayXML("Commands", 0, {}) +
             "<Gunners><item><data/></item><item><data><item/></data></item></Gunners>",
         {9, 13, 18},
         {39},
         false,
         false},
        {"arm_light",
         BitArrayXML("Commands", 0, {}) + "<Gunners><item><data><item/></data></item></Gunners>",
         {9, 13, 18},
         {39},
         false,
         false},
    };
    for (const auto& c : cases) {
        // A case with two gunner entries and an empty first one is not exposed to action 56: the
        // first entry decides, not whether some gunner has points. The crew also counts for
        // artillery only, as the last case with "arm_light" shows.
        const MechUnit unit = ConvertedMech("", std::string("<Type>") + c.type + "</Type>" + c.children);
        EXPECT_EQ(SetBits(unit->Commands), c.actions) << c.children;
        EXPECT_EQ(SetBits(unit->Exposures), c.exposures) << c.children;
        EXPECT_EQ(HasCommand(unit->CommandsMask, 19), c.command19) << c.children;
        EXPECT_EQ(HasCommand(unit->ExposuresMask, 19), c.exposure19) << c.children;
    }
}

// Each side has its own range, kept apart from the defences of the base class, where side 1 has 1
// to 2 and a mean of 1. Means are truncated towards zero: 41 and 90 give 65, and -41 and 0 give
// -20.
TEST(MechUnitRPGStatsTest, ArmourOfItsOwnSides) {
    MechUnit unit = ConvertedMech("", Range("ArmorLeft", "41", "90") + Range("ArmorBack", "-41", "0") +
                                          Range("ArmorTop", "30", "20") +
                                          Range("ArmorBottom", "-2147483648", "2147483647") +
                                          "<Defence1 MinArmor=\"1\" MaxArmor=\"2\"/>");
    EXPECT_EQ(unit->GetArmor(1), 65);
    EXPECT_EQ(unit->GetArmor(2), -20);
    EXPECT_EQ(unit->GetArmor(5), 0);  // as floats the ends are -2^31 and 2^31, held to the int32 range
    EXPECT_EQ(unit->GetMinArmor(1), 41);
    EXPECT_EQ(unit->GetMaxArmor(1), 90);
    EXPECT_EQ(unit->GetMinArmor(5), INT_MIN);
    EXPECT_EQ(unit->GetMaxArmor(5), INT_MAX);
    EXPECT_EQ(unit->SHPObjectRPGStats::GetArmor(1), 1);  // the defences stay apart

    // The generator is shared by the whole program, so the test must save and restore its seed to
    // know which number the record will draw.
    IRandomGen* random = GetKavioBinding().pRandomGen;
    for (int i = 0; i < 50; ++i) {
        // The seed is taken, one number is drawn to learn it, and the seed is put back.
        // GetRandomArmor then draws the same number.
        CRefPtr<IRandomGenSeed> before = random->GetSeed();
        const uint32_t draw = random->Get();
        random->SetSeed(before);
        // Both ends are included: 41 to 90 are 50 values, so the draw is taken modulo 50 and added
        // to 41.
        EXPECT_EQ(unit->GetRandomArmor(1), static_cast<int32_t>(41 + draw % 50));
        unit->GetRandomArmor(5);  // the whole range neither overflows nor divides by zero
    }
    // A reversed side draws nothing.
    CRefPtr<IRandomGenSeed> before = random->GetSeed();
    // The top side runs from 30 down to 20, which leaves no range to draw from, so its minimum is
    // returned.
    EXPECT_EQ(unit->GetRandomArmor(4), 30);
    // Shows that the call above left the generator alone. This is the next number after it, and
    // with the seed restored to before the call the first draw must be the same.
    const uint32_t next = random->Get();
    random->SetSeed(before);
    EXPECT_EQ(random->Get(), next);
}

// The image packed by hand from the converted values, in the order the check
// value takes them.
SPackedImage MechImage(const SMechUnitRPGStats& unit) {
    // The order is part of the result: the ammunition point stands between the people points and
    // the gunners, and the hook and wheels come last. Model point indices such as TowPoint or
    // ExhaustPoints do not enter this image.
    SPackedImage image;
    image.Add(unit.TowingForce).Add(unit.Crew).Add(unit.Passangers).Add(unit.TurnRadius);
    image.Add(unit.TowPoint2D.x)
        .Add(unit.TowPoint2D.y)
        .Add(unit.EntrancePoint2D.x)
        .Add(unit.EntrancePoint2D.y);
    for (const CVec2& point : unit.PeoplePoints2D)
        image.Add(point.x).Add(point.y);
    image.Add(unit.AmmoPoint2D.x).Add(unit.AmmoPoint2D.y);
    // Points are written one after another without counts or separators, so the empty gunner in
    // the middle adds no bytes.
    for (const auto& gunner : unit.Gunners)
        for (const CVec2& point : gunner)
            image.Add(point.x).Add(point.y);
    image.Add(unit.HookPoint.x).Add(unit.HookPoint.y).Add(unit.FrontWheel.x).Add(unit.FrontWheel.y);
    image.Add(unit.BackWheel.x).Add(unit.BackWheel.y);
    return image;
}

// The 16-bit value over the high two bytes of the float as read.
uint32_t Over(float read, uint16_t converted) {
    // The check value takes such a field as four bytes, with the converted number in the low two
    // and what is left of the float in the high two. For 10 degrees the float is 0x41200000 and
    // the angle 1820 is 0x071C, which gives 0x4120071C.
    return (std::bit_cast<uint32_t>(read) & 0xFFFF0000u) | converted;
}

// The parts are folded in a fixed sequence: the unit's own image, the guns, the platforms and at
// last the value of the base class. A change in order or in the width of a field changes the
// result.
TEST(MechUnitRPGStatsTest, CheckValueFoldsGunsAndPlatformsOverTheImageThenTheUnitValue) {
    const MechUnit unit = ConvertedMech(FULL_ATTRIBUTES, FULL_CHILDREN);
    SPackedImage image = MechImage(*unit);
    // Four plain numbers, two single points, two people points, the ammunition point, three gunner
    // points, then hook and both wheels: 104 bytes.
    EXPECT_EQ(image.bytes.size(), 4u * 4 + 8 * 2 + 8 * 2 + 8 + 8 * 3 + 8 * 3);
    image.Add(900.0f);
    // Diving, climbing and tilting angles in that order, each packed over its value in degrees.
    image.Add(Over(10.0f, 1820)).Add(Over(15.0f, 2730)).Add(Over(45.0f, 8191));
    image.Add(3.0f);
    // Minimum and maximum of the six sides as whole numbers after truncation, so 30.7 and 45.2
    // enter as 30 and 45.
    for (int32_t armor : {30, 45, 5, 50, 8, 9, 12, 13, 0, 100, -3, -1})
        image.Add(armor);
    uint32_t expected = image.Crc(0);
    for (const auto& gun : unit->Guns)
        expected = FoldedBy(expected, static_cast<uint32_t>(gun.CalcCheckSum()));
    // 30 and 5 per second: 2.18 and 13.1.
    SPackedImage platform;
    // The horizontal speed comes before the vertical one, each as a time over the float that was
    // read.
    platform.Add(Over(30.0f, 2)).Add(Over(5.0f, 13));
    // The vertical limits in radians: -0.25 gives -2607 and is stored as its 16-bit pattern, and
    // 0.75 gives 7822. The horizontal constraint has no place in this image.
    platform.Add(Over(-0.25f, static_cast<uint16_t>(-2607))).Add(Over(0.75f, 7822));
    // First gun and number of guns close the platform.
    platform.Add(int32_t{0}).Add(int32_t{2});
    expected = FoldedBy(expected, platform.Crc(0));
    const uint32_t unitValue = static_cast<uint32_t>(unit->SUnitBaseRPGStats::CalcCheckSum());
    EXPECT_EQ(static_cast<uint32_t>(unit->CalcCheckSum()), FoldedBy(expected, unitValue));
    // The updating call returns the same number as a plain calculation, so storing a value does
    // not alter it.
    EXPECT_EQ(unit->UpdateCheckSum(), unit->CalcCheckSum());
}

// Here the bytes are written as literal numbers, without reading them from the unit or using the
// helpers above. A fault shared by the record and MechImage would pass the test before this one
// but not this one.
TEST(MechUnitRPGStatsTest, CheckValueOfTheDefaultsPackedByHand) {
    const MechUnit unit = ConvertedMech("");
    SPackedImage image;
    // The turn radius enters converted: 5 * 32 is 160.
    image.Add(100.0f).Add(int32_t{4}).Add(int32_t{0}).Add(160.0f);
    for (int i = 0; i < 12; ++i)  // tow, entrance, ammo, hook, front and back wheel points
        image.Add(0.0f);
    // 0x41A00E38 is the float 20 (0x41A00000) with the angle 3640 (0x0E38) in its low half.
    // 0x41F01555 is 30 with 5461 in the same way.
    image.Add(500.0f).Add(uint32_t{0x41A00E38}).Add(uint32_t{0x41A00E38}).Add(uint32_t{0x41F01555}).Add(2.0f);
    for (int i = 0; i < 12; ++i)
        image.Add(int32_t{0});
    ASSERT_EQ(image.bytes.size(), 4u * 4 + 48 + 5 * 4 + 48);
    // The default gun, primary, without a weapon.
    SPackedImage gun;
    // Fifteen bytes without padding: the flag takes a single byte and the 16-bit number two.
    gun.Add(int32_t{1}).Add(true).Add(int32_t{20}).Add(uint16_t{0}).Add(1.0f);
    // 60 and 10 per second: 1.09 and 6.55; no constraints.
    SPackedImage first;
    // 0x42700001 is the float 60 with a time of 1, and 0x41200006 is 10 with a time of 6. The last
    // two numbers are the first gun and the count of guns.
    first.Add(uint32_t{0x42700001}).Add(uint32_t{0x41200006}).Add(0).Add(0).Add(0).Add(1);
    SPackedImage second;
    // The second platform differs only at the end: it starts at gun 1 and has none.
    second.Add(uint32_t{0x42700001}).Add(uint32_t{0x41200006}).Add(0).Add(0).Add(1).Add(0);
    const uint32_t expected =
        FoldedBy(FoldedBy(FoldedBy(image.Crc(0), gun.Crc(0)), first.Crc(0)), second.Crc(0));
    const uint32_t unitValue = static_cast<uint32_t>(unit->SUnitBaseRPGStats::CalcCheckSum());
    EXPECT_EQ(static_cast<uint32_t>(unit->CalcCheckSum()), FoldedBy(expected, unitValue));
}

// PrimaryGun points into the gun list. Reading a longer list into the same record replaces those
// guns, so the pointer has to be reset at that moment and not at the next PostLoad, or it would
// refer to freed memory in between.
TEST(MechUnitRPGStatsTest, ReadingAgainForgetsThePrimaryGunOfTheOldGuns) {
    MechUnit unit = ConvertedMech("", "<Guns><item/></Guns>");
    ASSERT_EQ(unit->PrimaryGun, &unit->Guns[0]);
    // Five guns in place of one, which makes it likely that the list moves to new memory.
    ReadRecordText(*unit, RecordXML("RPG", "", "<Guns><item/><item/><item/><item/><item/></Guns>"), "RPG");
    EXPECT_EQ(unit->PrimaryGun, nullptr);
    unit->UpdateCheckSum();  // reads no gun that is gone
    unit->PostLoad();
    EXPECT_EQ(unit->PrimaryGun, &unit->Guns[0]);
}

// Values that are not numbers become 0, and infinite or huge ones are held at the int32 limits.
// The other cases need only get through conversion and check value: empty lists, a gunner without
// data, a platform naming guns that do not exist, and two guns whose ammunition would overflow
// when added.
TEST(MechUnitRPGStatsTest, MalformedValuesLeaveAUsableRecord) {
    const struct {
        const char* attributes;
        std::string children;
        int32_t minFront;
        int32_t maxFront;
    } cases[] = {
        {"", Range("ArmorFront", "nan", "inf"), 0, INT_MAX},
        {"", Range("ArmorFront", "-1e20", "1e20"), INT_MIN, INT_MAX},
        {"", Range("ArmorFront", "abc", ""), 0, 0},
        {"", "<ArmorFront/>", 0, 0},
        {"RotateSpeed=\"nan\" TurnRadius=\"inf\" TiltAngle=\"-inf\"", "", 0, 0},
        {"", "<Platforms/><Guns/><Gunners><item/></Gunners><PeoplePoints2D><item/></PeoplePoints2D>", 0, 0},
        {"", "<Platforms><item FirstGun=\"-7\" NumGuns=\"2000000000\"/></Platforms><Guns><item/></Guns>", 0,
         0},
        {"",
         "<Guns><item Priority=\"-2147483648\" Ammo=\"2147483647\"/><item Priority=\"-2147483648\" "
         "Ammo=\"2147483647\"/></Guns>",
         0, 0},
        {"", "<Gunners><item><data><item x=\"nan\" y=\"1e30\"/></data></item></Gunners>", 0, 0},
    };
    for (const auto& c : cases) {
        // The artillery type sends each case through the rule that looks at the first gunner,
        // which must cope with missing lists and entries.
        const MechUnit unit = ConvertedMech(c.attributes, "<Type>art_gun</Type>" + c.children);
        EXPECT_EQ(unit->GetMinArmor(0), c.minFront) << c.attributes << c.children;
        EXPECT_EQ(unit->GetMaxArmor(0), c.maxFront) << c.attributes << c.children;
        // The overall maximum covers the front side even when that side sits at the top of the
        // int32 range.
        EXPECT_GE(unit->ArmorMax, unit->GetMaxArmor(0));
        EXPECT_NE(unit->UpdateCheckSum(), 0) << c.attributes << c.children;
        // Two guns of 2147483647 rounds would turn negative if their sum wrapped.
        EXPECT_GE(unit->PrimaryAmmo, 0);
        for (size_t i = 0; i < unit->Guns.size(); ++i)
            EXPECT_EQ(unit->GetGun(static_cast<int>(i)), &unit->Guns[i]);
    }
}

// Goes the whole way through the database: an object drawn as "mesh" becomes this record type, is
// read, gets its weapons and is converted. No helper calls PostLoad here, so the checks below rely
// on the load having done it.
TEST(MechUnitRPGStatsTest, TheDatabaseMakesMeshUnitsWithTheirWeapons) {
    CDataFolder data;
    data.Write("objects.xml", ObjectsXML({{"T-34", "Units\\T34", "mesh", "unit"}}));
    data.Write("Units/T34/1.xml", RecordXML("RPG", "MaxHP=\"300\" TurnRadius=\"2\"",
                                            "<Type>arm_medium</Type><AIClass>track</AIClass>"
                                            "<Guns><item Priority=\"1\"><Weapon>cannon</Weapon></item>"
                                            "<item Priority=\"2\"><Weapon>mg</Weapon></item></Guns>"));
    // Only the cannon gets a file. The machine gun has none and still ends up with a weapon
    // record, the one the database gives for that name.
    data.Write("weapons/cannon.xml",
               RecordXML("RPG", "", "<Shells><item DamageType=\"0\"/><item DamageType=\"1\"/></Shells>"));
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    ASSERT_TRUE(database->Load());
    const auto* unit =
        dynamic_cast<const SMechUnitRPGStats*>(database->GetRPGStats(database->GetDesc("T-34")));
    ASSERT_NE(unit, nullptr);
    EXPECT_STREQ(unit->GetTypeName(), "Mech");
    EXPECT_STREQ(unit->GetName(), "T-34");
    EXPECT_EQ(unit->MaxHP, 300.0f);
    // A second conversion would multiply by 32 again and give 2048.
    EXPECT_EQ(unit->TurnRadius, 64.0f);  // converted once
    ASSERT_EQ(unit->Guns.size(), 2u);
    EXPECT_EQ(unit->Guns[0].weaponRecord, database->GetRPGStatsByKind("cannon", RPG_STATS_WEAPON));
    EXPECT_EQ(unit->Guns[1].weaponRecord, database->GetRPGStatsByKind("mg", RPG_STATS_WEAPON));
    EXPECT_EQ(unit->PrimaryGun, &unit->Guns[0]);
    // The cannon fires two kinds of shells; the machine gun's default shell is of the first.
    EXPECT_TRUE(unit->Commands.Get(46));
    // Shifts commands 55 to 57 down to the lowest three bits. The value 3 means that the first two
    // kinds are present and the third is not.
    EXPECT_EQ(unit->CommandsMask[1] >> (55 - 32) & 7u, 3u);
    // The value stored during the load still matches a fresh calculation, so it was taken after
    // weapons and conversion were in place.
    EXPECT_EQ(unit->GetCheckSum(), unit->CalcCheckSum());
}

}  // namespace
