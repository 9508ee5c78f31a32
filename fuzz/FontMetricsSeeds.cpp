// Writes the starting corpus of the font metrics fuzz target into the folder
// given as the only argument: the sample data's three fonts.

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    for (const char* size : {"small", "medium", "large"}) {
        std::ifstream file(std::string(SAMPLE_FONTS_FOLDER) + "/" + size + "/1.tfd", std::ios::binary);
        if (!file)
            return 1;
        WriteSeed(folder, size,
                  Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
    return 0;
}
