#pragma once
// How the minimap of a generated map is drawn: one layer description per
// layer image (0 bridges, 1 buildings, 2 rivers, 3 roads of type 3, 4 other
// roads, 5 woods, 6 terrain) and the settings the layers share. A season
// keeps it in "<SeasonFolder>minimap.xml", element
// "MiniMapCreationParameters" under the root "base".
//
// Binary: 1 Layers (each layer an occurrence of chunk 1 inside it),
// 3 WoodRadius, 4 TerrainShadeRatio (4 bytes each),
// 5 ShowAllBuildingsPassability, 6 ShowTerrainShades (1 byte each),
// 7 MinAlpha, 8 BridgeWidth (4 bytes each); chunk 2 is not used and a stray
// one is ignored. XML: "Layers" a container whose items each hold a layer's
// keys, the rest as attributes.

#include <cstdint>
#include <string>
#include <vector>

#include "game/mapgen/records/MiniMapLayer.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// The element of the season's minimap file that holds the record.
constexpr const char* MINIMAP_PARAMETERS_ELEMENT = "MiniMapCreationParameters";

struct SRMMiniMapCreateParameter {
    std::vector<SMiniMapLayer> Layers;
    int32_t WoodRadius = 0;  // pixels of each wood's disc
    float TerrainShadeRatio = 0;
    bool ShowAllBuildingsPassability = false;
    bool ShowTerrainShades = false;
    int32_t MinAlpha = 0;     // colours and pixels below it count as empty
    int32_t BridgeWidth = 0;  // pixels; 0: the widest span's own width

    SRMMiniMapCreateParameter() = default;
    SRMMiniMapCreateParameter(const SRMMiniMapCreateParameter&) = default;
    SRMMiniMapCreateParameter& operator=(const SRMMiniMapCreateParameter&) = default;
    virtual ~SRMMiniMapCreateParameter() = default;

    // Both return 0. Reading a "Layers" container or chunk replaces the
    // layers by as many fresh ones as it holds.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    bool operator==(const SRMMiniMapCreateParameter&) const = default;
};

// The minimap parameter file of the season whose terrain-set folder is
// `seasonFolder` (which ends in its separator).
std::string MiniMapParametersFileName(const std::string& seasonFolder);
