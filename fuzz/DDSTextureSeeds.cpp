// Writes the starting corpus of the DDS texture fuzz target into the folder
// given as the only argument: the texture tests' sample files, sound and
// damaged.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/support/DDSFiles.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    for (const SSampleDDSFile& sample : SampleDDSFiles())
        WriteSeed(folder, sample.name + ".dds", sample.bytes);
    return 0;
}
