/*
 * Loads weapons, their shells and the guns that name them, converts the file's units and sums the
 * results into check values. SerializeTree fills the members, using the `file` half of each
 * two-part value; PostLoad then scales plain members in place and fills the `game` halves.
 * CalcCheckSum reads the converted numbers, so it belongs after PostLoad. A gun reaches its weapon
 * through ResolveWeapon, which has to run before the gun's check value if the weapon is to count
 * in it.
 */
#include "game/database/stats/WeaponRPGStats.h"

#include "game/database/IObjectsDB.h"
#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"

namespace {

// Tiles per second into points per millisecond.
constexpr float PROJECTILE_SPEED_FACTOR = 0.032f;

// Lets a flash be passed to SerializeChunk like a plain value. When the chunk is absent the flash
// keeps what it held, by default Power -1 and Duration 0, and FinishChunk is not called, since it
// pairs only with a StartChunk that returned 1.
void SerializeChunk(IDataTree* tree, const char* name, SWeaponRPGStats::SFlash& flash) {
    if (tree->StartChunk(name) != 1)
        return;
    flash.SerializeTree(tree);
    tree->FinishChunk();
}

}  // namespace

void SWeaponRPGStats::SFlash::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Power", Power);
    SerializeChunk(tree, "Duration", Duration);
}

void SWeaponRPGStats::SShell::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "TrajectoryType", TrajectoryType);
    SerializeChunk(tree, "Piercing", Piercing);
    SerializeChunk(tree, "PiercingRandom", PiercingRandom);
    SerializeChunk(tree, "DamagePower", DamagePower);
    SerializeChunk(tree, "DamageRandom", DamageRandom);
    SerializeChunk(tree, "Area", Area);
    SerializeChunk(tree, "Area2", Area2);
    SerializeChunk(tree, "ProjectileSpeed", ProjectileSpeed);
    SerializeChunk(tree, "DetonationPower", DetonationPower);
    Specials.SerializeTree(tree, "Specials");
    SerializeChunk(tree, "BrokeTrackProbability", BrokeTrackProbability);
    SerializeChunk(tree, "InfantryFireSound", InfantryFireSound);
    SerializeChunk(tree, "EffectGunFire", EffectGunFire);
    SerializeChunk(tree, "EffectTrajectory", EffectTrajectory);
    SerializeChunk(tree, "EffectHitDirect", EffectHitDirect);
    SerializeChunk(tree, "EffectHitMiss", EffectHitMiss);
    SerializeChunk(tree, "EffectHitReflect", EffectHitReflect);
    SerializeChunk(tree, "EffectHitGround", EffectHitGround);
    SerializeChunk(tree, "EffectHitWater", EffectHitWater);
    SerializeChunk(tree, "EffectHitAir", EffectHitAir);
    SerializeItems(tree, "Craters", Craters);
    SerializeChunk(tree, "FlashFire", FlashFire);
    SerializeChunk(tree, "FlashExplosion", FlashExplosion);
    SerializeChunk(tree, "FireRate", FireRate.file);
    SerializeChunk(tree, "RelaxTime", RelaxTime.file);
    SerializeChunk(tree, "DamageType", DamageType);
    SerializeChunk(tree, "TraceProbability", TraceProbability);
    SerializeChunk(tree, "TraceSpeedCoeff", TraceSpeedCoeff);
}

// Area, Area2, ProjectileSpeed and BrokeTrackProbability are overwritten, so a second call would
// scale them again. With the defaults, Area 1 becomes 32, ProjectileSpeed 1000 becomes 32 points
// per millisecond, and FireRate 10 gives 60000 / 10 = 6000 ms.
void SWeaponRPGStats::SShell::PostLoad() {
    Area *= POINTS_PER_TILE;
    Area2 *= POINTS_PER_TILE;
    ProjectileSpeed *= PROJECTILE_SPEED_FACTOR;
    BrokeTrackProbability *= PERCENT;
    FireRate.game = ShotInterval(FireRate.file);
    RelaxTime.game = SecondsToMilliseconds(RelaxTime.file);
}

