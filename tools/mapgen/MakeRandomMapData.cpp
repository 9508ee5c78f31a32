// Writes a generator data set:
// make_random_map_data <folder> [miniature|typical], the miniature by default.

#include <cstdio>
#include <string>

#include "tools/mapgen/RandomMapData.h"

int main(int argc, char** argv) {
    // Any other argument count leaves the default here and is refused just below, before argv[1]
    // is read.
    const std::string kind = argc == 3 ? argv[2] : "miniature";
    if (argc < 2 || argc > 3 || (kind != "miniature" && kind != "typical")) {
        std::fputs("usage: make_random_map_data <folder> [miniature|typical]\n", stdout);
        return 2;
    }
    std::string folder = argv[1];
    // DataPath and the record names join with backslashes, so a folder typed with slashes is
    // turned to match: out/data becomes out\data.
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    const SRandomMapDataShape shape = kind == "typical" ? TypicalRandomMapShape() : MiniatureRandomMapShape();
    return WriteRandomMapData(folder, shape) ? 0 : 1;
}
