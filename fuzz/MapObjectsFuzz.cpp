// Reads arbitrary bytes as a map's objects chunk and its terrain and AI-general
// records, in the packed form through the structure saver and in the XML form
// through a data tree, and writes what it read back in both forms. Counts from
// the input never size a list beyond what the input holds, nor a grid beyond
// what a map can be.

#include <cstddef>
#include <cstdint>

#include "fuzz/MapObjectsForms.h"
#include "fuzz/MapTerrainForms.h"
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

void WriteBack(SMapObjectsChunk& chunk) {
    Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, chunk); });
    WriteTree([&](IDataTree* tree) { chunk.SerializeTree(tree); });
}

// Grids that the input sized but did not fill are left unwritten: writing
// millions of default elements tells nothing and only slows the run.
void WriteBack(SMapTerrainChunk& chunk, size_t inputSize) {
    const STerrainInfo& terrain = chunk.Terrain;
    if (terrain.patches.Count() + terrain.tiles.Count() + terrain.Altitudes.Count() > inputSize)
        return;
    Save([&](IStructureSaver* saver) { SerializeRecord(saver, MAP_TERRAIN_CHUNK, chunk); });
    WriteTree([&](IDataTree* tree) { chunk.SerializeTree(tree); });
}

// No grid is larger than a map can be, whatever the sizes read.
void CheckGridSizes(const STerrainInfo& terrain) {
    const size_t maxTiles = size_t{MAX_MAP_PATCHES} * PATCH_TILES;
    if (terrain.patches.Count() > size_t{MAX_MAP_PATCHES} * MAX_MAP_PATCHES ||
        terrain.tiles.Count() > maxTiles * maxTiles ||
        terrain.Altitudes.Count() > (maxTiles + 1) * (maxTiles + 1))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    const Bytes bytes(data, data + size);
    {
        SMapObjectsChunk chunk;
        SerializeRecord(Open(bytes).Get(), 1, chunk);
        size_t elements = 0;
        for (const SEntrenchmentInfo& entrenchment : chunk.Entrenchments)
            for (const std::vector<int>& section : entrenchment.Sections)
                elements += section.size();
        for (const std::vector<int>& bridge : chunk.Bridges)
            elements += bridge.size();
        chunk.ReinforcementGroup.Reinforcements.ForEach(
            [&](int, const SReinforcementGroup& group) { elements += group.Groups.size(); });
        // Every LinkID and group number came from four bytes of the input.
        if (elements * 4 > size)
            __builtin_trap();
        WriteBack(chunk);
    }
    {
        SMapTerrainChunk chunk;
        SerializeRecord(Open(bytes).Get(), MAP_TERRAIN_CHUNK, chunk);
        CheckGridSizes(chunk.Terrain);
        // Every tile word and vertex came from the stored block.
        if (chunk.Terrain.tiles.Count() * 2 > size || chunk.Terrain.Altitudes.Count() * 8 > size)
            __builtin_trap();
        WriteBack(chunk, size);
    }
    try {
        SMapObjectsChunk chunk;
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(data, size), DTM_READ, "base");
        chunk.SerializeTree(tree);
        WriteBack(chunk);
        SMapTerrainChunk terrain;
        terrain.SerializeTree(tree);
        CheckGridSizes(terrain.Terrain);
        WriteBack(terrain, size);
    } catch (const _com_error&) {
        // A document that does not parse; its readers report the failure.
    }
    return 0;
}
