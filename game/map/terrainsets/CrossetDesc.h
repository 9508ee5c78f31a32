#pragma once
// A map's crosset description: for each terrain type's kind of border, the
// cross tiles laid over a lower-priority cell where a higher-priority type
// meets it. A cross holds its tiles by cross kind, so a complete one has
// twelve entries in kind order. Exchanged with the "crosset" node of the
// description file.

#include <string>
#include <vector>

#include "game/map/terrainsets/TileTypeDesc.h"

struct SCrossTileTypeDesc final : STileTypeDesc {
    std::string name;

    void SerializeTree(IDataTree* tree) override;
};

struct SCrossDesc {
    std::string name;
    std::vector<SCrossTileTypeDesc> crosstiles;  // by cross kind

    void SerializeTree(IDataTree* tree);
};

struct SCrossetDesc {
    std::vector<SCrossDesc> crosses;
    std::vector<STileMapsDesc> tilemaps;

    void SerializeTree(IDataTree* tree);
};
