#pragma once
// How an area of a generated map is filled: its tile shells, its object
// shells and the height profile picture that raises its ground. The
// generator loads field sets by name, repairs their tile indices against the
// map's tileset, and hands them to the filling steps.
//
// Binary: 1 ObjectsShells, 2 TilesShells (record lists), 3 ProfileFileName
// (string), 4 Height (4 bytes), 5 PatternSize (8 bytes), 6 PositiveRatio,
// 7 Season (4 bytes each), 8 SeasonFolder (string). XML: the same names,
// the shells as containers of items, PatternSize with "x" and "y". A missing
// key, string or list leaves the member as it was; a missing number chunk
// reads as 0.

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/terrainsets/TilesetDesc.h"
#include "game/mapgen/records/IntPoint.h"
#include "game/mapgen/records/RMSetShells.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// The element of a field set in its file.
constexpr const char* FIELD_SET_ELEMENT = "FieldSet";

struct SRMFieldSet {
    std::vector<SRMObjectSetShell> ObjectsShells;
    std::vector<SRMTileSetShell> TilesShells;
    std::string ProfileFileName;  // without ".tga"
    float Height = 4.0f;          // 0 or less: the field set makes no heights
    SIntPoint PatternSize = {2, 5};
    float PositiveRatio = 0.5f;
    int32_t Season = 0;
    std::string SeasonFolder;

    SRMFieldSet() = default;
    SRMFieldSet(const SRMFieldSet&) = default;
    SRMFieldSet& operator=(const SRMFieldSet&) = default;
    virtual ~SRMFieldSet() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    // A tile that is no terrain type of the tileset becomes `defaultTile`
    // when that one is; otherwise its weight drops to 0 and it stays in the
    // list, never to be chosen.
    void ValidateTileIndices(const STilesetDesc& tileset, int32_t defaultTile);
};
