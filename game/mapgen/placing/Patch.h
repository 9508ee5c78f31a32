#pragma once
// A patch is a small map that a container offers for a template-graph node;
// the generator copies the one it picks into the map as a placed patch,
// which adds where it went and the free ends of its rivers and roads that
// the graph's links may still join. Copies are member by member, both lists
// of link points element by element.

#include <cstdint>
#include <string>
#include <vector>

#include "game/mapgen/placing/LinkPoint.h"
#include "game/mapgen/records/IntPoint.h"

struct SRMPatch {
    // In terrain patches of 16 tiles.
    SIntPoint Size;
    // The patch's map file.
    std::string FileName;
    // The place the patch belongs to; empty for any place.
    std::string Place;
};

struct SRMPlacedPatch : public SRMPatch {
    SRMPlacedPatch() = default;
    explicit SRMPlacedPatch(const SRMPatch& patch) : SRMPatch(patch) {}

    // The tile at which the patch's first corner lies on the map.
    int32_t x = 0;
    int32_t y = 0;
    std::vector<SRMLinkPoint> RiverPoints;
    std::vector<SRMLinkPoint> RoadPoints;
};
