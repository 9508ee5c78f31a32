#pragma once
// The shells a field set fills an area with, from its border inwards: a tile
// shell lays tiles chosen by weight over its width, an object shell scatters
// objects chosen by weight with its spacing and density.
//
// Tile shell: binary 1 Tiles, 2 Width; XML "Tiles", "Width".
// Object shell: binary 1 Objects, 2 Width, 3 BetweenDistance, 4 Ratio; XML
// the same names. Weighted lists in their own forms. A missing key, string
// or list leaves the member as it was; a missing number chunk reads as 0.

#include <cstdint>
#include <string>

#include "game/mapgen/placing/WeightVector.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SRMTileSetShell {
    CTWeightVector<int32_t> Tiles;  // terrain type indices of the tileset
    float Width = 0;

    SRMTileSetShell() = default;
    SRMTileSetShell(const SRMTileSetShell&) = default;
    SRMTileSetShell& operator=(const SRMTileSetShell&) = default;
    virtual ~SRMTileSetShell() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);
};

struct SRMObjectSetShell {
    CTWeightVector<std::string> Objects;  // object descriptions
    float Width = 0;
    int32_t BetweenDistance = 0;
    float Ratio = 0;

    SRMObjectSetShell() = default;
    SRMObjectSetShell(const SRMObjectSetShell&) = default;
    SRMObjectSetShell& operator=(const SRMObjectSetShell&) = default;
    virtual ~SRMObjectSetShell() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);
};
