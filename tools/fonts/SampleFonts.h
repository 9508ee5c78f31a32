#pragma once
// The sample data's fonts: DejaVu Sans, a free font, drawn by FreeType at
// three pixel sizes. A font named N is its metrics file N + "\1.tfd" and its
// glyph page, the texture N + "\1", which the graphics engine loads at
// texture quality 3 from N + "\1_h.dds". The same font file and FreeType
// always give the same bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/fonts/FontRasteriser.h"

struct SSampleFont {
    const char* name;
    int pixelSize;
    int extraLineSpacing;
};

constexpr SSampleFont SAMPLE_FONTS[] = {
    {"fonts\\small", 11, 1},
    {"fonts\\medium", 14, 1},
    {"fonts\\large", 20, 2},
};

// Drawn in every sample font: printable ASCII and the printable Latin-1
// characters from 160 up; '?' stands in for the others.
std::vector<uint16_t> SampleFontCharacters();
constexpr uint16_t SAMPLE_FONT_DEFAULT_CHAR = '?';

// DejaVuSans.ttf where the distribution's package puts it; nothing when it is
// in none of those places.
std::optional<std::filesystem::path> FindDejaVuSans();

// Nothing, with a message in `error`, when DejaVu Sans is missing or
// FreeType fails.
std::optional<SRasterFont> RasteriseSampleFont(const SSampleFont& font, std::string& error);

struct SFontFile {
    // Below the data folder, in the data's spelling: "fonts\medium\1.tfd".
    std::string name;
    std::vector<uint8_t> bytes;
};

// The metrics file and page of every sample font, as RasteriseSampleFont.
std::optional<std::vector<SFontFile>> MakeSampleFontFiles(std::string& error);
// Writes those files below `folder`, making the folders on their way; false,
// with a message in `error`, when one cannot be made or written.
bool WriteSampleFonts(const std::filesystem::path& folder, std::string& error);
