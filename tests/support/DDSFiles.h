#pragma once
// DDS texture files made byte by byte, for the texture tests and the seeds
// of the texture fuzz target: a header holding the fields a reader looks
// at, then the levels, every byte a pattern of its level and offset so that
// a byte read into the wrong place shows. SampleDDSFiles gives the files
// both use, sound and damaged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/MemoryStreams.h"

constexpr uint32_t DDS_FLAG_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDS_PIXELS_ALPHA = 0x1;
constexpr uint32_t DDS_PIXELS_FOURCC = 0x4;
constexpr uint32_t DDS_PIXELS_RGB = 0x40;

constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t{static_cast<uint8_t>(code[0])} | uint32_t{static_cast<uint8_t>(code[1])} << 8 |
           uint32_t{static_cast<uint8_t>(code[2])} << 16 | uint32_t{static_cast<uint8_t>(code[3])} << 24;
}

struct SDDSFile {
    uint32_t width = 0;
    uint32_t height = 0;
    // Written with DDS_FLAG_MIPMAPCOUNT when not 0.
    uint32_t mipCount = 0;
    uint32_t pixelFlags = 0;
    uint32_t fourCC = 0;
    uint32_t rgbBits = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t magic = FourCC("DDS ");
};

// A packed pixel format as a file names it: flags beside DDPF_RGB, bits and
// channel masks.
struct SDDSPixels {
    uint32_t flags;
    uint32_t bits;
    uint32_t red, green, blue, alpha;
};

