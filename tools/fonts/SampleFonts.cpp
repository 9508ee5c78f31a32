/*
 * Makes the sample fonts in memory and then writes them out. WriteSampleFonts asks
 * MakeSampleFontFiles for all the files, which has each font drawn by RasteriseSampleFont and
 * encodes its metrics and its page. Nothing touches the disk until every font has succeeded, so a
 * missing font file or a failed encoding leaves the folder as it was.
 */
#include "tools/fonts/SampleFonts.h"

#include <fstream>

#include "outside/image/DDSWriter.h"
#include "outside/image/IImageProcessor.h"
#include "tools/fonts/FontWriter.h"
#include "tools/textures/SampleTextures.h"

namespace {

// Where Debian and Ubuntu, Arch, and Fedora put the font.
constexpr const char* DEJAVU_SANS_PLACES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
};

// Joined to a font's name, which has no trailing separator: "fonts\small" becomes
// "fonts\small\1.tfd".
constexpr char METRICS_EXT[] = "\\1.tfd";
constexpr char PAGE_TEXTURE[] = "\\1";

// Both ends are included. The counter is an int because a uint16_t would wrap round and never pass
// a `last` of 65535.
void AddRange(std::vector<uint16_t>& codes, uint16_t first, uint16_t last) {
    for (int code = first; code <= last; ++code)
        codes.push_back(static_cast<uint16_t>(code));
}

}  // namespace

std::vector<uint16_t> SampleFontCharacters() {
    std::vector<uint16_t> codes;
    // 95 codes here and 96 below; the control codes 127 to 159 between them are left out.
    AddRange(codes, 32, 126);
    AddRange(codes, 160, 255);
    return codes;
}

std::optional<std::filesystem::path> FindDejaVuSans() {
    for (const char* place : DEJAVU_SANS_PLACES) {
        // With an error code the check does not throw: a place that cannot be examined counts as
        // not found and the search goes on. The first match wins.
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error))
            return place;
    }
    return std::nullopt;
}

std::optional<SRasterFont> RasteriseSampleFont(const SSampleFont& font, std::string& error) {
    const std::optional<std::filesystem::path> fontFile = FindDejaVuSans();
    if (!fontFile) {
        error = "DejaVuSans.ttf is missing (Debian's package fonts-dejavu-core); looked for it as " +
                std::string(DEJAVU_SANS_PLACES[0]) + " and in the places other distributions use";
        return std::nullopt;
    }
    return RasteriseFont({fontFile->string(), font.pixelSize, font.extraLineSpacing, SAMPLE_FONT_DEFAULT_CHAR,
                          SampleFontCharacters()},
                         error);
}

std::optional<std::vector<SFontFile>> MakeSampleFontFiles(std::string& error) {
    std::vector<SFontFile> files;
    for (const SSampleFont& font : SAMPLE_FONTS) {
        const std::optional<SRasterFont> raster = RasteriseSampleFont(font, error);
        if (!raster)
            return std::nullopt;
        // Each font adds its metrics file and then its page, both under the same stem.
        files.push_back({font.name + std::string(METRICS_EXT), FontMetricsBytes(raster->metrics)});
        const SDDSLevel page{raster->pageWidth, raster->pageHeight, raster->pagePixels};
        // The page is the only level passed, so the texture has no smaller mip levels.
        std::optional<std::vector<uint8_t>> dds = NImageFiles::EncodeDDS(TEXTURE_FORMAT_A8R8G8B8, {&page, 1});
        if (!dds) {
            error = std::string(font.name) + ": the DDS writer refused the page";
            return std::nullopt;
        }
        files.push_back({font.name + std::string(PAGE_TEXTURE) + HIGH_QUALITY_SUFFIX, std::move(*dds)});
    }
    return files;
}

bool WriteSampleFonts(const std::filesystem::path& folder, std::string& error) {
    const std::optional<std::vector<SFontFile>> files = MakeSampleFontFiles(error);
    if (!files)
        return false;
    for (const SFontFile& file : *files) {
        // The names use backslashes, which outside Windows are ordinary characters: unconverted,
        // the whole name would become one file directly in `folder`.
        std::string relative = file.name;
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        const std::filesystem::path path = folder / relative;
        std::error_code ignored;
        // A failure here needs no check of its own, since the file then cannot be opened and the
        // test after closing reports it.
        std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        // Closing flushes what is still buffered, so the test must come after it to catch a write
        // that fails only then, as on a full disk.
        out.close();
        if (!out) {
            error = "cannot write " + path.string();
            // Stops at the first failure; files already written stay.
            return false;
        }
    }
    return true;
}
