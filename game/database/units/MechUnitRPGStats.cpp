/*
 * Loads, converts and checks the record of a mechanised unit. Values come in file units through
 * SerializeTree, ResolveReferences gives the guns their weapons, and PostLoad then derives the
 * game's numbers, which the armour getters and the checksum use. Some values keep the file's
 * number beside the converted one, while others are overwritten in place, so PostLoad may run only
 * once for each reading. The guns must stay where they are afterwards, because the unit keeps a
 * pointer to one of them.
 */
#include "game/database/units/MechUnitRPGStats.h"

#include <algorithm>
#include <bit>

#include "game/database/IRPGStatsAutomagic.h"
#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"
#include "game/database/stats/ShapeForms.h"
#include "game/database/terrain/TerrainForms.h"
#include "game/database/units/GunSummary.h"

namespace {

// Degrees per second into 1/65536 of a turn per millisecond.
constexpr float ROTATE_SPEED_FACTOR = 0.18204445f;
// Degrees into 1/65536 of a turn, as flight angles have always been converted.
constexpr float FLIGHT_ANGLE_UNITS_PER_DEGREE = 182.04167f;
// Radians into 1/65536 of a turn; a full turn or more stands for no limit.
constexpr float ANGLE_UNITS_PER_RADIAN = 10430.21875f;
constexpr float FULL_TURN_RADIANS = 6.2831855f;
// Also the result for a platform speed too slow to express in 16 bits.
constexpr uint16_t LARGEST_ANGLE = 0xFFFF;
constexpr float LARGEST_SPEED = 65535.0f;

// Indexed by side number, the same index as armorSides; the order of the keys in the file is kept
// apart in ARMOR_KEY_ORDER.
constexpr const char* ARMOR_KEYS[ARMOR_SIDES] = {"ArmorFront", "ArmorLeft", "ArmorBack",
                                                 "ArmorRight", "ArmorTop",  "ArmorBottom"};
// The order in which the file gives the sides.
constexpr int ARMOR_KEY_ORDER[ARMOR_SIDES] = {1, 3, 4, 5, 0, 2};
// Top and bottom do not count toward the unit's armour range.
constexpr int GROUND_SIDES = 4;

// Passabilities that leave tracks.
constexpr int32_t AI_CLASS_HALF_TRACK = 2;
// Classes are single bits, so one test against 2 | 4 = 6 catches both kinds.
constexpr int32_t AI_CLASS_TRACK = 4;

// Action 0 brings action 55 with it.
constexpr int BASIC_ACTION = 0;
constexpr int BASIC_COMPANION_ACTION = 55;
// Action 43 brings action 56 and its command 19; an artillery piece with a
// crew is exposed to the same action.
constexpr int CREWED_ACTION = 43;
constexpr int CREW_ACTION = 56;
constexpr int CREW_COMMAND = 19;

// A 16-bit result stored over a field that held the float as read: the low
// two bytes are the result, the high two keep those of the float.
uint32_t FieldImage(const SConvertedValue<uint16_t>& value) {
    // For a DivingAngle of 20 degrees the float is 0x41A00000 and the result 3640, or 0x0E38, so
    // the image is 0x41A00E38. The checksum therefore depends on the number as read as well as on
    // the converted one.
    return (std::bit_cast<uint32_t>(value.file) & 0xFFFF0000u) | value.game;
}

// A quarter turn, 1.5707964, gives 16383.75 and is cut to 16383. The upper limit is tested first
// because a larger angle would no longer fit 16 bits. There is no such test for negative angles,
// which go straight to the conversion.
uint16_t RadiansToAngle(float radians) {
    return radians >= FULL_TURN_RADIANS ? LARGEST_ANGLE : TruncToLow16Bits(radians * ANGLE_UNITS_PER_RADIAN);
}

// 0.001 of 65535 / the speed, raised to 1 unless it is 0; a speed of 0 or
// one so slow that the result passes 65535 turns in the longest time.
uint16_t PlatformRotationSpeed(float speed) {
    // A speed of 10 gives 6.5535 and ends as 6; a speed of 100 gives 0.65535 and is raised to 1. A
    // speed of 0 divides to infinity, which fails the comparison below and so becomes 65535.
    float time = LARGEST_SPEED / speed * ROTATION_SPEED_FACTOR;
    // Only an infinite speed leaves exactly 0 here. A negative speed gives a negative time, which
    // is also raised to 1.
    if (time != 0.0f)
        time = std::max(time, 1.0f);
    return time <= LARGEST_SPEED ? TruncToLow16Bits(time) : LARGEST_ANGLE;
}

void ConvertAngles(SConvertedRange<uint16_t>& range) {
    range.Min.game = RadiansToAngle(range.Min.file);
    range.Max.game = RadiansToAngle(range.Max.file);
}

}  // namespace

