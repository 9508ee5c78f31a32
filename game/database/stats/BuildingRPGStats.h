#pragma once
// Buildings and fortifications: objects with fire slots from which guns and
// soldiers fire, entrances, and points where fire, smoke and directed
// explosions show. Reference resolution finds each slot's weapon and the
// building's primary gun; PostLoad turns positions into map points and
// angles into the game's units. The primary gun points into the slots, so a
// building is never copied.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/database/stats/EffectPoints.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"

struct SBuildingRPGStats : public SObjectBaseRPGStats {
    // A place from which a gun or a soldier fires.
    struct SSlot {
        SSlot();
        void SerializeTree(IDataTree* tree);
        void PostLoad();
        // Crc32 from 0 over the position and the converted numbers, folded
        // with the gun's value.
        uint32_t CalcCheckSum() const;

        CVec3 Position = {0.0f, 0.0f, 0.0f};
        // Degrees, then 1/65536 of a turn.
        SConvertedValue<uint16_t> Direction = {0.0f};
        // Degrees, then half the angle in 1/65536 of a turn.
        SConvertedValue<uint16_t> Angle = {30.0f};
        // The slot's turn: -90 degrees about x, then Direction about z.
        CMatrix4 orientation = {};
        float SightMultiplier = 1.0f;
        float Coverage = 1.0f;
        SBaseGunRPGStats gun;
        // Read as given; after conversion 0.001 of 65535 / the speed, at
        // most 65535.
        SConvertedValue<uint16_t> RotationSpeed = {0.0f};
        bool BeforeSprite = true;
        bool ShowFlashes = true;
        CVec2 PicturePosition = {0.0f, 0.0f};
        CVec3 WorldPosition = {0.0f, 0.0f, 0.0f};
    };

    struct SEntrance {
        CVec3 Position = {0.0f, 0.0f, 0.0f};
        bool Stormable = false;

        void SerializeTree(IDataTree* tree);
    };

    // Fire and smoke points and directed explosions; angles become radians.
    using SFirePoint = SFireEffectPoint;
    using SDirExplosion = SEffectPoint;

    SBuildingRPGStats() : SObjectBaseRPGStats("Building") {}
    SBuildingRPGStats(const SBuildingRPGStats&) = delete;
    SBuildingRPGStats& operator=(const SBuildingRPGStats&) = delete;

    // Positions become map points, slot angles 1/65536 of a turn, the
    // other angles radians.
    void PostLoad() override;
    // Each slot's weapon, by name; then the primary gun: the last slot of the
    // smallest gun priority, when its weapon is known.
    void ResolveReferences(IObjectsDB* database) override;
    // RestSlots or MedicalSlots above 100 read as 0; a slot's weapon
    // "generic" reads as none and its SightMultiplier outside 0 to 3 as 1.
    int SerializeTree(IDataTree* tree) override;
    // Smoke points and directed explosions do not count.
    int32_t CalcCheckSum() const override;

    int32_t BuildingType = 0;
    int32_t RestSlots = 0;
    int32_t MedicalSlots = 0;
    // Into FireSlots; null when no slot qualifies.
    const SBaseGunRPGStats* primaryGun = nullptr;
    std::vector<SSlot> FireSlots;
    std::vector<SEntrance> Entrances;
    std::vector<SFirePoint> FirePoints;
    std::vector<SFirePoint> SmokePoints;
    std::string SmokeEffect;
    std::vector<SDirExplosion> DirExplosions = std::vector<SDirExplosion>(5);
    std::string DirExplosionEffect;
};
