#pragma once
// The record of one foot soldier: the unit record with infantry guns, the
// limits of where it can shoot and how fast it walks and crawls. Its armour
// is one number for every side, and it reports none through the armour
// operations.
//
// PostLoad, after the unit conversion, takes away the commands a soldier
// never has, picks its primary guns and the kinds of shells it can choose
// among, and gives every soldier but a sniper the commands of a rifleman.

#include <cstdint>
#include <vector>

#include "game/database/stats/UnitBaseRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"

struct SInfantryRPGStats : public SUnitBaseRPGStats {
    struct SGun : public SBaseGunRPGStats {};

    SInfantryRPGStats();
    // PrimaryGun points into Guns: a converted record is not copied.
    SInfantryRPGStats(const SInfantryRPGStats&) = delete;
    SInfantryRPGStats& operator=(const SInfantryRPGStats&) = delete;

    void PostLoad() override;
    // The acknowledgement sets, then every gun's weapon.
    void ResolveReferences(IObjectsDB* database) override;
    // "Armor" is ArmorMax; both ways ArmorMin then equals it.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over the attack limits and speeds, folded with each gun's
    // value, then with the unit value.
    int32_t CalcCheckSum() const override;

    int32_t GetArmor(int /*side*/) const override { return 0; }
    int32_t GetMinArmor(int /*side*/) const override { return 0; }
    int32_t GetMaxArmor(int /*side*/) const override { return 0; }
    int32_t GetRandomArmor(int /*side*/) const override { return 0; }
    // Null for an index outside Guns.
    const SBaseGunRPGStats* GetGun(int index) const override;

    std::vector<SGun> Guns = std::vector<SGun>(1);
    bool CanAttackUp = true;
    bool CanAttackDown = true;
    float WalkSpeed = 1.0f;
    float CrawlSpeed = 1.0f;
};
