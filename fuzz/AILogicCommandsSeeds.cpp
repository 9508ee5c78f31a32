// Writes the starting corpus of the AI-logic commands fuzz target into the
// folder given as the only argument.

#include "fuzz/AILogicCommandsSeedInputs.h"
#include "fuzz/FuzzSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    for (const auto& [name, bytes] : AILogicCommandsSeedInputs())
        WriteSeed(folder, name, bytes);
    return 0;
}
