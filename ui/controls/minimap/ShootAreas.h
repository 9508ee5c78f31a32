#pragma once
// The shoot areas the mini-map's overlay shows: for each unit or group the
// interface-screens module sends, a list of areas, each a circle around a
// world point and, when its two angles differ, the two edges of a sector.
// The records are laid out as the sender passes them and kept as exact
// copies.

#include <cstdint>
#include <vector>

#include "kavio/IStructureSaver.h"

struct SShootArea {
    // 0 to 3; type 2 is never drawn.
    int32_t type;
    // In world units.
    float x;
    float y;
    // The sender's own; kept, never read here.
    float unused[2];
    // In world units.
    float radius;
    // 65536 to a turn, 0 along +y, growing toward -x; equal angles make a
    // whole circle without edges.
    uint16_t startAngle;
    uint16_t endAngle;
};
static_assert(sizeof(SShootArea) == 28, "senders pass areas 28 bytes apart");

struct SShootAreas final {
    static constexpr ChunkID CHUNK_AREAS = 1;

    // Reading answers -1, keeping the areas, when a stored area is not
    // exactly one record long; otherwise 0.
    virtual int Serialize(IStructureSaver* saver);

    std::vector<SShootArea> areas;
};
