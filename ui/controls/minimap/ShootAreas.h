#pragma once
// How the mini-map's overlay shows a shoot area (SShootArea, in
// ui/IUIMiniMap.h): the colours of its type and the directions of its
// sector's edges.

#include <cstdint>

struct SShootAreaColours {
    uint16_t circle;
    uint16_t sector;
};

// Null for a type that is never drawn: 2, and any outside 0 to 3.
const SShootAreaColours* FindShootAreaColours(int32_t type);
// A sector angle as a direction in radians: 0 along +y, a quarter turn
// later along -x.
double SectorDirection(uint16_t angle);
