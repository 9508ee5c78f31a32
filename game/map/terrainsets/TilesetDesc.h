#pragma once
// A map's tileset description: its terrain types, in the order that makes a
// type's position its terrain type index, each with its tile values, its
// priority at borders, the cross set its borders use and its game properties.
// Exchanged with the "tileset" node of the description file.

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/terrainsets/TileTypeDesc.h"

struct STerrTypeDesc final : STileTypeDesc {
    std::string name;
    int crosset = -1;   // entry of the crosset's crosses; -1 for none
    int priority = -1;  // the higher wins at borders
    float passability = 1.0f;
    int AIClasses = 0;
    bool MicroTexture = true;
    uint8_t SoilParams = 0;
    float SoundVolume = 1.0f;
    bool CanEntrench = true;
    std::string LoopedAmbientSound;
    std::string AmbientSound;

    void SerializeTree(IDataTree* tree) override;
};

struct STilesetDesc {
    std::string name;
    std::vector<STileMapsDesc> tilemaps;
    std::vector<STerrTypeDesc> terrtypes;

    void SerializeTree(IDataTree* tree);
};
