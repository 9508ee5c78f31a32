// Writes the sample data's fonts into its source folder: make_sample_fonts
// <folder> gives <folder>/fonts/medium/1.tfd and 1_h.dds, and so on.

#include <cstdio>
#include <string>

#include "tools/fonts/SampleFonts.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_sample_fonts <folder>\n", stdout);
        return 2;
    }
    std::string error;
    if (!WriteSampleFonts(argv[1], error)) {
        std::printf("make_sample_fonts: %s\n", error.c_str());
        return 1;
    }
    for (const SSampleFont& font : SAMPLE_FONTS)
        std::printf("%s: DejaVu Sans at %d px\n", font.name, font.pixelSize);
    return 0;
}