constexpr SDDSPixels DDS_A8R8G8B8 = {DDS_PIXELS_ALPHA, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
constexpr SDDSPixels DDS_A8B8G8R8 = {DDS_PIXELS_ALPHA, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
constexpr SDDSPixels DDS_X8R8G8B8 = {0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
constexpr SDDSPixels DDS_R8G8B8 = {0, 24, 0xFF0000, 0xFF00, 0xFF, 0};
constexpr SDDSPixels DDS_A1R5G5B5 = {DDS_PIXELS_ALPHA, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
constexpr SDDSPixels DDS_X1R5G5B5 = {0, 16, 0x7C00, 0x03E0, 0x001F, 0};
constexpr SDDSPixels DDS_A4R4G4B4 = {DDS_PIXELS_ALPHA, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
constexpr SDDSPixels DDS_R5G6B5 = {0, 16, 0xF800, 0x07E0, 0x001F, 0};
constexpr SDDSPixels DDS_B5G6R5 = {0, 16, 0x001F, 0x07E0, 0xF800, 0};

// A level as a file stores it: rows of pixels, or rows of 4 × 4 blocks.
struct SStoredLevel {
    size_t rowBytes = 0;
    int rows = 0;

    size_t Bytes() const { return rowBytes * static_cast<size_t>(rows); }
};

// `blockSide` 4 with 8 or 16 `blockBytes` for DXT, 1 with the pixel's bytes
// for the others.
inline std::vector<SStoredLevel> StoredLevels(uint32_t width, uint32_t height, int levels, uint32_t blockSide,
                                              size_t blockBytes) {
    std::vector<SStoredLevel> stored;
    for (int level = 0; level < levels; ++level) {
        const uint32_t levelWidth = std::max(1u, width >> level);
        const uint32_t levelHeight = std::max(1u, height >> level);
        stored.push_back({(levelWidth + blockSide - 1) / blockSide * blockBytes,
                          static_cast<int>((levelHeight + blockSide - 1) / blockSide)});
    }
    return stored;
}

// The pattern byte at `offset` of a level.
inline uint8_t LevelByte(int level, size_t offset) {
    return static_cast<uint8_t>(level * 53 + offset * 7 + offset / 256);
}

inline void AppendWord(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The magic and the 124-byte header.
inline Bytes DDSHeaderBytes(const SDDSFile& file) {
    Bytes bytes;
    AppendWord(bytes, file.magic);
    AppendWord(bytes, 124);
    AppendWord(bytes, 0x1007 | (file.mipCount != 0 ? DDS_FLAG_MIPMAPCOUNT : 0));
    AppendWord(bytes, file.height);
    AppendWord(bytes, file.width);
    AppendWord(bytes, 0);  // pitch or linear size
    AppendWord(bytes, 0);  // depth
    AppendWord(bytes, file.mipCount);
    bytes.resize(bytes.size() + 44);  // reserved
    AppendWord(bytes, 32);            // pixel-format size
    AppendWord(bytes, file.pixelFlags);
    AppendWord(bytes, file.fourCC);
    AppendWord(bytes, file.rgbBits);
    AppendWord(bytes, file.redMask);
    AppendWord(bytes, file.greenMask);
    AppendWord(bytes, file.blueMask);
    AppendWord(bytes, file.alphaMask);
    bytes.resize(128);  // the caps and the last reserved word
    return bytes;
}

// The header followed by the levels' pattern bytes.
inline Bytes DDSFileBytes(const SDDSFile& file, const std::vector<SStoredLevel>& levels) {
    Bytes bytes = DDSHeaderBytes(file);
    for (size_t level = 0; level < levels.size(); ++level)
        for (size_t offset = 0; offset < levels[level].Bytes(); ++offset)
            bytes.push_back(LevelByte(static_cast<int>(level), offset));
    return bytes;
}

inline SDDSFile DXTFile(uint32_t width, uint32_t height, uint32_t mipCount, const char (&code)[5]) {
    return {width, height, mipCount, DDS_PIXELS_FOURCC, FourCC(code)};
}

inline SDDSFile RGBFile(uint32_t width, uint32_t height, const SDDSPixels& pixels) {
    return {width,        height,      0,           DDS_PIXELS_RGB | pixels.flags, 0, pixels.bits, pixels.red,
            pixels.green, pixels.blue, pixels.alpha};
}

// One level of 2-byte pixels, of 4-byte pixels, and of DXT1 blocks.
inline std::vector<SStoredLevel> Levels16(uint32_t width, uint32_t height) {
    return StoredLevels(width, height, 1, 1, 2);
}
inline std::vector<SStoredLevel> Levels32(uint32_t width, uint32_t height) {
    return StoredLevels(width, height, 1, 1, 4);
}
inline std::vector<SStoredLevel> LevelsDXT1(uint32_t width, uint32_t height, int levels) {
    return StoredLevels(width, height, levels, 4, 8);
}

struct SSampleDDSFile {
    std::string name;
    Bytes bytes;
};

// Sound files of every pixel format a reader meets, and damaged ones.
inline std::vector<SSampleDDSFile> SampleDDSFiles() {
    const SDDSFile small = RGBFile(8, 4, DDS_A8R8G8B8);
    Bytes truncated = DDSFileBytes(small, Levels32(8, 4));
    truncated.pop_back();
    Bytes shortHeader = DDSHeaderBytes(small);
    shortHeader.resize(100);
    SDDSFile badMagic = small;
    badMagic.magic = FourCC("DDS_");
    return {
        {"dxt1_256x64_9_levels", DDSFileBytes(DXTFile(256, 64, 9, "DXT1"), LevelsDXT1(256, 64, 9))},
        {"dxt5_8x8_4_levels", DDSFileBytes(DXTFile(8, 8, 4, "DXT5"), StoredLevels(8, 8, 4, 4, 16))},
        {"a1r5g5b5", DDSFileBytes(RGBFile(8, 4, DDS_A1R5G5B5), Levels16(8, 4))},
        {"a4r4g4b4", DDSFileBytes(RGBFile(8, 4, DDS_A4R4G4B4), Levels16(8, 4))},
        {"r5g6b5", DDSFileBytes(RGBFile(8, 4, DDS_R5G6B5), Levels16(8, 4))},
        {"a8r8g8b8", DDSFileBytes(small, Levels32(8, 4))},
        {"x8r8g8b8", DDSFileBytes(RGBFile(8, 4, DDS_X8R8G8B8), Levels32(8, 4))},
        {"a8b8g8r8", DDSFileBytes(RGBFile(8, 4, DDS_A8B8G8R8), Levels32(8, 4))},
        {"r8g8b8", DDSFileBytes(RGBFile(8, 4, DDS_R8G8B8), StoredLevels(8, 4, 1, 1, 3))},
        {"x1r5g5b5", DDSFileBytes(RGBFile(8, 4, DDS_X1R5G5B5), Levels16(8, 4))},
        {"b5g6r5", DDSFileBytes(RGBFile(8, 4, DDS_B5G6R5), Levels16(8, 4))},
        {"unknown_fourcc", DDSFileBytes(DXTFile(8, 8, 1, "ATI2"), StoredLevels(8, 8, 1, 4, 16))},
        {"bad_magic", DDSFileBytes(badMagic, Levels32(8, 4))},
        {"short_header", shortHeader},
        {"truncated_level", truncated},
        {"mip_count_10_for_256", DDSFileBytes(DXTFile(256, 64, 10, "DXT1"), LevelsDXT1(256, 64, 10))},
        {"mip_count_1000", DDSFileBytes(DXTFile(256, 64, 1000, "DXT1"), LevelsDXT1(256, 64, 9))},
        {"width_0", DDSHeaderBytes(RGBFile(0, 4, DDS_A8R8G8B8))},
        {"height_65536", DDSHeaderBytes(RGBFile(4, 65536, DDS_A8R8G8B8))},
        {"width_8192_without_levels", DDSHeaderBytes(RGBFile(8192, 1, DDS_A8R8G8B8))},
    };
}
