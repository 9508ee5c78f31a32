#pragma once
// Records of objects that stand on the map.

#include <cstdint>
#include <string>

#include "base/Vectors.h"
#include "game/database/stats/HPObjectRPGStats.h"

class CArray2D;

struct SStaticObjectRPGStats : public SHPObjectRPGStats {
    using SHPObjectRPGStats::SHPObjectRPGStats;

    // Inverts the four low bits of AIClasses.
    void PostLoad() override;
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from the hit-point value over AIClasses and Burn.
    int32_t CalcCheckSum() const override;

    // The ground masks of part n of the object and their origins; an object
    // of one part ignores n.
    virtual const CVec2* GetOrigin(int n) const = 0;
    virtual const CArray2D* GetPassability(int n) const = 0;
    virtual const CVec2* GetVisOrigin(int n) const = 0;
    virtual const CArray2D* GetVisibility(int n) const = 0;

    int32_t AIClasses = 0;
    bool Burn = false;
    std::string EffectExplosion;
    std::string EffectDeath;
};
