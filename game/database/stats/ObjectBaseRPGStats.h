#pragma once
// Records of objects with passability and visibility masks, and the record
// of plain objects (trees, props, terrain objects and every kind without a
// record class of its own), which adds nothing.

#include <string>

#include "game/database/stats/Array2D.h"
#include "game/database/stats/StaticObjectRPGStats.h"

struct SObjectBaseRPGStats : public SStaticObjectRPGStats {
    using SStaticObjectRPGStats::SStaticObjectRPGStats;

    // Turns origin and VisOrigin into whole map points: each coordinate
    // times the square root of 2, plus 0.3, truncated toward zero.
    void PostLoad() override;
    // A coordinate of origin or VisOrigin read beyond 10000 either way
    // (or no number) becomes 0.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over passability, origin, visibility and VisOrigin,
    // folded with the static-object value.
    int32_t CalcCheckSum() const override;

    // One part: n is ignored.
    const CVec2* GetOrigin(int /*n*/) const override { return &origin; }
    const CArray2D* GetPassability(int /*n*/) const override { return &passability; }
    const CVec2* GetVisOrigin(int /*n*/) const override { return &VisOrigin; }
    const CArray2D* GetVisibility(int /*n*/) const override { return &visibility; }

    CArray2D passability;
    CVec2 origin = {0.0f, 0.0f};
    CArray2D visibility;
    CVec2 VisOrigin = {0.0f, 0.0f};
    std::string AmbientSound;
    std::string CycledSound;
};

struct SObjectRPGStats : public SObjectBaseRPGStats {
    SObjectRPGStats() : SObjectBaseRPGStats("ObjDesc") {}
};
