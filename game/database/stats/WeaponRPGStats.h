#pragma once
// Weapons and the guns that carry them. A weapon is described once, in its
// own file, and shared read-only by every unit, building and mine whose gun
// names it. PostLoad turns the file's tiles, seconds, shots per minute and
// degrees into the game's points, milliseconds and angle units, exactly once.
// The database never stores a weapon's check value: a weapon counts through
// the check value of each gun that holds it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/stats/BitArray.h"
#include "game/database/stats/CommonRPGStats.h"
#include "game/database/stats/WeaponUnits.h"

struct SWeaponRPGStats : public SCommonRPGStats {
    // A flash of light; in XML a chunk holding "Power" and "Duration".
    struct SFlash {
        int32_t Power = -1;
        int32_t Duration = 0;

        void SerializeTree(IDataTree* tree);
    };

    // One kind of projectile the weapon fires.
    struct SShell {
        int32_t DamageType = 0;
        int32_t Piercing = 1;
        int32_t PiercingRandom = 1;
        float DamagePower = 1.0f;
        int32_t DamageRandom = 1;
        float Area = 1.0f;   // tiles, then points
        float Area2 = 2.0f;  // tiles, then points
        // Tiles per second, then points per millisecond.
        float ProjectileSpeed = 1000.0f;
        float TraceSpeedCoeff = 0.2f;
        float TraceProbability = 0.0f;
        float DetonationPower = 0.0f;
        int32_t TrajectoryType = 0;
        // Percent, then a fraction.
        float BrokeTrackProbability = 0.0f;
        std::string InfantryFireSound;
        std::string EffectGunFire;
        std::string EffectTrajectory;
        std::string EffectHitDirect;
        std::string EffectHitMiss;
        std::string EffectHitReflect;
        std::string EffectHitGround;
        std::string EffectHitWater;
        std::string EffectHitAir;
        std::vector<std::string> Craters;
        SFlash FlashFire;
        SFlash FlashExplosion;
        // Shots per minute, then milliseconds between shots.
        SConvertedValue<int32_t> FireRate = {10.0f};
        // Seconds, then milliseconds.
        SConvertedValue<int32_t> RelaxTime = {10.0f};
        CBitArray Specials = CBitArray(32);

        void SerializeTree(IDataTree* tree);
        void PostLoad();
        // Crc32 from 0 over the converted numbers, then one byte per special.
        uint32_t CalcCheckSum() const;
    };

    SWeaponRPGStats() : SCommonRPGStats("Weapon") {}

    void PostLoad() override;
    // A "Shells" container replaces the shells; without one the weapon keeps
    // its one default shell.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over the weapon's converted numbers, folded with each
    // shell's value in turn.
    int32_t CalcCheckSum() const override;

    float Dispersion = 1.0f;  // tiles, then points
    // Seconds, then milliseconds.
    SConvertedValue<int32_t> AimingTime = {1.0f};
    int32_t AmmoPerBurst = 1;
    float RangeMax = 30.0f;  // tiles, then points
    float RangeMin = 1.0f;   // tiles, then points
    int32_t Ceiling = 100;
    float RevealRadius = 0.0f;  // tiles, then points
    // Degrees, then half the angle in 1/65536 of a turn.
    uint16_t DeltaAngle = 0;
    std::vector<SShell> Shells = std::vector<SShell>(1);
};

// The search for the smallest gun priority starts here.
constexpr int32_t NO_PRIORITY = 1000000000;

// One weapon mounted on a unit or in a building, naming its weapon.
struct SBaseGunRPGStats {
    virtual ~SBaseGunRPGStats() = default;

    // Looks the weapon up by name (a missing file still gives a record of
    // defaults); false when the database has none.
    virtual bool ResolveWeapon(IObjectsDB* database);
    virtual int SerializeTree(IDataTree* tree);
    // Crc32 from 0 over Priority, IsPrimary, Ammo, Direction and
    // ReloadCost, folded with the weapon's stored value when the weapon is
    // known: a weapon named by many guns is computed once.
    virtual int32_t CalcCheckSum() const;

    std::string Weapon = "generic";
    int32_t Priority = 1;
    bool IsPrimary = false;
    // Set by resolution; the database owns it.
    const SWeaponRPGStats* weaponRecord = nullptr;
    int32_t Ammo = 20;
    uint16_t Direction = 0;
    float ReloadCost = 1.0f;
};
