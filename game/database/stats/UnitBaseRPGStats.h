#pragma once
// What every movable unit's record shares, mechanised units and infantry
// alike: its class, sight, speed, price, action lists, animations, bounding
// boxes and acknowledgement sets. It is never made by itself: the concrete
// records set the class-specific defaults and own the guns.
//
// PostLoad turns the file's units into the game's: speed by 32 / 3600,
// seconds into milliseconds, percent into a fraction, tile
// points into map points; it adds the actions every unit has, turns the
// action lists into command masks and prices the unit by its class's AI
// price (the global variable "AIPrice.<class code in hexadecimal>").

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/database/stats/BitArray.h"
#include "game/database/stats/HPObjectRPGStats.h"
#include "game/database/stats/ShapeForms.h"
#include "game/database/stats/WeaponUnits.h"
#include "game/database/units/ActionCodes.h"

struct SAckRPGStats;
struct SBaseGunRPGStats;

// One animation of a unit: AABB_A and AABB_D number entries of the unit's
// AABB_As and AABB_Ds.
struct SAnimDesc {
    int32_t Length = 0;
    int32_t Action = 0;
    int32_t Index = -1;
    int32_t AABB_A = -1;
    int32_t AABB_D = -1;

    void SerializeTree(IDataTree* tree);
};

// Action bits of the lists every unit gets.
constexpr int ACTIONS_SIZE = 128;

struct SUnitBaseRPGStats : public SHPObjectRPGStats {
    explicit SUnitBaseRPGStats(const char* statsType);

    void PostLoad() override;
    // Looks the acknowledgement sets up by their names; a name the database
    // does not know stands as a null set.
    void ResolveReferences(IObjectsDB* database) override;
    // "Type" and "AIClass" go by the names of the program's unit-class
    // registry; an absent or unknown "Type" is -1, an absent or empty
    // "AIClass" leaves it.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over the converted numbers, the bounding box and one byte
    // per action bit, folded with the primary gun's value when there is one,
    // then with the hit-point value.
    int32_t CalcCheckSum() const override;

    // The address of CommandsMask when `commands` is non-zero, of ExposuresMask otherwise.
    const void* GetActionMask(int commands) const override;
    // The sound of `kind` from acknowledgement set number `set` for the draw
    // `random` (0 to 1); false when there is no such set or it has no sound.
    virtual bool GetAckSound(float random, int kind, std::string* sound, unsigned set) const;
    // Gun number `index` of the concrete record.
    virtual const SBaseGunRPGStats* GetGun(int index) const = 0;

    int32_t Type = 0;
    int32_t AIClass = 0;
    std::vector<std::string> AcksRefs;
    // Owned by the database.
    std::vector<const SAckRPGStats*> Acks;
    // One of the record's own guns, or null.
    const SBaseGunRPGStats* PrimaryGun = nullptr;
    int32_t PrimaryAmmo = 0;
    int32_t SecondaryAmmo = 0;
    float Sight = 0.0f;
    float SightPower = 1.0f;
    // The file's unit, then the game's.
    float Speed = 0.0f;
    float RotateSpeed = 0.0f;
    float Passability = 1.0f;
    int32_t Priority = 0;
    // Percent in the file, then a fraction.
    float Camouflage = 0.0f;
    int32_t ArmorMax = 0;
    int32_t ArmorMin = 0;
    // Seconds, then milliseconds.
    SConvertedValue<int32_t> UninstallRotate = {0.0f};
    SConvertedValue<int32_t> UninstallTransport = {0.0f};
    int32_t BoundTileRadius = 0;
    float Weight = 1.0f;
    float Price = 1.0f;
    CVec2 AABBCenter = {0.0f, 0.0f};
    CVec2 AABBHalfSize = {12.0f, 12.0f};
    // The bounding box as the file gave it.
    CVec2 RawAABBCenter = AABBCenter;
    CVec2 RawAABBHalfSize = AABBHalfSize;
    std::vector<SRect> AABB_As;
    std::vector<SRect> AABB_Ds;
    float SmallAABBCoeff = 1.0f;
    CBitArray Commands;
    CBitArray Exposures = CBitArray(ACTIONS_SIZE);
    CommandMask CommandsMask = {};
    CommandMask ExposuresMask = {};
    std::vector<std::vector<SAnimDesc>> AnimDescs;
};
