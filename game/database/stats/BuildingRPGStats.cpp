/*
 * Loads a building's record and turns it from file units into game units. SerializeTree reads the
 * raw values, PostLoad converts positions and angles, and ResolveReferences finds the weapons and
 * the primary gun. CalcCheckSum works on the results of all three, so it belongs last. Positions
 * are converted in place, so PostLoad may run only once for each load.
 */
#include "game/database/stats/BuildingRPGStats.h"

#include <algorithm>
#include <cmath>

#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"

namespace {

constexpr int32_t MAX_SLOTS = 100;
constexpr float MAX_SIGHT_MULTIPLIER = 3.0f;
// Heights are scaled as map coordinates are, but keep their fraction.
constexpr float HEIGHT_FACTOR = 1.4142135f;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
// 65536 / 720: a slot's angle is stored halved.
constexpr float HALF_ANGLE_UNITS_PER_DEGREE = 91.022224f;
// The largest value an unsigned 16-bit field holds.
constexpr float MAX_ROTATION_SPEED = 65535.0f;

void ToMapPointWithHeight(CVec3& point) {
    point.x = ToMapCoordinate(point.x);
    point.y = ToMapCoordinate(point.y);
    point.z *= HEIGHT_FACTOR;
}

// The 16-bit angle as the low half of a 4-byte field whose high half is 0.
uint32_t Field(uint16_t angle) { return angle; }

// Makes a quaternion, in x, y, z, w order, for a turn about an axis. The axis must have length 1,
// or the result is no pure rotation.
CQuat Rotation(float x, float y, float z, float radians) {
    const float sine = std::sin(radians * 0.5f);
    return {x * sine, y * sine, z * sine, std::cos(radians * 0.5f)};
}

// The Hamilton product, in which order matters: a * b stands for the rotation b followed by a.
CQuat Product(const CQuat& a, const CQuat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Position into map units; the angles into radians.
void ConvertPoint(SEffectPoint& point) {
    // Each value is overwritten by its converted form, so a second call would scale it again.
    ToMapPointWithHeight(point.Position);
    point.Direction *= RADIANS_PER_DEGREE;
    point.VerticalAngle *= RADIANS_PER_DEGREE;
}

}  // namespace

// A slot starts without a weapon, so one whose XML names none stays unarmed and ResolveReferences
// skips it.
SBuildingRPGStats::SSlot::SSlot() {
    gun.Weapon.clear();
    gun.Ammo = 0;
}

void SBuildingRPGStats::SSlot::SerializeTree(IDataTree* tree) {
    SerializeVec3(tree, "Position", Position);
    // Direction, Angle and RotationSpeed keep the file's value beside the game's, so writing gives
    // back the original numbers even after PostLoad.
    SerializeChunk(tree, "Direction", Direction.file);
    SerializeChunk(tree, "Angle", Angle.file);
    SerializeChunk(tree, "SightMultiplier", SightMultiplier);
    SerializeChunk(tree, "Coverage", Coverage);
    SerializeChunk(tree, "Weapon", gun.Weapon);
    SerializeChunk(tree, "Ammo", gun.Ammo);
    SerializeChunk(tree, "GunPriority", gun.Priority);
    SerializeChunk(tree, "RotationSpeed", RotationSpeed.file);
    SerializeChunk(tree, "BeforeSprite", BeforeSprite);
    SerializeChunk(tree, "ShowFlashes", ShowFlashes);
    SerializePoint(tree, "PicturePosition", PicturePosition);
    SerializeVec3(tree, "WorldPosition", WorldPosition);
    if (!tree->IsReading())
        return;
    // "generic" is treated as no weapon; left in place, it would be looked up as a weapon's name.
    if (gun.Weapon == "generic")
        gun.Weapon.clear();
    // Written so that a value that is no number is refused too.
    if (!(SightMultiplier >= 0.0f && SightMultiplier <= MAX_SIGHT_MULTIPLIER))
        SightMultiplier = 1.0f;
}

void SBuildingRPGStats::SSlot::PostLoad() {
    ToMapPointWithHeight(Position);
    // The slot is first tipped by -90 degrees about the x axis, then turned about the vertical
    // axis by its direction. Swapping the factors of the product below would tilt the turn itself.
    const CQuat upright = Rotation(1.0f, 0.0f, 0.0f, -90.0f * RADIANS_PER_DEGREE);
    const CQuat turn = Rotation(0.0f, 0.0f, 1.0f, Direction.file * RADIANS_PER_DEGREE);
    orientation = {};
    orientation.m[15] = 1.0f;
    QuaternionToMatrix(Product(turn, upright), orientation);
    Direction.game = DegreesToAngle(Direction.file);
    // An angle of 90 degrees becomes 8192 here, where a full-scale 16-bit angle would be 16384.
    Angle.game = TruncToLow16Bits(Angle.file * HALF_ANGLE_UNITS_PER_DEGREE);
    // A speed of 0 turns without limit: the fastest the field holds.
    const float speed = MAX_ROTATION_SPEED / RotationSpeed.file * ROTATION_SPEED_FACTOR;
    // The comparison fails for infinity and for a value that is no number as well, so both get
    // 65535 and never reach the integer conversion.
    RotationSpeed.game =
        speed <= MAX_ROTATION_SPEED ? TruncToLow16Bits(speed) : static_cast<uint16_t>(MAX_ROTATION_SPEED);
}

// Uses the converted values, so it is meaningful only after PostLoad. The order and width of the
// added fields shape the bytes under the CRC; changing either changes the result.
uint32_t SBuildingRPGStats::SSlot::CalcCheckSum() const {
    CByteBuffer image;
    AddPoint(image, Position);
    image.Add(Field(Direction.game));
    image.Add(Field(Angle.game));
    image.Add(SightMultiplier);
    image.Add(Coverage);
    image.Add(Field(RotationSpeed.game));
    return Fold(image.Crc(0), static_cast<uint32_t>(gun.CalcCheckSum()));
}

void SBuildingRPGStats::SEntrance::SerializeTree(IDataTree* tree) {
    SerializeVec3(tree, "Position", Position);
    SerializeChunk(tree, "Stormable", Stormable);
}

void SBuildingRPGStats::PostLoad() {
    SObjectBaseRPGStats::PostLoad();
    for (SEntrance& entrance : Entrances)
        ToMapPointWithHeight(entrance.Position);
    for (SSlot& slot : FireSlots)
        slot.PostLoad();
    for (SFirePoint& point : FirePoints)
        ConvertPoint(point);
    for (SFirePoint& point : SmokePoints)
        ConvertPoint(point);
    for (SDirExplosion& explosion : DirExplosions)
        ConvertPoint(explosion);
}

// Works in two passes, because the smallest priority is known only after all slots have been seen.
// Of several armed slots sharing it the last wins: priorities 2, 0, 0 make the third slot's gun
// primary.
void SBuildingRPGStats::ResolveReferences(IObjectsDB* database) {
    SObjectBaseRPGStats::ResolveReferences(database);
    int32_t smallest = NO_PRIORITY;
    for (SSlot& slot : FireSlots) {
        // Cleared first so that a repeated call cannot keep a record from an earlier lookup.
        slot.gun.weaponRecord = nullptr;
        if (!slot.gun.Weapon.empty())
            slot.gun.ResolveWeapon(database);
        // Slots without a weapon count here too. If no slot of the smallest priority has a weapon
        // record, primaryGun stays null.
        smallest = std::min(smallest, slot.gun.Priority);
    }
    primaryGun = nullptr;
    for (const SSlot& slot : FireSlots)
        if (slot.gun.Priority == smallest && slot.gun.weaponRecord != nullptr)
            primaryGun = &slot.gun;
}

int SBuildingRPGStats::SerializeTree(IDataTree* tree) {
    SObjectBaseRPGStats::SerializeTree(tree);
    if (tree->StartChunk("BuildingType") == 1) {
        // Stored as the raw bytes of the field, so its size and byte order are part of the format.
        tree->DataChunkRaw(&BuildingType, sizeof(BuildingType));
        tree->FinishChunk();
    }
    SerializeChunk(tree, "RestSlots", RestSlots);
    SerializeChunk(tree, "MedicalSlots", MedicalSlots);
    SerializeItems(tree, "FireSlots", FireSlots);
    SerializeItems(tree, "Entrances", Entrances);
    SerializeItems(tree, "FirePoints", FirePoints);
    SerializeItems(tree, "SmokePoints", SmokePoints);
    SerializeChunk(tree, "SmokeEffect", SmokeEffect);
    SerializeItems(tree, "DirExplosions", DirExplosions);
    SerializeChunk(tree, "DirExplosionEffect", DirExplosionEffect);
    SerializeChunk(tree, "AmbientSound", AmbientSound);
    // A count over the limit is dropped to 0, not cut to the limit: 100 stays 100, but 101 becomes
    // 0.
    if (tree->IsReading()) {
        if (RestSlots > MAX_SLOTS)
            RestSlots = 0;
        if (MedicalSlots > MAX_SLOTS)
            MedicalSlots = 0;
    }
    return 0;
}

// Needs ResolveReferences to have run, since the primary gun is folded in by itself and then again
// as part of its slot. Smoke points, directed explosions, effects and the ambient sound are not
// added here.
int32_t SBuildingRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(BuildingType);
    image.Add(RestSlots);
    image.Add(MedicalSlots);
    uint32_t value = image.Crc(0);
    if (primaryGun != nullptr)
        value = Fold(value, static_cast<uint32_t>(primaryGun->CalcCheckSum()));
    for (const SSlot& slot : FireSlots)
        value = Fold(value, slot.CalcCheckSum());
    for (const SEntrance& entrance : Entrances) {
        // A fresh buffer for each entry gives it its own CRC, which is then folded into the
        // running value.
        CByteBuffer entranceImage;
        AddPoint(entranceImage, entrance.Position);
        entranceImage.Add(entrance.Stormable);
        value = Fold(value, entranceImage.Crc(0));
    }
    for (const SFirePoint& point : FirePoints) {
        CByteBuffer pointImage;
        AddPoint(pointImage, point.Position);
        // These angles are already in radians, as PostLoad left them.
        pointImage.Add(point.Direction);
        pointImage.Add(point.VerticalAngle);
        value = Fold(value, pointImage.Crc(0));
    }
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SObjectBaseRPGStats::CalcCheckSum())));
}
