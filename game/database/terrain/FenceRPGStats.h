#pragma once
// Fences, made of pieces. Each direction of a fence lists the pieces it is
// built from when whole (centres) and when damaged on the left, on the right
// or in the centre. A piece's code (FindStat, PickStat) names the direction
// by a bit of its low 16 bits and the list by a bit of its high part.

#include <array>
#include <cstdint>
#include <vector>

#include "game/database/stats/StaticObjectRPGStats.h"
#include "game/database/terrain/PartMasks.h"
#include "game/database/terrain/TerrainForms.h"

// The high part of a piece code: which list of a direction.
enum FENCE_LIST_CODE : int32_t {
    FENCE_CENTERS = 0x10000,
    FENCE_L_DAMAGES = 0x20000,
    FENCE_R_DAMAGES = 0x40000,
    FENCE_C_DAMAGES = 0x80000,
};

struct SFenceRPGStats : public SStaticObjectRPGStats {
    struct SStat : public SPartMasks {
        // The masks' keys, then "Index".
        void SerializeTree(IDataTree* tree);
        // Crc32 from 0 over the masks and Index.
        uint32_t CalcCheckSum() const;

        int32_t Index = 0;
    };

    struct SDir {
        // "Centers", "LDamages", "RDamages", "CDamages".
        void SerializeTree(IDataTree* tree);
        // Crc32 from 0 over the four lists in order.
        uint32_t CalcCheckSum() const;
        // The lists in code order: list j has the code 0x10000 << j.
        std::array<const std::vector<int32_t>*, 4> Lists() const;

        std::vector<int32_t> Centers;
        std::vector<int32_t> LDamages;
        std::vector<int32_t> RDamages;
        std::vector<int32_t> CDamages;
    };

    SFenceRPGStats() : SStaticObjectRPGStats("Fence") {}

    // The point conversion on both origins of every piece.
    void PostLoad() override;
    // Writing first sorts the pieces by ascending Index.
    int SerializeTree(IDataTree* tree) override;
    // Every piece's value, then every direction's, folded from 0, then
    // folded with the static-object value.
    int32_t CalcCheckSum() const override;

    // The masks of piece n; null when there is no piece n.
    const CVec2* GetOrigin(int n) const override;
    const CArray2D* GetPassability(int n) const override;
    const CVec2* GetVisOrigin(int n) const override;
    const CArray2D* GetVisibility(int n) const override;

    // The code of the first list (directions in order, lists in code order)
    // that holds the value: (1 << direction) | list code; NO_PART when none
    // does. Only the first 16 directions have codes.
    int32_t FindStat(int32_t value) const;
    // A piece number of the list the code names (the direction by the
    // highest set bit of its low 16 bits); NO_PART for a code that names no
    // list of the fence, or for an empty list.
    int32_t PickStat(int32_t code, unsigned* index) const;

    std::vector<SStat> Stats;
    std::vector<SDir> Dirs;
};
