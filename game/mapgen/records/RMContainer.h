#pragma once
// What a template-graph node may be filled with: the patches of the
// container and, for each of the four directions (0 North, 1 East, 2 South,
// 3 West), the indices of the patches that fit a node facing that way. The
// generator picks among the patches a direction and a place allow.
//
// Binary: 1 Patches (record list), 2 to 5 the directions North_0, East_90,
// South_180, West_270 (integer vectors), 6 Size (8 bytes), 7 Season,
// 8 SeasonFolder, 9 UsedScriptIDs, 10 UsedScriptAreas. XML: the same keys in
// the same order. Reading sets Season to 0 first, so a file without one
// reads as season 0.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/mapgen/placing/Patch.h"
#include "game/mapgen/records/IntPoint.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

constexpr int RM_DIRECTIONS = 4;

struct SRMContainer {
    std::vector<SRMPatch> Patches;
    std::array<std::vector<int32_t>, RM_DIRECTIONS> DirectionPatches;
    SIntPoint Size;
    int32_t Season = 0;
    std::string SeasonFolder;
    std::set<int32_t> UsedScriptIDs;
    std::set<std::string> UsedScriptAreas;

    SRMContainer() = default;
    SRMContainer(const SRMContainer&) = default;
    SRMContainer& operator=(const SRMContainer&) = default;
    virtual ~SRMContainer() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    // Appends to `out` the indices listed for `direction` whose patch fits
    // `place`: an empty place on either side fits any, otherwise the names
    // match without regard to case. Indices outside Patches are skipped.
    // Returns how many were appended; 0 for a null `out` or a direction
    // outside 0 to 3.
    int GetPatchesByPlace(int direction, const std::string& place, std::vector<int32_t>* out) const;
};
