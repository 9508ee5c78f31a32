#pragma once
// Object footprints on the generator's occupancy grid: a byte per 32 × 32
// map units, indexed (column, row). The generator stamps the objects
// already on the map with one value, then tests each new object against the
// grid before stamping and adding it. An object has a footprint when its
// description (objects database, singleton 1) is of a kind that stands on
// the ground and its record has a passability mask for its frame; the
// mask's non-zero cells are its footprint, and every other object is
// skipped. Both operations reach only the cells that lie inside the clip
// rectangle and the grid, and fail before touching the grid when there is no
// database or no grid. Cells written before a failure stay written.

#include <cstdint>
#include <span>

#include "base/Array2D.h"
#include "base/IntRect.h"
#include "game/map/info/MapInfo.h"

using COccupancyGrid = CTArray2D<uint8_t>;

struct SFootprintTarget {
    uint8_t value = 0;
    COccupancyGrid* grid = nullptr;
};

struct SFootprintProbe {
    uint8_t value = 0;
    const COccupancyGrid* grid = nullptr;
    // Set when a footprint cell holds the value; once set, the next
    // footprint cell ends the test.
    bool hit = false;
};

// Writes the value into every footprint cell. Without allowPartial an
// object not wholly inside the clip rectangle makes it false; with it such
// an object is stamped over the inside part. True when all were handled.
bool StampFootprints(const SIntRect& clip, std::span<const SMapObjectInfo> objects,
                     const SFootprintTarget& target, bool allowPartial);

// True when no footprint cell holds the probe's value. False at the first
// footprint cell once hit is set (already set on entry included), and,
// without allowPartial, for an object not wholly inside the clip rectangle.
bool TestFootprints(const SIntRect& clip, std::span<const SMapObjectInfo> objects, SFootprintProbe& probe,
                    bool allowPartial);
