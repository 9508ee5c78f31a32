/*
 * Fixes the two shapes and runs the data set's writers one after another over the same folder. The
 * first failure stops the chain, and files written until then stay in the folder.
 */
#include "tools/mapgen/RandomMapData.h"

#include "tools/mapgen/GeneratorRecords.h"
#include "tools/mapgen/PatchMaps.h"
#include "tools/mapgen/SeasonFiles.h"

SRandomMapDataShape MiniatureRandomMapShape() { return {{2, 2}, {2, 1}}; }

SRandomMapDataShape TypicalRandomMapShape() { return {{8, 8}, {3, 3}}; }

bool WriteRandomMapData(const std::string& folder, const SRandomMapDataShape& shape) {
    // The graph first: a shape it refuses writes nothing.
    return WriteGraph(folder, shape) && WriteTemplate(folder, shape) && WriteChapterRecords(folder) &&
           WriteContainer(folder) && WriteFieldSets(folder) && WriteStripeDescriptions(folder) &&
           WriteSeasonFiles(folder) && WritePatchMaps(folder);
}