// Only the file numbers pass through the tree, in both directions, so a range written after
// PostLoad still carries the units in which it was read.
template <class T>
void SConvertedRange<T>::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Min", Min.file);
    SerializeChunk(tree, "Max", Max.file);
}

// The template's body is in this source file, so other sources can link only against the types
// instantiated here. A range of another type needs its own line.
template struct SConvertedRange<int32_t>;
template struct SConvertedRange<uint16_t>;

int SMechUnitRPGStats::SGun::SerializeTree(IDataTree* tree) {
    SBaseGunRPGStats::SerializeTree(tree);
    SerializeChunk(tree, "ShootPoint", ShootPoint);
    SerializeChunk(tree, "Recoil", Recoil);
    SerializeChunk(tree, "RecoilLength", RecoilLength);
    SerializeChunk(tree, "RecoilTime", RecoilTime);
    SerializeChunk(tree, "ModelPart", ModelPart);
    SerializeChunk(tree, "RecoilShakeTime", RecoilShakeTime);
    SerializeChunk(tree, "RecoilShakeAngle", RecoilShakeAngle);
    return 0;
}

// As with the ranges, the speeds go through their file halves and a converted platform writes back
// what it read.
void SMechUnitRPGStats::SPlatform::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "VerticalRotateSpeed", VerticalRotateSpeed.file);
    SerializeChunk(tree, "HorizontalRotationSpeed", HorizontalRotationSpeed.file);
    SerializeChunk(tree, "ModelPart", ModelPart);
    SerializeElement(tree, "Constraint", Constraint);
    SerializeChunk(tree, "GunCarriageParts", GunCarriageParts);
    SerializeElement(tree, "ConstraintVertical", ConstraintVertical);
    SerializeChunk(tree, "FirstGun", FirstGun);
    SerializeChunk(tree, "NumGuns", NumGuns);
}

// Reads the file halves and writes the game halves, so running it again gives the same result,
// unlike the unit's own PostLoad.
void SMechUnitRPGStats::SPlatform::PostLoad() {
    ConvertAngles(Constraint);
    ConvertAngles(ConstraintVertical);
    HorizontalRotationSpeed.game = PlatformRotationSpeed(HorizontalRotationSpeed.file);
    VerticalRotateSpeed.game = PlatformRotationSpeed(VerticalRotateSpeed.file);
}

// Constraint, ModelPart and GunCarriageParts do not enter the value: platforms that differ only in
// these have the same checksum.
uint32_t SMechUnitRPGStats::SPlatform::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(FieldImage(HorizontalRotationSpeed));
    image.Add(FieldImage(VerticalRotateSpeed));
    image.Add(FieldImage(ConstraintVertical.Min));
    image.Add(FieldImage(ConstraintVertical.Max));
    image.Add(FirstGun);
    image.Add(NumGuns);
    return image.Crc(0);
}

void SMechUnitRPGStats::SJogging::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Period1", Period1);
    SerializeChunk(tree, "Period2", Period2);
    SerializeChunk(tree, "Amp1", Amp1);
    SerializeChunk(tree, "Amp2", Amp2);
    SerializeChunk(tree, "Phase1", Phase1);
    SerializeChunk(tree, "Phase2", Phase2);
}

