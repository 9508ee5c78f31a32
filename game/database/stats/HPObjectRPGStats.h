#pragma once
// Records of objects with hit points and armour on six sides.

#include <array>
#include <cstdint>
#include <vector>

#include "game/database/stats/CommonRPGStats.h"

// The armour of one side; in XML a chunk named after the side.
struct SArmor {
    int32_t MinArmor = 40;
    int32_t MaxArmor = 90;
    float Silhouette = 1.0f;

    void SerializeTree(IDataTree* tree);
};

constexpr int ARMOR_SIDES = 6;

// A side's armour from its least and greatest values, shared with the records
// whose sides are not these six defences.
// (minArmor + maxArmor) / 2, truncated toward zero.
int32_t AverageArmor(int32_t minArmor, int32_t maxArmor);
// minArmor when maxArmor < minArmor, without drawing; otherwise a value of
// minArmor to maxArmor drawn from the game's random generator.
int32_t RandomArmor(int32_t minArmor, int32_t maxArmor);

struct SHPObjectRPGStats : public SCommonRPGStats {
    using SCommonRPGStats::SCommonRPGStats;

    // Multiplies RepairCost by the global variable "RepairCostAdjust" when it exists.
    void PostLoad() override;
    // A MaxHP read below 1 or above 10000 (or no number) becomes 100.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over MaxHP, DamagedHPs, RepairCost and every side's
    // MinArmor, MaxArmor and Silhouette.
    int32_t CalcCheckSum() const override;

    // `side` lies in 0 to 5.
    // (MinArmor + MaxArmor) / 2, truncated toward zero.
    virtual int32_t GetArmor(int side) const;
    virtual int32_t GetMinArmor(int side) const;
    virtual int32_t GetMaxArmor(int side) const;
    // MinArmor when MaxArmor < MinArmor, without drawing; otherwise a value of
    // MinArmor to MaxArmor drawn from the game's random generator.
    virtual int32_t GetRandomArmor(int side) const;
    // Units and squads give this its meaning; null here.
    virtual const void* GetActionMask(int /*commands*/) const { return nullptr; }

    float MaxHP = 100.0f;
    std::vector<float> DamagedHPs;
    float RepairCost = 1.0f;
    std::array<SArmor, ARMOR_SIDES> defences;
};
