// DDS textures: written one level deep in the three formats the graphics
// module reads for minimaps, read back with every stored level. The DXT
// blocks go through libsquish; the RGB formats are unpacked by their masks.

#include <squish.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kavio/IDataStream.h"
#include "outside/image/Image.h"
#include "outside/image/ImageProcessor.h"
#include "outside/image/MultiLevelImage.h"

namespace {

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
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;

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

constexpr SStoredFormat BLOCK_FORMATS[] = {
    {FourCC("DXT1"), squish::kDxt1, 0, 0, 0, 0, 0},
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

uint32_t GetDword(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void PutDword(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The sides are checked to be at most MAX_IMAGE_SIZE first, so even a 32-bit
// level's width * height * 4 cannot overflow.
size_t LevelBytes(const SStoredFormat& format, int width, int height) {
    if (format.squishFlags != 0) {
        const size_t blockBytes = format.squishFlags == squish::kDxt1 ? 8 : 16;
        return static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) * blockBytes;
    }
    return static_cast<size_t>(width) * static_cast<size_t>(height) * (format.bitCount / 8);
}

// A channel of n bits widened to 8 by repeating its bits, as the DXT
// decoder widens its colours; the top n bits of the result are the stored
// value, so a stored colour goes back out unchanged.
uint32_t WidenChannel(uint32_t pixel, uint32_t mask) {
    if (mask == 0)
        return 0xFF;
    const uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    const int bits = std::popcount(mask);
    uint32_t wide = 0;
    int filled = 0;
    for (; filled < 8; filled += bits)
        wide = wide << bits | value;
    return (wide >> (filled - 8)) & 0xFF;
}

uint32_t NarrowChannel(uint32_t colour, uint32_t mask) {
    const int bits = std::popcount(mask);
    return ((colour >> (8 - bits)) << std::countr_zero(mask)) & mask;
}

const SStoredFormat* FindFormat(const uint8_t* file) {
    const uint32_t flags = GetDword(file + AT_PIXEL_FORMAT_FLAGS);
    if ((flags & DDPF_FOURCC) != 0) {
        const uint32_t fourCC = GetDword(file + AT_FOURCC);
        for (const SStoredFormat& format : BLOCK_FORMATS) {
            if (format.fourCC == fourCC)
                return &format;
        }
        return nullptr;
    }
    if ((flags & DDPF_RGB) == 0)
        return nullptr;
    const uint32_t alphaMask = (flags & DDPF_ALPHAPIXELS) != 0 ? GetDword(file + AT_ALPHA_MASK) : 0;
    for (const SStoredFormat& format : RGB_FORMATS) {
        if (GetDword(file + AT_BIT_COUNT) == format.bitCount &&
            GetDword(file + AT_RED_MASK) == format.redMask &&
            GetDword(file + AT_GREEN_MASK) == format.greenMask &&
            GetDword(file + AT_BLUE_MASK) == format.blueMask && alphaMask == format.alphaMask)
            return &format;
    }
    return nullptr;
}

void DecodeLevel(const SStoredFormat& format, const uint8_t* data, int width, int height, uint32_t* pixels) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (format.squishFlags != 0) {
        std::vector<uint8_t> rgba(count * 4);
        squish::DecompressImage(rgba.data(), width, height, data, format.squishFlags);
        NImageFiles::FromRGBA(rgba.data(), count, pixels);
        return;
    }
    const size_t pixelBytes = format.bitCount / 8;
    for (size_t i = 0; i < count; ++i) {
        uint32_t stored = 0;
        for (size_t b = 0; b < pixelBytes; ++b)
            stored |= static_cast<uint32_t>(data[i * pixelBytes + b]) << (8 * b);
        pixels[i] = WidenChannel(stored, format.alphaMask) << 24 |
                    WidenChannel(stored, format.redMask) << 16 | WidenChannel(stored, format.greenMask) << 8 |
                    WidenChannel(stored, format.blueMask);
    }
}

}  // namespace

IMultiLevelImage* CImageProcessor::LoadTexture(IDataStream* stream) {
    const std::optional<std::vector<uint8_t>> read = NImageFiles::ReadRest(stream);
    if (!read || read->size() < DDS_FILE_HEADER_SIZE)
        return nullptr;
    const uint8_t* file = read->data();
    if (std::memcmp(file, DDS_MAGIC, DDS_MAGIC_SIZE) != 0 ||
        GetDword(file + AT_HEADER_SIZE) != DDS_HEADER_SIZE)
        return nullptr;
    const uint32_t width = GetDword(file + AT_WIDTH);
    const uint32_t height = GetDword(file + AT_HEIGHT);
    if (width < 1 || height < 1 || width > MAX_IMAGE_SIZE || height > MAX_IMAGE_SIZE)
        return nullptr;
    // Many writers leave the count at 0 for a single level.
    const uint32_t levels = std::max<uint32_t>(1, GetDword(file + AT_MIP_COUNT));
    if (levels > static_cast<uint32_t>(std::bit_width(std::max(width, height))))
        return nullptr;
    const SStoredFormat* format = FindFormat(file);
    if (format == nullptr)
        return nullptr;
    // Every level is checked against what is left before any is decoded.
    size_t at = DDS_FILE_HEADER_SIZE;
    for (uint32_t level = 0; level < levels; ++level) {
        const size_t bytes = LevelBytes(*format, std::max(1, static_cast<int>(width >> level)),
                                        std::max(1, static_cast<int>(height >> level)));
        if (read->size() - at < bytes)
            return nullptr;
        at += bytes;
    }
    auto image = std::make_unique<CMultiLevelImage>();
    at = DDS_FILE_HEADER_SIZE;
    for (uint32_t level = 0; level < levels; ++level) {
        const int levelWidth = std::max(1, static_cast<int>(width >> level));
        const int levelHeight = std::max(1, static_cast<int>(height >> level));
        DecodeLevel(*format, file + at, levelWidth, levelHeight, image->AddLevel(levelWidth, levelHeight));
        at += LevelBytes(*format, levelWidth, levelHeight);
    }
    return image.release();
}

bool CImageProcessor::SaveDDS(IDataStream* stream, IImage* image) {
    auto* converted = dynamic_cast<CImage*>(image);
    if (stream == nullptr || converted == nullptr)
        return false;
    const int width = converted->GetWidth();
    const int height = converted->GetHeight();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const uint32_t* pixels = converted->GetPixels();
    uint8_t header[DDS_FILE_HEADER_SIZE] = {};
    std::memcpy(header, DDS_MAGIC, DDS_MAGIC_SIZE);
    PutDword(header + AT_HEADER_SIZE, DDS_HEADER_SIZE);
    PutDword(header + AT_HEIGHT, static_cast<uint32_t>(height));
    PutDword(header + AT_WIDTH, static_cast<uint32_t>(width));
    PutDword(header + AT_MIP_COUNT, 1);
    PutDword(header + AT_PIXEL_FORMAT_SIZE, DDS_PIXEL_FORMAT_SIZE);
    PutDword(header + AT_CAPS, DDSCAPS_TEXTURE);
    const uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
    std::vector<uint8_t> body;
    switch (converted->GetTextureFormat()) {
        case TEXTURE_FORMAT_DXT1: {
            const std::vector<uint8_t> rgba = NImageFiles::ToRGBA(pixels, count);
            body.resize(static_cast<size_t>(squish::GetStorageRequirements(width, height, squish::kDxt1)));
            squish::CompressImage(rgba.data(), width, height, body.data(), squish::kDxt1);
            PutDword(header + AT_FLAGS, flags | DDSD_LINEARSIZE);
            PutDword(header + AT_PITCH, static_cast<uint32_t>(body.size()));
            PutDword(header + AT_PIXEL_FORMAT_FLAGS, DDPF_FOURCC);
            PutDword(header + AT_FOURCC, FourCC("DXT1"));
            break;
        }
        case TEXTURE_FORMAT_R5G6B5:
        case TEXTURE_FORMAT_A8R8G8B8: {
            const bool wide = converted->GetTextureFormat() == TEXTURE_FORMAT_A8R8G8B8;
            const SStoredFormat& format = wide ? A8R8G8B8 : R5G6B5;
            const size_t pixelBytes = format.bitCount / 8;
            body.resize(count * pixelBytes);
            for (size_t i = 0; i < count; ++i) {
                const uint32_t pixel = pixels[i];
                const uint32_t stored =
                    (format.alphaMask != 0 ? NarrowChannel(pixel >> 24, format.alphaMask) : 0) |
                    NarrowChannel(pixel >> 16 & 0xFF, format.redMask) |
                    NarrowChannel(pixel >> 8 & 0xFF, format.greenMask) |
                    NarrowChannel(pixel & 0xFF, format.blueMask);
                for (size_t b = 0; b < pixelBytes; ++b)
                    body[i * pixelBytes + b] = static_cast<uint8_t>(stored >> (8 * b));
            }
            PutDword(header + AT_FLAGS, flags | DDSD_PITCH);
            PutDword(header + AT_PITCH, static_cast<uint32_t>(static_cast<size_t>(width) * pixelBytes));
            PutDword(header + AT_PIXEL_FORMAT_FLAGS, wide ? DDPF_RGB | DDPF_ALPHAPIXELS : DDPF_RGB);
            PutDword(header + AT_BIT_COUNT, format.bitCount);
            PutDword(header + AT_RED_MASK, format.redMask);
            PutDword(header + AT_GREEN_MASK, format.greenMask);
            PutDword(header + AT_BLUE_MASK, format.blueMask);
            PutDword(header + AT_ALPHA_MASK, format.alphaMask);
            break;
        }
        default:
            return false;
    }
    return NImageFiles::WriteAll(stream, header, sizeof(header)) &&
           NImageFiles::WriteAll(stream, body.data(), body.size());
}
