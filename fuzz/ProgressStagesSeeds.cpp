// Writes the starting corpus of the progress-stages fuzz target into the
// folder given as the only argument: a stage file with movies and captions.

#include <string>

#include "fuzz/FuzzSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    WriteSeed(
        folder, "progress.xml",
        "<?xml version=\"1.0\"?><base>"
        "<Load><item TextAlign=\"1\" TextColor=\"-1\" FontSize=\"2\"><MovieName>load.bik</MovieName>"
        "<TextSource>caption</TextSource><TextTop x=\"0.1\" y=\"0.8\"/><TextBottom x=\"0.9\" y=\"1\"/></item>"
        "<item><MovieName>other.bik</MovieName></item></Load>"
        "<MapGen><item><MovieName>map.bik</MovieName></item></MapGen><Connecting/></base>");
    return 0;
}
