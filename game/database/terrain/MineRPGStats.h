#pragma once
// Mines: an object with ground masks that carries the name of the weapon
// it goes off with, its weight and the model of the flag that marks it.

#include <cstdint>
#include <string>

#include "game/database/stats/ObjectBaseRPGStats.h"

struct SMineRPGStats : public SObjectBaseRPGStats {
    SMineRPGStats() : SObjectBaseRPGStats("Mine") {}

    // Afterwards, reading or writing, HasWeight tells whether Weight is not 0.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over HasWeight and Weight, folded with the object-base value.
    int32_t CalcCheckSum() const override;

    std::string Weapon = "generic";
    int32_t HasWeight = 0;
    float Weight = 0.0f;
    std::string FlagModel = "1";
};
