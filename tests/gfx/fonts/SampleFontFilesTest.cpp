// The sample data's fonts: the committed files are what our font maker
// writes now, and on each page every glyph lies in a cell of its own with
// empty pixels all round, so that drawing one never samples another.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/fonts/SampleFonts.h"

namespace {

const std::filesystem::path SOURCE_FOLDER = std::filesystem::path(SAMPLE_DATA_FOLDER) / "source";
constexpr char REMAKE[] = "run make_sample_fonts data/sample/source, then data/sample/make-pak";

// A file that cannot be opened reads as an empty string, so a missing committed file shows up as a
// difference from the one just made.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountFiles(const std::filesystem::path& folder) {
    int count = 0;
    // Subfolders are walked too, and their own entries are not counted. A folder that does not
    // exist makes the iterator throw.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// Font names use backslashes; "fonts\small" becomes "fonts/small" so that it works as a path on
// every platform.
std::string OnDisk(std::string name) {
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

TEST(SampleFontFilesTest, TheCommittedFontsAreWhatTheMakerWrites) {
    CTempFolder made;
    std::string error;
    ASSERT_TRUE(WriteSampleFonts(made.Path(), error)) << error;
    int files = 0;
    for (const SSampleFont& font : SAMPLE_FONTS) {
        for (const char* file : {"/1.tfd", "/1_h.dds"}) {
            const std::string relative = OnDisk(font.name) + file;
            ++files;
            ASSERT_TRUE(std::filesystem::is_regular_file(made.Path() / relative)) << relative;
            // Comparing inside EXPECT_TRUE makes a failure print the path and the remedy instead
            // of two binary files.
            EXPECT_TRUE(ReadFile(made.Path() / relative) == ReadFile(SOURCE_FOLDER / relative))
                << relative << ": " << REMAKE;
        }
    }
    // The loop looks only at the files it expects. The counts also catch extra ones, such as those
    // of a font that was dropped from SAMPLE_FONTS but is still in the source folder.
    EXPECT_EQ(CountFiles(made.Path()), files);
    EXPECT_EQ(CountFiles(SOURCE_FOLDER / "fonts"), files) << REMAKE;
}

struct SPixelRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The glyph's rectangle in whole pixels of the page, whose texture
// rectangle lies half a texel in from its corners.
SPixelRect CellOf(const SFontGlyph& glyph, const SRasterFont& font) {
    // On a page 128 pixels wide, a glyph of width 6 at pixel 10 has u1 = 10.5 / 128 and u2 = 16.5
    // / 128. Multiplying gives 10.5 and 16.5, and cutting off the fraction gives left 10 and right
    // 16, with right exclusive. The exact comparisons below hold because the caller has checked
    // that the page's sides are powers of two, so these divisions lose nothing.
    const auto width = static_cast<float>(font.pageWidth);
    const auto height = static_cast<float>(font.pageHeight);
    const auto texel = [](float coordinate, float side) { return static_cast<int>(coordinate * side); };
    const SPixelRect cell{texel(glyph.u1, width), texel(glyph.v1, height), texel(glyph.u2, width),
                          texel(glyph.v2, height)};
    EXPECT_EQ(static_cast<float>(cell.left) + 0.5f, glyph.u1 * width);
    EXPECT_EQ(static_cast<float>(cell.top) + 0.5f, glyph.v1 * height);
    EXPECT_EQ(static_cast<float>(cell.right) + 0.5f, glyph.u2 * width);
    EXPECT_EQ(static_cast<float>(cell.bottom) + 0.5f, glyph.v2 * height);
    return cell;
}

// A power of two has a single bit set, and subtracting 1 clears it: 128 & 127 is 0, but 96 & 95 is
// 64. Zero would pass the bit test and is ruled out first.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

TEST(SampleFontFilesTest, EveryGlyphHasACellOfItsOwnOnThePage) {
    for (const SSampleFont& font : SAMPLE_FONTS) {
        SCOPED_TRACE(font.name);
        std::string error;
        const std::optional<SRasterFont> raster = RasteriseSampleFont(font, error);
        ASSERT_TRUE(raster) << error;
        const SFontMetrics& metrics = raster->metrics;
        const SFontHeader& header = metrics.header;
        EXPECT_EQ(header.height, header.metric2 + header.metric3);
        EXPECT_GE(header.height, font.pixelSize);
        EXPECT_EQ(header.extraLineSpacing, font.extraLineSpacing);
        EXPECT_EQ(header.defaultChar, SAMPLE_FONT_DEFAULT_CHAR);
        EXPECT_EQ(metrics.characters.size(), SampleFontCharacters().size());
        const SFontGlyph& space = metrics.characters.at(' ');
        EXPECT_EQ(header.spaceWidth, space.A + space.B + space.C);
        ASSERT_TRUE(IsPowerOfTwo(raster->pageWidth) && IsPowerOfTwo(raster->pageHeight));

        // Each page pixel's cell, -1 for none.
        std::vector<int> owners(raster->pagePixels.size(), -1);
        auto owner = [&](int x, int y) -> int& {
            return owners[static_cast<size_t>(y * raster->pageWidth + x)];
        };
        std::vector<SPixelRect> cells;
        for (const auto& [code, glyph] : metrics.characters) {
            const float advance = glyph.A + glyph.B + glyph.C;
            EXPECT_EQ(advance, std::round(advance)) << code;
            EXPECT_EQ(glyph.B, glyph.W) << code;
            const SPixelRect cell = CellOf(glyph, *raster);
            EXPECT_EQ(cell.right - cell.left, glyph.W) << code;
            EXPECT_EQ(cell.bottom - cell.top, header.height) << code;
            // One free pixel on every side is needed for the spacing itself, and it also keeps the
            // ring walk further down, from left - 1 to right, inside the page.
            ASSERT_TRUE(cell.left >= 1 && cell.top >= 1 && cell.right + 1 <= raster->pageWidth &&
                        cell.bottom + 1 <= raster->pageHeight)
                << code;
            uint32_t ink = 0;
            for (int y = cell.top; y < cell.bottom; ++y) {
                for (int x = cell.left; x < cell.right; ++x) {
                    ASSERT_EQ(owner(x, y), -1) << code << " overlaps another cell at " << x << "," << y;
                    // The cell is added to the list only after this loop, so the list's present
                    // size is the index it will get.
                    owner(x, y) = static_cast<int>(cells.size());
                    ink += raster->pagePixels[static_cast<size_t>(y * raster->pageWidth + x)] >> 24;
                }
            }
            // A glyph with width must show something, and one without width covers no pixels and
            // so collects no ink.
            EXPECT_EQ(ink > 0, glyph.W > 0) << code;
            cells.push_back(cell);
        }
        for (const SPixelRect& cell : cells) {
            for (int y = cell.top - 1; y <= cell.bottom; ++y) {
                for (int x = cell.left - 1; x <= cell.right; ++x) {
                    const bool ring = y < cell.top || y == cell.bottom || x < cell.left || x == cell.right;
                    // Cells without width own no pixels and need no gap, so their surroundings may
                    // belong to a neighbour.
                    if (ring && cell.right > cell.left) {
                        ASSERT_EQ(owner(x, y), -1) << "no gap beside a cell at " << x << "," << y;
                    }
                }
            }
        }
        for (size_t i = 0; i < owners.size(); ++i) {
            const uint32_t pixel = raster->pagePixels[i];
            // Every pixel is white, even the empty ones; the glyph's shape is in the alpha byte
            // alone.
            ASSERT_EQ(pixel & 0x00FFFFFF, 0x00FFFFFFu) << "at " << i;
            if (owners[i] == -1) {
                ASSERT_EQ(pixel >> 24, 0u) << "ink outside every cell at " << i;
            }
        }

        for (const auto& [pair, value] : metrics.kerning) {
            // Both halves of the key, first code high and second code low, must have glyphs, or
            // the pair could never apply.
            EXPECT_TRUE(metrics.characters.contains(static_cast<uint16_t>(pair >> 16))) << pair;
            EXPECT_TRUE(metrics.characters.contains(static_cast<uint16_t>(pair & 0xFFFF))) << pair;
            EXPECT_TRUE(value != 0 && value == std::round(value)) << pair;
        }
    }
}

}  // namespace
