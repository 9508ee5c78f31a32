/*
 * Draws the pictures pixel by pixel as 0xAARRGGBB values, rows top first, and encodes them in
 * memory; writing them to disk is left to the caller. The hill profile goes through EncodeTGA, the
 * tileset texture through the DDS encoder.
 */
#include "tools/mapgen/Pictures.h"

#include <algorithm>
#include <array>
#include <optional>

#include "outside/image/DDSWriter.h"
#include "outside/image/IImageProcessor.h"

namespace {

constexpr uint32_t PROFILE_BACKGROUND = 0xFFFFFFFF;
constexpr uint32_t PROFILE_CURVE = 0xFF000000;
constexpr uint8_t TGA_TRUE_COLOUR = 2;
constexpr uint8_t TGA_PIXEL_BITS = 32;
// Eight alpha bits, rows stored top first.
constexpr uint8_t TGA_DESCRIPTOR = 0x28;
constexpr int TILESET_TEXTURE_SIDE = 16;
// Indexed by quarter, which is also the tile's index in the tileset that SeasonFiles writes.
constexpr std::array<uint32_t, TILESET_TEXTURE_QUARTERS> TILE_COLOURS = {0xFF5A8C3C, 0xFF3C6428, 0xFFB4A078,
                                                                         0xFF787878};

void PutLittle16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

}  // namespace

std::vector<uint8_t> EncodeTGA(int width, int height, const std::vector<uint32_t>& pixels) {
    // The first 12 bytes of the 18-byte header; the sizes, pixel bits and descriptor that follow
    // fill the rest.
    std::vector<uint8_t> file = {0, 0, TGA_TRUE_COLOUR, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLittle16(file, width);
    PutLittle16(file, height);
    file.push_back(TGA_PIXEL_BITS);
    file.push_back(TGA_DESCRIPTOR);
    for (const uint32_t pixel : pixels) {
        // Blue, green, red, alpha.
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<uint8_t>(pixel >> shift & 0xFF));
    }
    return file;
}

std::vector<uint8_t> MakeHillProfileTGA(int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                 PROFILE_BACKGROUND);
    // A width of 1 or 2 would give a half of 0, by which the rise is divided.
    const int half = std::max(1, (width - 1) / 2);
    for (int x = 0; x < width; ++x) {
        // At 32 by 16, half is 15: column 0 rises 0 and lands in row 15, column 10 rises 10 and
        // lands in row 5, and columns 15 and 16 both reach row 0.
        const int fromEdge = std::min(x, width - 1 - x);
        const int rise = std::min(height - 1, fromEdge * (height - 1) / half);
        const int row = height - 1 - rise;
        pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            PROFILE_CURVE;
    }
    return EncodeTGA(width, height, pixels);
}

std::vector<uint8_t> MakeTilesetTextureDDS() {
    std::vector<uint32_t> pixels;
    const int half = TILESET_TEXTURE_SIDE / 2;
    for (int y = 0; y < TILESET_TEXTURE_SIDE; ++y) {
        // Half a side is 8 pixels, so x 3, y 12 gives 1 * 2 + 0, quarter 2 at the bottom left.
        for (int x = 0; x < TILESET_TEXTURE_SIDE; ++x)
            pixels.push_back(TILE_COLOURS[static_cast<size_t>((y / half) * 2 + x / half)]);
    }
    const SDDSLevel level{TILESET_TEXTURE_SIDE, TILESET_TEXTURE_SIDE, pixels};
    const std::optional<std::vector<uint8_t>> file =
        NImageFiles::EncodeDDS(TEXTURE_FORMAT_A8R8G8B8, std::span<const SDDSLevel>(&level, 1));
    return file.value_or(std::vector<uint8_t>{});
}
