/*
 * Checks building records from their XML text through conversion, weapon lookup and check value,
 * to the finished records the database hands out. ReadBuilding fills a record from text that Slot
 * and Slots help to compose; PostLoad then turns file units into game units, and ResolveReferences
 * links the guns of the fire slots to weapon records and picks the primary gun. Each test runs
 * only the steps it needs, so fields hold file values until PostLoad has been called. Tests that
 * need weapons use a fixture with its own data folder and database.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/database/stats/BuildingRPGStats.h"
#include "tests/game/database/RecordText.h"
#include "tests/game/database/stats/PackedImage.h"

namespace {

// Reads into a record the caller owns and neither converts it nor looks up weapons. Values the
// text does not mention keep what the record held before.
void ReadBuilding(SBuildingRPGStats& building, const std::string& attributes,
                  const std::string& children = "") {
    ReadRecordText(building, RecordXML("desc", attributes, children));
}

std::string Slot(const std::string& attributes, const std::string& children = "") {
    return "<item " + attributes + ">" + children + "</item>";
}

// Joins finished slot elements in the order given, which is also their order in FireSlots and so
// decides which gun wins among equal priorities.
std::string Slots(const std::vector<std::string>& slots) {
    std::string text = "<FireSlots>";
    for (const std::string& slot : slots)
        text += slot;
    return text + "</FireSlots>";
}

TEST(BuildingRPGStatsTest, Defaults) {
    const SBuildingRPGStats building;
    EXPECT_STREQ(building.GetTypeName(), "Building");
    EXPECT_EQ(building.BuildingType, 0);
    EXPECT_EQ(building.primaryGun, nullptr);
    // A new building already has five directed explosions, each an entry that the text can replace
    // as a group.
    ASSERT_EQ(building.DirExplosions.size(), 5u);
    EXPECT_EQ(building.DirExplosions[4].VerticalAngle, 78.0f);
    const SBuildingRPGStats::SSlot slot;
    // Slot angles have a form as read, in degrees, and a form for the game that is filled in by
    // PostLoad; before conversion only the first can be checked.
    EXPECT_EQ(slot.Angle.file, 30.0f);
    EXPECT_EQ(slot.gun.Weapon, "");
    EXPECT_EQ(slot.gun.Priority, 1);
    EXPECT_EQ(slot.gun.Ammo, 0);
    EXPECT_EQ(slot.gun.ReloadCost, 1.0f);
    EXPECT_TRUE(slot.BeforeSprite);
    EXPECT_TRUE(slot.ShowFlashes);
    EXPECT_EQ(SBuildingRPGStats::SFirePoint().VerticalAngle, 78.0f);
    EXPECT_FALSE(SBuildingRPGStats::SEntrance().Stormable);
}

TEST(BuildingRPGStatsTest, ReadsEveryKey) {
    SBuildingRPGStats building;
    ReadBuilding(
        building, "RestSlots=\"4\" MedicalSlots=\"2\" MaxHP=\"500\"",
        "<BuildingType>0a000001</BuildingType><SmokeEffect>smoke</SmokeEffect>"
        "<DirExplosionEffect>blast</DirExplosionEffect><AmbientSound>hum</AmbientSound>" +
            Slots({Slot(
                "Direction=\"45\" Angle=\"60\" SightMultiplier=\"2\" Coverage=\"0.5\" Ammo=\"30\" "
                "GunPriority=\"2\" RotationSpeed=\"4\" BeforeSprite=\"0\" ShowFlashes=\"0\"",
                "<Position x=\"1\" y=\"2\" z=\"3\"/><Weapon>mg</Weapon><PicturePosition x=\"4\" y=\"5\"/>"
                "<WorldPosition x=\"6\" y=\"7\" z=\"8\"/>")}) +
            "<Entrances><item Stormable=\"1\"><Position x=\"9\" y=\"10\" z=\"11\"/></item></Entrances>"
            "<FirePoints><item Direction=\"90\" VerticalAngle=\"45\"><FireEffect>fire</FireEffect>"
            "<Position x=\"1\" y=\"1\" z=\"1\"/><PicturePosition x=\"2\" y=\"3\"/>"
            "<WorldPosition x=\"4\" y=\"5\" z=\"6\"/></item></FirePoints>"
            "<SmokePoints><item/><item Direction=\"10\"/></SmokePoints>"
            "<DirExplosions><item Direction=\"5\" VerticalAngle=\"6\"><Position x=\"7\" y=\"8\" z=\"9\"/>"
            "<PicturePosition x=\"1\" y=\"2\"/><WorldPosition x=\"3\" y=\"4\" "
            "z=\"5\"/></item></DirExplosions>");
    EXPECT_EQ(building.MaxHP, 500.0f);
    // The text "0a000001" is the bytes 0A, 00, 00, 01 with the lowest first, so it does not read
    // as the number 0x0A000001.
    EXPECT_EQ(building.BuildingType, 0x0100000A);  // the raw bytes, little-endian
    EXPECT_EQ(building.RestSlots, 4);
    EXPECT_EQ(building.MedicalSlots, 2);
    EXPECT_EQ(building.SmokeEffect, "smoke");
    EXPECT_EQ(building.DirExplosionEffect, "blast");
    EXPECT_EQ(building.AmbientSound, "hum");
    ASSERT_EQ(building.FireSlots.size(), 1u);
    const SBuildingRPGStats::SSlot& slot = building.FireSlots[0];
    EXPECT_EQ(slot.Position.z, 3.0f);
    EXPECT_EQ(slot.Direction.file, 45.0f);
    EXPECT_EQ(slot.Angle.file, 60.0f);
    EXPECT_EQ(slot.SightMultiplier, 2.0f);
    EXPECT_EQ(slot.Coverage, 0.5f);
    // Weapon, Ammo and GunPriority are keys of the slot element itself but end up in the slot's
    // gun.
    EXPECT_EQ(slot.gun.Weapon, "mg");
    EXPECT_EQ(slot.gun.Ammo, 30);
    EXPECT_EQ(slot.gun.Priority, 2);
    EXPECT_EQ(slot.RotationSpeed.file, 4.0f);
    EXPECT_FALSE(slot.BeforeSprite);
    EXPECT_FALSE(slot.ShowFlashes);
    EXPECT_EQ(slot.PicturePosition.y, 5.0f);
    EXPECT_EQ(slot.WorldPosition.z, 8.0f);
    ASSERT_EQ(building.Entrances.size(), 1u);
    EXPECT_TRUE(building.Entrances[0].Stormable);
    EXPECT_EQ(building.Entrances[0].Position.y, 10.0f);
    ASSERT_EQ(building.FirePoints.size(), 1u);
    EXPECT_EQ(building.FirePoints[0].FireEffect, "fire");
    EXPECT_EQ(building.FirePoints[0].VerticalAngle, 45.0f);
    EXPECT_EQ(building.FirePoints[0].PicturePosition.y, 3.0f);
    EXPECT_EQ(building.FirePoints[0].WorldPosition.x, 4.0f);
    ASSERT_EQ(building.SmokePoints.size(), 2u);
    // An item without attributes still makes a point, with the default vertical angle of 78
    // degrees.
    EXPECT_EQ(building.SmokePoints[0].VerticalAngle, 78.0f);
    EXPECT_EQ(building.SmokePoints[1].Direction, 10.0f);
    // The one item in the text takes the place of the five default explosions; it is not added to
    // them.
    ASSERT_EQ(building.DirExplosions.size(), 1u);
    EXPECT_EQ(building.DirExplosions[0].Position.z, 9.0f);
    EXPECT_EQ(building.DirExplosions[0].WorldPosition.y, 4.0f);
}

// A count above 100 becomes 0 instead of being clamped to 100, while 100 itself and -1 are kept,
// so code using the counts can meet a negative number. A sight multiplier is kept from 0 to 3,
// both included; outside that range, or as NaN, it becomes 1.
TEST(BuildingRPGStatsTest, MalformedCountsAndMultipliers) {
    const struct {
        const char* attributes;
        int32_t restSlots, medicalSlots;
    } counts[] = {
        {"RestSlots=\"100\" MedicalSlots=\"100\"", 100, 100},
        {"RestSlots=\"101\" MedicalSlots=\"2147483647\"", 0, 0},
        {"RestSlots=\"-1\" MedicalSlots=\"0\"", -1, 0},
    };
    for (const auto& c : counts) {
        SBuildingRPGStats building;
        ReadBuilding(building, c.attributes);
        EXPECT_EQ(building.RestSlots, c.restSlots) << c.attributes;
        EXPECT_EQ(building.MedicalSlots, c.medicalSlots) << c.attributes;
    }
    const struct {
        const char* value;
        float read;
    } multipliers[] = {{"3", 3.0f}, {"0", 0.0f}, {"3.5", 1.0f}, {"-0.1", 1.0f}, {"nan", 1.0f}, {"2.5", 2.5f}};
    for (const auto& c : multipliers) {
        SBuildingRPGStats building;
        ReadBuilding(building, "", Slots({Slot(std::string("SightMultiplier=\"") + c.value + "\"")}));
        EXPECT_EQ(building.FireSlots.at(0).SightMultiplier, c.read) << c.value;
    }
}

// An empty container and an absent one differ: the first clears the list, the second leaves the
// five defaults in place.
TEST(BuildingRPGStatsTest, DirectedExplosionsAreKeptWithoutTheirContainer) {
    SBuildingRPGStats building;
    ReadBuilding(building, "", "<DirExplosions/>");
    EXPECT_TRUE(building.DirExplosions.empty());
    SBuildingRPGStats kept;
    ReadBuilding(kept, "");
    EXPECT_EQ(kept.DirExplosions.size(), 5u);
}

TEST(BuildingRPGStatsTest, SlotConversions) {
    const struct {
        const char* attributes;
        uint16_t direction, angle, rotationSpeed;
    } cases[] = {
        {"", 0, 2730, 65535},  // no rotation speed turns without limit
        {"Direction=\"90\" Angle=\"90\" RotationSpeed=\"1\"", 16384, 8192, 65},
        {"Direction=\"360\" RotationSpeed=\"0.0001\"", 0, 2730, 65535},
        {"Direction=\"-90\" RotationSpeed=\"0.5\"", 49152, 2730, 131},
        {"RotationSpeed=\"nan\"", 0, 2730, 65535},
        {"Direction=\"1e30\" Angle=\"-1e30\"", 65535, 0, 65535},
    };
    for (const auto& c : cases) {
        SBuildingRPGStats building;
        ReadBuilding(building, "", Slots({Slot(c.attributes)}));
        building.PostLoad();
        const SBuildingRPGStats::SSlot& slot = building.FireSlots.at(0);
        EXPECT_EQ(slot.Direction.game, c.direction) << c.attributes;
        EXPECT_EQ(slot.Angle.game, c.angle) << c.attributes;
        EXPECT_EQ(slot.RotationSpeed.game, c.rotationSpeed) << c.attributes;
    }
}

// Horizontal coordinates are scaled by the square root of two and rounded to whole map points,
// whereas heights are scaled but not rounded: a z of 10 becomes 14.142135. Angles of fire, smoke
// and explosion points become radians, unlike those of the slots, which become 16-bit turn units.
TEST(BuildingRPGStatsTest, PositionsBecomeMapPointsAndAnglesRadians) {
    SBuildingRPGStats building;
    ReadBuilding(building, "",
                 Slots({Slot("", "<Position x=\"12\" y=\"-12\" z=\"10\"/>")}) +
                     "<Entrances><item><Position x=\"10000\" y=\"0.1\" z=\"-1\"/></item></Entrances>"
                     "<FirePoints><item Direction=\"180\" VerticalAngle=\"90\"><Position x=\"1\" y=\"2\" "
                     "z=\"0\"/></item></FirePoints><SmokePoints><item Direction=\"90\"/></SmokePoints>"
                     "<origin x=\"12\" y=\"0\"/>");
    building.PostLoad();
    const CVec3 slot = building.FireSlots.at(0).Position;
    EXPECT_EQ(slot.x, 17.0f);
    EXPECT_EQ(slot.y, -16.0f);
    EXPECT_EQ(slot.z, 10.0f * 1.4142135f);
    const CVec3 entrance = building.Entrances.at(0).Position;
    EXPECT_EQ(entrance.x, 14142.0f);
    // 0.1 scales to about 0.14, which rounds to 0.
    EXPECT_EQ(entrance.y, 0.0f);
    EXPECT_EQ(entrance.z, -1.4142135f);
    const SBuildingRPGStats::SFirePoint& fire = building.FirePoints.at(0);
    EXPECT_FLOAT_EQ(fire.Direction, 3.14159265f);
    EXPECT_FLOAT_EQ(fire.VerticalAngle, 1.57079633f);
    EXPECT_EQ(fire.Position.y, 3.0f);
    EXPECT_FLOAT_EQ(building.SmokePoints.at(0).Direction, 1.57079633f);
    EXPECT_FLOAT_EQ(building.SmokePoints.at(0).VerticalAngle, 78.0f * 3.14159265f / 180.0f);
    // The text has no directed explosions, so this is one of the defaults; they are converted
    // along with what was read.
    EXPECT_FLOAT_EQ(building.DirExplosions.at(0).VerticalAngle, 78.0f * 3.14159265f / 180.0f);
    EXPECT_EQ(building.origin.x, 17.0f);  // the object-base conversion too
}

// With direction 0 the matrix maps a column (x, y, z) to (x, z, -y), a quarter turn about the x
// axis that stands the slot up. The direction is then a turn about the vertical axis applied to
// that result: at 90 degrees the new first row is the old second row negated, and the new second
// row is the old first. Applying the two turns in the other order would give different matrices.
TEST(BuildingRPGStatsTest, OrientationStandsTheSlotUpThenTurnsIt) {
    const struct {
        const char* direction;
        float rotation[3][3];
    } cases[] = {
        {"0", {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"90", {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}},
        {"180", {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}}},
    };
    for (const auto& c : cases) {
        SBuildingRPGStats building;
        ReadBuilding(building, "", Slots({Slot(std::string("Direction=\"") + c.direction + "\"")}));
        building.PostLoad();
        const CMatrix4& matrix = building.FireSlots.at(0).orientation;
        for (int row = 0; row < 3; ++row) {
            // The matrix is stored row by row, four numbers to a row. A small tolerance is needed
            // because the sine and cosine of these angles are not exact in floating point.
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(matrix.m[4 * row + column], c.rotation[row][column], 1e-6f)
                    << c.direction << " " << row << " " << column;
            // The fourth column and the fourth row stay those of the identity, so the matrix turns
            // the slot without moving it.
            EXPECT_EQ(matrix.m[4 * row + 3], 0.0f);
            EXPECT_EQ(matrix.m[12 + row], 0.0f);
        }
        EXPECT_EQ(matrix.m[15], 1.0f);
    }
}

// A database whose weapons are made with defaults, as for missing files.
class BuildingDatabaseTest : public ::testing::Test {
protected:
    // Reads the slots into the fixture's one building and looks up their weapons, without
    // PostLoad. The reference returned is to that member, so a further call in the same test
    // overwrites what it refers to.
    SBuildingRPGStats& Resolve(const std::vector<std::string>& slots) {
        ReadBuilding(building, "", Slots(slots));
        building.ResolveReferences(database);
        return building;
    }

    // The folder is declared before the database, so it exists when the database is created and is
    // destroyed after it. The test framework makes a new fixture for each test, so records do not
    // carry over from one to the next.
    CDataFolder data;
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    SBuildingRPGStats building;
};

// Of the slots with priority 1, "c" is the last that has a weapon and becomes primary. The two
// after it have the same priority but no weapon, and at an equal priority they do not push it out.
TEST_F(BuildingDatabaseTest, SlotsFindTheirWeaponsAndTheLastOfTheSmallestPriorityIsPrimary) {
    Resolve({Slot("GunPriority=\"1\"", "<Weapon>a</Weapon>"), Slot("GunPriority=\"2\"", "<Weapon>b</Weapon>"),
             Slot("GunPriority=\"1\"", "<Weapon>c</Weapon>"),
             Slot("GunPriority=\"1\"", "<Weapon>generic</Weapon>"), Slot("GunPriority=\"1\"")});
    // The pointers are compared, which works because the database returns the same weapon record
    // each time it is asked for the same name.
    EXPECT_EQ(building.FireSlots[0].gun.weaponRecord, database->GetRPGStatsByKind("a", RPG_STATS_WEAPON));
    EXPECT_EQ(building.FireSlots[1].gun.weaponRecord, database->GetRPGStatsByKind("b", RPG_STATS_WEAPON));
    EXPECT_EQ(building.FireSlots[3].gun.Weapon, "");  // "generic" is no weapon
    EXPECT_EQ(building.FireSlots[3].gun.weaponRecord, nullptr);
    EXPECT_EQ(building.FireSlots[4].gun.weaponRecord, nullptr);
    // The primary gun points into the FireSlots list itself, so it is valid only while that list
    // is not resized or replaced.
    EXPECT_EQ(building.primaryGun, &building.FireSlots[2].gun);
}

// A slot without a weapon still counts in the search when its priority is smaller: 1 beats the 2
// of the armed slot, and as it has no weapon the building ends up without a primary gun. This
// differs from a tie, where an unarmed slot changes nothing.
TEST_F(BuildingDatabaseTest, ASmallerPriorityWithoutAWeaponLeavesNoPrimaryGun) {
    const std::vector<std::vector<std::string>> cases = {
        {Slot("GunPriority=\"2\"", "<Weapon>a</Weapon>"), Slot("GunPriority=\"1\"")},
        {Slot("GunPriority=\"1000000001\"", "<Weapon>a</Weapon>")},  // above where the search starts
        {},
    };
    for (const auto& slots : cases) {
        SBuildingRPGStats& resolved = Resolve(slots);
        EXPECT_EQ(resolved.primaryGun, nullptr) << Slots(slots);
    }
}

// The expected value is built by hand from packed byte images, so it fixes which fields count,
// their order and their widths. Each image gets its own check value and is folded into the running
// one. The building has a smoke point too, yet nothing is folded in for it.
TEST_F(BuildingDatabaseTest, CheckValueFoldsGunsSlotsEntrancesAndFirePoints) {
    data.Write("weapons/mg.xml", RecordXML("RPG", "AmmoPerBurst=\"5\""));
    ReadBuilding(
        building, "RestSlots=\"3\" MedicalSlots=\"1\"",
        "<BuildingType>02000000</BuildingType>" +
            Slots({Slot("Direction=\"90\" Angle=\"90\" RotationSpeed=\"1\" GunPriority=\"1\"",
                        "<Weapon>mg</Weapon><Position x=\"12\" y=\"0\" z=\"1\"/>")}) +
            "<Entrances><item Stormable=\"1\"><Position x=\"0\" y=\"12\" z=\"0\"/></item></Entrances>"
            "<FirePoints><item Direction=\"0\" VerticalAngle=\"0\"/></FirePoints>"
            "<SmokePoints><item/></SmokePoints>");
    // Weapons are looked up before the conversion, and the gun's check value is taken only after
    // both, when the weapon record is in place.
    building.ResolveReferences(database);
    building.PostLoad();
    const SBaseGunRPGStats& gun = building.FireSlots[0].gun;
    // The one gun is also the primary gun, so its value enters twice: once right after the
    // building's own numbers and once inside the fold of its slot.
    ASSERT_EQ(building.primaryGun, &gun);
    const uint32_t gunValue = static_cast<uint32_t>(gun.CalcCheckSum());

    uint32_t expected = SPackedImage().Add(int32_t{2}).Add(int32_t{3}).Add(int32_t{1}).Crc(0);
    expected = FoldedBy(expected, gunValue);
    SPackedImage slot;
    // The image holds converted values: x of 12 is 17, z of 1 is 1.4142135, and 90 degrees are
    // 16384 as a direction but 8192 as a slot angle. The 16-bit angles go in widened to 32 bits.
    slot.Add(17.0f).Add(0.0f).Add(1.4142135f).Add(uint32_t{16384}).Add(uint32_t{8192}).Add(1.0f).Add(1.0f);
    slot.Add(uint32_t{65});
    expected = FoldedBy(expected, FoldedBy(slot.Crc(0), gunValue));
    SPackedImage entrance;
    entrance.Add(0.0f).Add(17.0f).Add(0.0f).Add(true);
    // Three floats and a one-byte flag make 13 bytes; padding to 16, as a plain struct would have,
    // would change the check value.
    ASSERT_EQ(entrance.bytes.size(), 13u);
    expected = FoldedBy(expected, entrance.Crc(0));
    SPackedImage fire;
    fire.Add(0.0f).Add(0.0f).Add(0.0f).Add(0.0f).Add(0.0f);
    expected = FoldedBy(expected, fire.Crc(0));
    // The qualified name calls the base class's own calculation rather than the building's, and
    // its result is folded in last.
    expected = FoldedBy(expected, static_cast<uint32_t>(building.SObjectBaseRPGStats::CalcCheckSum()));
    EXPECT_EQ(static_cast<uint32_t>(building.CalcCheckSum()), expected);
}

// Kinds "building" and "fortification" both give building records. The path in the object list
// names a folder, and the record is the desc element of 1.xml in it.
TEST_F(BuildingDatabaseTest, TheDatabaseMakesBuildingsAndFortificationsFromTheirDescElement) {
    data.Write("objects.xml", ObjectsXML({{"House", "buildings\\house", "mesh", "building"},
                                          {"Bunker", "buildings\\bunker", "sprite", "fortification"}}));
    data.Write("buildings/house/1.xml",
               RecordXML("desc", "RestSlots=\"5\"", Slots({Slot("", "<Weapon>mg</Weapon>")})));
    data.Write("buildings/bunker/1.xml", RecordXML("desc", "RestSlots=\"6\""));
    // The list of objects has to be loaded before GetDesc can find them by name, and the test
    // cannot go on if this fails.
    ASSERT_TRUE(database->Load());
    for (const auto& [name, restSlots] : {std::pair{"House", 5}, std::pair{"Bunker", 6}}) {
        const auto* record =
            dynamic_cast<const SBuildingRPGStats*>(database->GetRPGStats(database->GetDesc(name)));
        ASSERT_NE(record, nullptr) << name;
        EXPECT_STREQ(record->GetName(), name);
        EXPECT_EQ(record->RestSlots, restSlots);
        // The stored check value already matches a fresh calculation, so the database updates it
        // after its last change to the record.
        EXPECT_EQ(record->GetCheckSum(), record->CalcCheckSum());
    }
    const auto* house =
        static_cast<const SBuildingRPGStats*>(database->GetRPGStats(database->GetDesc("House")));
    // The database also resolves the weapons. No file for "mg" is written here, but the weapon
    // made with defaults is enough for the gun to become primary.
    EXPECT_EQ(house->primaryGun, &house->FireSlots.at(0).gun);
    EXPECT_EQ(house->FireSlots.at(0).Angle.game, 2730);  // converted once
}

}  // namespace
