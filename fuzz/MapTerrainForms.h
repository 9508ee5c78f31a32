#pragma once
// The terrain and AI-general records that the map-objects fuzz target reads
// beside the objects chunk and its seed program writes: the terrain's grids,
// roads and rivers and the AI general's sides, in the binary and the XML form.

#include "game/map/aigeneral/AIGeneralMapInfo.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/map/terrain/TerrainInfo.h"

// The chunk of the fuzz input that holds these records, beside the objects'.
constexpr ChunkID MAP_TERRAIN_CHUNK = 2;

struct SMapTerrainChunk {
    STerrainInfo Terrain;
    SAIGeneralMapInfo AIGeneral;

    int Serialize(IStructureSaver* saver) {
        SerializeRecord(saver, 1, Terrain);
        SerializeRecordAlt(saver, 21, AIGeneral);
        return 0;
    }
    int SerializeTree(IDataTree* tree) {
        SerializeTreeRecord(tree, "Terrain", Terrain);
        SerializeTreeRecordAltEntry(tree, "AIGeneral", AIGeneral);
        return 0;
    }
};
