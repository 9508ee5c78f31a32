#pragma once
// The DDS file as the image processor reads it and the DDS writer writes it:
// the "DDS " magic, a 124-byte header of little-endian words, then level 0
// and each smaller level, packed without gaps. Private to the image module
// and the writer; the graphics engine reads the same fields.

#include <squish.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace NDDSLayout {

constexpr uint8_t DDS_MAGIC[4] = {'D', 'D', 'S', ' '};
constexpr size_t DDS_MAGIC_SIZE = 4;
constexpr uint32_t DDS_HEADER_SIZE = 124;
constexpr uint32_t DDS_PIXEL_FORMAT_SIZE = 32;
constexpr size_t DDS_FILE_HEADER_SIZE = DDS_MAGIC_SIZE + DDS_HEADER_SIZE;

// Offsets in the file, magic included.
constexpr size_t AT_HEADER_SIZE = 4;
constexpr size_t AT_FLAGS = 8;
constexpr size_t AT_HEIGHT = 12;
constexpr size_t AT_WIDTH = 16;
constexpr size_t AT_PITCH = 20;
constexpr size_t AT_MIP_COUNT = 28;
constexpr size_t AT_PIXEL_FORMAT_SIZE = 76;
constexpr size_t AT_PIXEL_FORMAT_FLAGS = 80;
constexpr size_t AT_FOURCC = 84;
constexpr size_t AT_BIT_COUNT = 88;
constexpr size_t AT_RED_MASK = 92;
constexpr size_t AT_GREEN_MASK = 96;
constexpr size_t AT_BLUE_MASK = 100;
constexpr size_t AT_ALPHA_MASK = 104;
constexpr size_t AT_CAPS = 108;

constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;

constexpr uint32_t FourCC(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[3])) << 24;
}

// A stored pixel format: DXT blocks (squish flags set), or packed RGB
// pixels of bitCount bits with a mask per channel.
struct SStoredFormat {
    uint32_t fourCC;
    int squishFlags;
    uint32_t bitCount;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;
};

constexpr SStoredFormat DXT1 = {FourCC("DXT1"), squish::kDxt1, 0, 0, 0, 0, 0};
constexpr SStoredFormat BLOCK_FORMATS[] = {
    DXT1,
    // DXT2 and DXT4 store premultiplied colours in the blocks of DXT3 and
    // DXT5; they are handed on as stored.
    {FourCC("DXT2"), squish::kDxt3, 0, 0, 0, 0, 0},
    {FourCC("DXT3"), squish::kDxt3, 0, 0, 0, 0, 0},
    {FourCC("DXT4"), squish::kDxt5, 0, 0, 0, 0, 0},
    {FourCC("DXT5"), squish::kDxt5, 0, 0, 0, 0, 0},
};

constexpr SStoredFormat A8R8G8B8 = {0, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
constexpr SStoredFormat R5G6B5 = {0, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
constexpr SStoredFormat RGB_FORMATS[] = {
    A8R8G8B8,
    {0, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},  // A1R5G5B5
    {0, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},  // A4R4G4B4
    R5G6B5,
};

inline uint32_t GetDword(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline void PutDword(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The side of a level: halved per level, never below 1.
inline int LevelSide(uint32_t side, uint32_t level) { return std::max(1, static_cast<int>(side >> level)); }

// The most levels an image of these sides holds: down to 1 by 1.
inline uint32_t MaxLevels(uint32_t width, uint32_t height) {
    return static_cast<uint32_t>(std::bit_width(std::max(width, height)));
}

// The sides are checked to be at most MAX_IMAGE_SIZE first, so even a 32-bit
// level's width * height * 4 cannot overflow.
inline size_t LevelBytes(const SStoredFormat& format, int width, int height) {
    if (format.squishFlags != 0) {
        const size_t blockBytes = format.squishFlags == squish::kDxt1 ? 8 : 16;
        return static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) * blockBytes;
    }
    return static_cast<size_t>(width) * static_cast<size_t>(height) * (format.bitCount / 8);
}

}  // namespace NDDSLayout