// The second platform's range runs from gun 1 to gun 1 + 0 - 1 = 0, which is empty, so it stays
// valid beside the single default gun.
std::vector<SMechUnitRPGStats::SPlatform> SMechUnitRPGStats::DefaultPlatforms() {
    std::vector<SPlatform> platforms(2);
    platforms[1].FirstGun = 1;
    platforms[1].NumGuns = 0;
    return platforms;
}

// The defaults are in file units, because PostLoad converts them just like values read: a
// RotateSpeed of 20 is multiplied to about 3.64.
SMechUnitRPGStats::SMechUnitRPGStats() : SUnitBaseRPGStats("Mech") {
    MaxHP = 10.0f;
    Type = UNIT_FAMILY_ARMOUR | 1;  // "arm_light"
    AIClass = AI_CLASS_TRACK;
    Sight = 20.0f;
    Speed = 8.4375f;
    RotateSpeed = 20.0f;
    Passability = 1.0f;
    Priority = 1;
    Camouflage = 0.2f;
    BoundTileRadius = 1;
    AABBCenter = {0.0f, 0.0f};
    AABBHalfSize = {12.0f, 12.0f};
}

int SMechUnitRPGStats::SerializeTree(IDataTree* tree) {
    SUnitBaseRPGStats::SerializeTree(tree);
    // Has to happen before Guns is read below, since filling that vector may move or destroy the
    // gun pointed to. PostLoad chooses the primary gun anew.
    if (tree->IsReading())
        PrimaryGun = nullptr;
    SerializeItems(tree, "Platforms", Platforms);
    SerializeItems(tree, "Guns", Guns);
    // One index picks both the key and the slot, so the file gives left, right, top, bottom,
    // front, back while memory keeps the order of the sides.
    for (int side : ARMOR_KEY_ORDER)
        SerializeElement(tree, ARMOR_KEYS[side], armorSides[side]);
    SerializeChunk(tree, "RotateSpeed", RotateSpeed);
    SerializeChunk(tree, "TurnRadius", TurnRadius);
    SerializeChunk(tree, "TowingForce", TowingForce);
    SerializeChunk(tree, "Crew", Crew);
    SerializeChunk(tree, "Passangers", Passangers);
    SerializeChunk(tree, "BoundTileRadius", BoundTileRadius);
    SerializePoint(tree, "AABBCenter", AABBCenter);
    SerializePoint(tree, "AABBHalfSize", AABBHalfSize);
    SerializeChunk(tree, "SmallAABBCoeff", SmallAABBCoeff);
    SerializeItems(tree, "ExhaustPoints", ExhaustPoints);
    SerializeItems(tree, "DamagePoints", DamagePoints);
    SerializeChunk(tree, "TowPoint", TowPoint);
    SerializeChunk(tree, "EntrancePoint", EntrancePoint);
    SerializeItems(tree, "PeoplePoints", PeoplePoints);
    SerializeChunk(tree, "FatalitySmokePoint", FatalitySmokePoint);
    SerializeChunk(tree, "ShootDustPoint", ShootDustPoint);
    SerializePoint(tree, "TowPoint2D", TowPoint2D);
    SerializePoint(tree, "HookPoint", HookPoint);
    SerializePoint(tree, "FrontWheel", FrontWheel);
    SerializePoint(tree, "BackWheel", BackWheel);
    SerializePoint(tree, "EntrancePoint2D", EntrancePoint2D);
    SerializePoints(tree, "PeoplePoints2D", PeoplePoints2D);
    SerializePoint(tree, "AmmoPoint2D", AmmoPoint2D);
    SerializeItems(tree, "Gunners", Gunners, [](IDataTree* itemTree, std::vector<CVec2>& points) {
        SerializePoints(itemTree, "", points);
    });
    SerializeChunk(tree, "EffectDiesel", EffectDiesel);
    SerializeChunk(tree, "EffectSmoke", EffectSmoke);
    SerializeChunk(tree, "EffectWheelDust", EffectWheelDust);
    SerializeChunk(tree, "EffectShootDust", EffectShootDust);
    SerializeChunk(tree, "EffectFatality", EffectFatality);
    SerializeChunk(tree, "EffectEntrenching", EffectEntrenching);
    SerializeChunk(tree, "EffectDisappear", EffectDisappear);
    SerializeElement(tree, "JoggingX", JoggingX);
    SerializeElement(tree, "JoggingY", JoggingY);
    SerializeElement(tree, "JoggingZ", JoggingZ);
    SerializeChunk(tree, "LeavesTracks", LeavesTracks);
    SerializeChunk(tree, "TrackOffset", TrackOffset);
    SerializeChunk(tree, "TrackWidth", TrackWidth);
    SerializeChunk(tree, "TrackStart", TrackStart);
    SerializeChunk(tree, "TrackEnd", TrackEnd);
    SerializeChunk(tree, "TrackIntensity", TrackIntensity);
    SerializeChunk(tree, "TrackLifetime", TrackLifetime);
    SerializeChunk(tree, "SoundMoveStart", SoundMoveStart);
    SerializeChunk(tree, "SoundMove", SoundMove);
    SerializeChunk(tree, "SoundMoveStop", SoundMoveStop);
    SerializeChunk(tree, "MaxHeight", MaxHeight);
    SerializeChunk(tree, "DivingAngle", DivingAngle.file);
    SerializeChunk(tree, "ClimbAngle", ClimbAngle.file);
    SerializeChunk(tree, "TiltAngle", TiltAngle.file);
    SerializeChunk(tree, "TiltRatio", TiltRatio);
    SerializeItems(tree, "DeathCraters", DeathCraters);
    // Stands after the LeavesTracks key, so it overrides what the file says. Writing skips it and
    // leaves the record unchanged.
    if (tree->IsReading() && (Type & UNIT_FAMILY_AVIATION) != 0)
        LeavesTracks = false;
    return 0;
}

