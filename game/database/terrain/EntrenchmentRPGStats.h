#pragma once
// Trenches, made of segments. The segment numbers of a trench are sorted
// into four kinds (lines, fire places, terminators, arcs), which the game
// asks for and picks from when it digs a trench.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/database/stats/HPObjectRPGStats.h"
#include "game/database/terrain/TerrainForms.h"

// Segment kinds as GetSegmentKind and PickSegment give and take them.
enum ENTRENCHMENT_SEGMENT_KIND : int32_t {
    ENTRENCHMENT_LINE = 1,
    ENTRENCHMENT_FIRE_PLACE = 2,
    ENTRENCHMENT_TERMINATOR = 4,
    ENTRENCHMENT_ARC = 8,
};

struct SEntrenchmentRPGStats : public SHPObjectRPGStats {
    struct SSegment {
        // Keys "Model", "FirePlace", "AABBCenter", "AABBHalfSize", "Coverage",
        // "SegmentType" (four raw bytes), "FirePlaces".
        void SerializeTree(IDataTree* tree);
        // The point conversion on every point; the half size's z scaled alike.
        void PostLoad();
        // Crc32 from 0 over all fields but Model.
        uint32_t CalcCheckSum() const;

        std::string Model;
        CVec2 FirePlace = {0.0f, 0.0f};
        CVec2 AABBCenter = {0.0f, 0.0f};
        CVec3 AABBHalfSize = {0.0f, 0.0f, 0.0f};
        float Coverage = 0.0f;
        std::vector<CVec2> FirePlaces;
        // 0 line, 1 fire place, 2 terminator, 3 arc: set from the lists.
        int32_t SegmentType = 0;
    };

    SEntrenchmentRPGStats();

    void PostLoad() override;
    // Afterwards, reading or writing, every segment named in a list takes
    // that list's SegmentType (lines first, arcs last).
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over the four lists, folded with every segment's value,
    // then with the hit-point value.
    int32_t CalcCheckSum() const override;

    // The first kind whose list holds the segment, or NO_PART.
    int32_t GetSegmentKind(int32_t segment) const;
    // A segment number of the kind's list (see PickNumber); NO_PART for
    // another kind or an empty list.
    int32_t PickSegment(int32_t kind, unsigned* index) const;

    std::vector<SSegment> Segments;
    std::vector<int32_t> Lines;
    std::vector<int32_t> FirePlaces;
    std::vector<int32_t> Terminators;
    std::vector<int32_t> Arcs;

private:
    // The lists in kind order: list i holds the kind 1 << i and SegmentType i.
    std::array<const std::vector<int32_t>*, 4> KindLists() const;
};
