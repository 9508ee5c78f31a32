#pragma once
// The record of every vehicle-like unit: tanks, self-propelled guns,
// artillery pieces, lorries, aircraft and trains. To what every unit shares it
// adds guns on rotating platforms, armour per side, crew and passenger
// places, attachment and effect points, the tracks the unit leaves, its motion
// wobble and its flight limits.
//
// PostLoad, after the unit conversion, turns rotation speeds and angles into
// 1/65536 of a turn, places into map points and armour into whole numbers,
// then works out the primary guns and the actions the guns and the class
// bring. The primary gun points into Guns, so a record is never copied.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/database/stats/UnitBaseRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"

// Two floats "Min" and "Max" in the file, whole numbers of type T once
// PostLoad has converted them.
template <class T>
struct SConvertedRange {
    SConvertedValue<T> Min = {0.0f};
    SConvertedValue<T> Max = {0.0f};

    void SerializeTree(IDataTree* tree);
};

struct SMechUnitRPGStats : public SUnitBaseRPGStats {
    struct SGun : public SBaseGunRPGStats {
        // The base keys, then the gun's own; the check value is the base one.
        int SerializeTree(IDataTree* tree) override;

        int32_t ShootPoint = -1;
        bool Recoil = false;
        float RecoilLength = 0.0f;
        int32_t RecoilTime = 50;
        int32_t ModelPart = -1;
        int32_t RecoilShakeTime = 400;
        float RecoilShakeAngle = 0.05235988f;
    };

    // A turret or another rotating carrier of the guns FirstGun to
    // FirstGun + NumGuns - 1.
    struct SPlatform {
        void SerializeTree(IDataTree* tree);
        // Speeds and constraints into the game's units.
        void PostLoad();
        // Crc32 from 0 over the speeds, the vertical constraint and the guns
        // it carries.
        uint32_t CalcCheckSum() const;

        // Read as given; after conversion 0.001 of 65535 / the speed, at
        // least 1 and at most 65535.
        SConvertedValue<uint16_t> HorizontalRotationSpeed = {60.0f};
        SConvertedValue<uint16_t> VerticalRotateSpeed = {10.0f};
        int32_t ModelPart = 0;
        // Radians, then 1/65536 of a turn; a full turn or more is 65535.
        SConvertedRange<uint16_t> Constraint;
        int32_t GunCarriageParts = -1;
        SConvertedRange<uint16_t> ConstraintVertical;
        int32_t FirstGun = 0;
        int32_t NumGuns = 1;
    };

    // The wobble of the unit's motion along one axis: two periods, two
    // amplitudes and two phases.
    struct SJogging {
        float Period1 = 1.0f;
        float Period2 = 0.3f;
        float Amp1 = 1.0f;
        float Amp2 = 0.6f;
        float Phase1 = 0.0f;
        float Phase2 = 2.1f;

        void SerializeTree(IDataTree* tree);
    };

    SMechUnitRPGStats();
    SMechUnitRPGStats(const SMechUnitRPGStats&) = delete;
    SMechUnitRPGStats& operator=(const SMechUnitRPGStats&) = delete;

    void PostLoad() override;
    // The acknowledgement sets, then each gun's weapon.
    void ResolveReferences(IObjectsDB* database) override;
    // An aircraft read from a file leaves no tracks. Reading forgets the
    // primary gun, which pointed into the guns it replaces.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over the converted numbers, places and armour, folded with
    // each gun's and each platform's value, then with the unit value.
    int32_t CalcCheckSum() const override;

    // `side` lies in 0 to 5: front, left, back, right, top, bottom.
    int32_t GetArmor(int side) const override;
    int32_t GetMinArmor(int side) const override;
    int32_t GetMaxArmor(int side) const override;
    int32_t GetRandomArmor(int side) const override;
    // Null for a number outside Guns.
    const SBaseGunRPGStats* GetGun(int index) const override;

    std::vector<SGun> Guns = std::vector<SGun>(1);
    std::vector<SPlatform> Platforms = DefaultPlatforms();
    // Front, left, back, right, top, bottom.
    std::array<SConvertedRange<int32_t>, ARMOR_SIDES> armorSides;
    float TowingForce = 100.0f;
    int32_t Crew = 4;
    int32_t Passangers = 0;
    float TurnRadius = 5.0f;  // tiles, then points
    std::vector<int32_t> ExhaustPoints;
    std::vector<int32_t> DamagePoints;
    int32_t TowPoint = -1;
    int32_t EntrancePoint = -1;
    std::vector<int32_t> PeoplePoints;
    int32_t FatalitySmokePoint = -1;
    int32_t ShootDustPoint = -1;
    // Tile points, then map points.
    CVec2 TowPoint2D = {0.0f, 0.0f};
    CVec2 EntrancePoint2D = {0.0f, 0.0f};
    std::vector<CVec2> PeoplePoints2D;
    CVec2 AmmoPoint2D = {0.0f, 0.0f};
    // The places of each gun's crew.
    std::vector<std::vector<CVec2>> Gunners;
    CVec2 HookPoint = {0.0f, 0.0f};
    CVec2 FrontWheel = {0.0f, 0.0f};
    CVec2 BackWheel = {0.0f, 0.0f};
    std::string EffectDiesel = "diselsmoke";
    std::string EffectSmoke;
    std::string EffectWheelDust;
    std::string EffectShootDust;
    std::string EffectFatality;
    std::string EffectEntrenching;
    std::string EffectDisappear;
    SJogging JoggingX;
    SJogging JoggingY = {0.7f, 0.2f, 0.6f, 0.4f, 1.9f, 0.0f};
    SJogging JoggingZ;
    bool LeavesTracks = true;
    float TrackWidth = 0.15f;
    float TrackOffset = 0.15f;
    float TrackStart = 0.2f;
    float TrackEnd = 0.2f;
    float TrackIntensity = 0.7f;
    int32_t TrackLifetime = 10000;
    std::string SoundMoveStart;
    std::string SoundMove;
    std::string SoundMoveStop;
    float MaxHeight = 500.0f;
    // Degrees, then 1/65536 of a turn.
    SConvertedValue<uint16_t> DivingAngle = {20.0f};
    SConvertedValue<uint16_t> ClimbAngle = {20.0f};
    SConvertedValue<uint16_t> TiltAngle = {30.0f};
    float TiltRatio = 2.0f;
    std::vector<std::string> DeathCraters;

private:
    // The first carries gun 0, the second none.
    static std::vector<SPlatform> DefaultPlatforms();
};