// Has to run before PostLoad, whose look at the kinds of shells treats a gun without a weapon as
// firing none.
void SMechUnitRPGStats::ResolveReferences(IObjectsDB* database) {
    SUnitBaseRPGStats::ResolveReferences(database);
    for (SGun& gun : Guns)
        gun.ResolveWeapon(database);
}

void SMechUnitRPGStats::PostLoad() {
    SUnitBaseRPGStats::PostLoad();
    // This and the places below are converted in place: a second pass would multiply the already
    // converted numbers again.
    RotateSpeed *= ROTATE_SPEED_FACTOR;
    TurnRadius *= POINTS_PER_TILE;
    for (CVec2* point : {&TowPoint2D, &HookPoint, &FrontWheel, &BackWheel, &EntrancePoint2D, &AmmoPoint2D})
        ToMapPoint(*point);
    for (CVec2& point : PeoplePoints2D)
        ToMapPoint(point);
    for (std::vector<CVec2>& gunner : Gunners)
        for (CVec2& point : gunner)
            ToMapPoint(point);

    // All six sides are converted, though only four count for the range below, because the armour
    // getters serve top and bottom too.
    for (SConvertedRange<int32_t>& side : armorSides) {
        side.Min.game = TruncToInt32(side.Min.file);
        side.Max.game = TruncToInt32(side.Max.file);
    }
    // Starts from the front and widens over left, back and right. With a front of 30 to 40 and the
    // other three at 10 to 20, the unit gets ArmorMin 10 and ArmorMax 40, even if the top has only
    // 5.
    ArmorMax = armorSides[0].Max.game;
    ArmorMin = armorSides[0].Min.game;
    for (int side = 1; side < GROUND_SIDES; ++side) {
        ArmorMax = std::max(ArmorMax, armorSides[side].Max.game);
        ArmorMin = std::min(ArmorMin, armorSides[side].Min.game);
    }

    for (SPlatform& platform : Platforms)
        platform.PostLoad();
    if (Priority == 0)
        Priority = 1;
    // Stores the address of an element of Guns in the unit; adding or removing guns after this
    // line would leave it dangling.
    SummarizeGuns(*this, Guns);
    // 30 degrees give 5461.25 and are cut to 5461. Unlike the platform constraints, these angles
    // have no special case for a full turn.
    for (SConvertedValue<uint16_t>* angle : {&DivingAngle, &ClimbAngle, &TiltAngle})
        angle->game = TruncToLow16Bits(angle->file * FLIGHT_ANGLE_UNITS_PER_DEGREE);
    MarkShellKinds(*this, Guns);

    // A class of 1 or 8 shares no bit with 6 and loses its tracks; a combined class such as 1 | 2
    // = 3 keeps the setting.
    if ((AIClass & (AI_CLASS_HALF_TRACK | AI_CLASS_TRACK)) == 0)
        LeavesTracks = false;
    if (Commands.Get(BASIC_ACTION))
        Commands.Set(BASIC_COMPANION_ACTION);
    // Only the first gun's crew places decide. The check for an empty Gunners comes first, so that
    // element 0 is read only when it exists.
    if ((Type & UNIT_FAMILY_ARTILLERY) != 0 && !Gunners.empty() && !Gunners[0].empty()) {
        Exposures.Set(CREW_ACTION);
        SetCommandBit(ExposuresMask, CREW_COMMAND);
    }
    // Here the unit itself gains the action, in Commands; the artillery case above changes only
    // Exposures. A unit may meet both conditions.
    if (Commands.Get(CREWED_ACTION)) {
        Commands.Set(CREW_ACTION);
        SetCommandBit(CommandsMask, CREW_COMMAND);
    }
}

