#pragma once
// Mines: an object with ground masks that carries the name of the weapon
// it goes off with, its weight and the model of the flag that marks it.
// Reference resolution finds the weapon record by that name.

#include <cstdint>
#include <string>

#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"

struct SMineRPGStats : public SObjectBaseRPGStats {
    SMineRPGStats() : SObjectBaseRPGStats("Mine") {}

    // The weapon named Weapon (a missing file still gives a record of
    // defaults); none when the database has no weapon of that name.
    void ResolveReferences(IObjectsDB* database) override;
    // Afterwards, reading or writing, HasWeight tells whether Weight is not 0.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over HasWeight and Weight, folded with the weapon's value
    // when the weapon is known, then with the object-base value.
    int32_t CalcCheckSum() const override;

    std::string Weapon = "generic";
    // Set by resolution; the database owns it.
    const SWeaponRPGStats* weaponRecord = nullptr;
    int32_t HasWeight = 0;
    float Weight = 0.0f;
    std::string FlagModel = "1";
};
