// Writes the starting corpus of the database cache's fuzz target, one cache
// per file, into the folder given as the only argument.

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ObjectsCacheSeedStamp.h"
#include "tests/support/ObjectsCacheBytes.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    WriteSeed(folder, "empty.gdb", CacheBytes(0, {}));
    WriteSeed(
        folder, "three.gdb",
        CacheBytes(OBJECTS_CACHE_SEED_STAMP, {Desc("T-34", "Units\\T34", 2, 1),
                                              Desc("Birch", "trees\\birch", 1, 10), Desc("", "", 77, 13)}));
    return 0;
}