// Needs a converted record, as it takes the game halves and the map points. The order of the
// additions is part of the result: moving a line can change the value of an unchanged record.
int32_t SMechUnitRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(TowingForce);
    image.Add(Crew);
    image.Add(Passangers);
    image.Add(TurnRadius);
    AddPoint(image, TowPoint2D);
    AddPoint(image, EntrancePoint2D);
    for (const CVec2& point : PeoplePoints2D)
        AddPoint(image, point);
    AddPoint(image, AmmoPoint2D);
    for (const std::vector<CVec2>& gunner : Gunners)
        for (const CVec2& point : gunner)
            AddPoint(image, point);
    AddPoint(image, HookPoint);
    AddPoint(image, FrontWheel);
    AddPoint(image, BackWheel);
    image.Add(MaxHeight);
    image.Add(FieldImage(DivingAngle));
    image.Add(FieldImage(ClimbAngle));
    image.Add(FieldImage(TiltAngle));
    image.Add(TiltRatio);
    for (const SConvertedRange<int32_t>& side : armorSides) {
        image.Add(side.Min.game);
        image.Add(side.Max.game);
    }
    uint32_t value = image.Crc(0);
    // Guns come before platforms, and the unit value last; this order belongs to the checksum as
    // much as that of the bytes above.
    for (const SGun& gun : Guns)
        value = Fold(value, static_cast<uint32_t>(gun.CalcCheckSum()));
    for (const SPlatform& platform : Platforms)
        value = Fold(value, platform.CalcCheckSum());
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SUnitBaseRPGStats::CalcCheckSum())));
}

// The side is used as an index without a test, so the caller has to keep it within 0 to 5. Before
// PostLoad the whole numbers do not yet reflect the file.
int32_t SMechUnitRPGStats::GetArmor(int side) const {
    return AverageArmor(armorSides[side].Min.game, armorSides[side].Max.game);
}

int32_t SMechUnitRPGStats::GetMinArmor(int side) const { return armorSides[side].Min.game; }

int32_t SMechUnitRPGStats::GetMaxArmor(int side) const { return armorSides[side].Max.game; }

int32_t SMechUnitRPGStats::GetRandomArmor(int side) const {
    return RandomArmor(armorSides[side].Min.game, armorSides[side].Max.game);
}

// With no guns, every index gives null. The pointer is good until Guns changes.
const SBaseGunRPGStats* SMechUnitRPGStats::GetGun(int index) const {
    return index >= 0 && static_cast<size_t>(index) < Guns.size() ? &Guns[index] : nullptr;
}