// The order of the Add calls is part of the result: moving one can change the value of the same
// shell. Sound and effect names, craters and flashes stay out, so shells that differ only there
// agree.
uint32_t SWeaponRPGStats::SShell::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(DamageType);
    image.Add(Piercing);
    image.Add(PiercingRandom);
    image.Add(DamagePower);
    image.Add(DamageRandom);
    image.Add(Area);
    image.Add(Area2);
    image.Add(ProjectileSpeed);
    image.Add(DetonationPower);
    image.Add(TrajectoryType);
    image.Add(FireRate.game);
    image.Add(RelaxTime.game);
    Specials.AddTo(image);
    return image.Crc(0);
}

void SWeaponRPGStats::PostLoad() {
    SCommonRPGStats::PostLoad();
    Dispersion *= POINTS_PER_TILE;
    AimingTime.game = SecondsToMilliseconds(AimingTime.file);
    RangeMax *= POINTS_PER_TILE;
    RangeMin *= POINTS_PER_TILE;
    RevealRadius *= POINTS_PER_TILE;
    // The shift halves whole degrees before the conversion, so an odd degree is lost: 45 and 44
    // both become 22, then 22 * 182.04445 = 4004.98 is stored as 4004.
    DeltaAngle = DegreesToAngle(static_cast<float>(DeltaAngle >> 1));
    for (SShell& shell : Shells)
        shell.PostLoad();
}

int SWeaponRPGStats::SerializeTree(IDataTree* tree) {
    SCommonRPGStats::SerializeTree(tree);
    SerializeChunk(tree, "Dispersion", Dispersion);
    SerializeChunk(tree, "AimingTime", AimingTime.file);
    SerializeChunk(tree, "AmmoPerBurst", AmmoPerBurst);
    SerializeChunk(tree, "RangeMax", RangeMax);
    SerializeChunk(tree, "RangeMin", RangeMin);
    SerializeChunk(tree, "Ceiling", Ceiling);
    SerializeItems(tree, "Shells", Shells);
    SerializeChunk(tree, "DeltaAngle", DeltaAngle);
    SerializeChunk(tree, "RevealRadius", RevealRadius);
    return 0;
}

int32_t SWeaponRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(Dispersion);
    image.Add(AimingTime.game);
    image.Add(AmmoPerBurst);
    image.Add(RangeMax);
    image.Add(RangeMin);
    image.Add(Ceiling);
    image.Add(RevealRadius);
    image.Add(DeltaAngle);
    uint32_t value = image.Crc(0);
    for (const SShell& shell : Shells)
        value = Fold(value, shell.CalcCheckSum());
    return static_cast<int32_t>(value);
}

// The cast turns a record of another type into null, so that case also returns false. Each call
// replaces the earlier pointer, even with null.
bool SBaseGunRPGStats::ResolveWeapon(IObjectsDB* database) {
    weaponRecord =
        dynamic_cast<const SWeaponRPGStats*>(database->GetRPGStatsByKind(Weapon.c_str(), RPG_STATS_WEAPON));
    return weaponRecord != nullptr;
}

int SBaseGunRPGStats::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Weapon", Weapon);
    SerializeChunk(tree, "Priority", Priority);
    SerializeChunk(tree, "Ammo", Ammo);
    SerializeChunk(tree, "Direction", Direction);
    SerializeChunk(tree, "ReloadCost", ReloadCost);
    return 0;
}

int32_t SBaseGunRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(Priority);
    // IsPrimary counts here though SerializeTree does not read it, so it has to be settled before
    // the value is taken.
    image.Add(IsPrimary);
    image.Add(Ammo);
    image.Add(Direction);
    image.Add(ReloadCost);
    uint32_t value = image.Crc(0);
    if (weaponRecord != nullptr)
        value = Fold(value, static_cast<uint32_t>(weaponRecord->GetCheckSum()));
    return static_cast<int32_t>(value);
}
