/*
 * Encodes a chain of mip levels as a DDS file in memory. EncodeDDS picks the stored format and
 * checks the chain, and only then does EncodeChain size the buffer, write the header and append
 * each level. The encoding helpers do no checks of their own and rely on that order. LevelBytes
 * gives both the buffer size and each level's offset, so the two cannot disagree.
 */
#include "outside/image/DDSWriter.h"

#include <squish.h>

#include <bit>
#include <cstddef>
#include <cstring>

#include "outside/image/DDSLayout.h"
#include "outside/image/ImageProcessor.h"
#include "outside/image/RGBABytes.h"

namespace NDDSLayout {
namespace {

const SStoredFormat* StoredFormat(int textureFormat) {
    switch (textureFormat) {
        case TEXTURE_FORMAT_DXT1:
            return &DXT1;
        case TEXTURE_FORMAT_R5G6B5:
            return &R5G6B5;
        case TEXTURE_FORMAT_A8R8G8B8:
            return &A8R8G8B8;
        default:
            return nullptr;
    }
}

bool IsMipChain(std::span<const SDDSLevel> levels) {
    if (levels.empty() || !NImageFiles::IsImageSize(levels[0].width, levels[0].height))
        return false;
    const auto width = static_cast<uint32_t>(levels[0].width);
    const auto height = static_cast<uint32_t>(levels[0].height);
    // An 8 by 2 image holds at most 4 levels: 8x2, 4x1, 2x1 and 1x1; a chain that stops earlier
    // passes too. The limit also keeps the shifts in LevelSide below 32.
    if (levels.size() > MaxLevels(width, height))
        return false;
    for (uint32_t level = 0; level < levels.size(); ++level) {
        const SDDSLevel& each = levels[level];
        if (each.width != LevelSide(width, level) || each.height != LevelSide(height, level) ||
            each.pixels.size() != static_cast<size_t>(each.width) * static_cast<size_t>(each.height))
            return false;
    }
    return true;
}

// Keeps the top bits of an 8-bit channel and moves them under the mask: 0xF800 has 5 bits, so 200
// >> 3 is 25, and 25 << 11 is 0xC800. The mask must not be zero, as the shift would then be 32,
// which is undefined for a 32-bit value.
uint32_t NarrowChannel(uint32_t colour, uint32_t mask) {
    const int bits = std::popcount(mask);
    return ((colour >> (8 - bits)) << std::countr_zero(mask)) & mask;
}

void EncodeLevel(const SStoredFormat& format, const SDDSLevel& level, uint8_t* stored) {
    if (format.squishFlags != 0) {
        const std::vector<uint8_t> rgba = NImageFiles::ToRGBA(level.pixels.data(), level.pixels.size());
        squish::CompressImage(rgba.data(), level.width, level.height, stored, format.squishFlags);
        return;
    }
    const size_t pixelBytes = format.bitCount / 8;
    for (size_t i = 0; i < level.pixels.size(); ++i) {
        const uint32_t pixel = level.pixels[i];
        // Pixels hold alpha in the top byte, then red, green and blue. A format without alpha
        // skips that channel, since NarrowChannel cannot take a zero mask.
        const uint32_t packed = (format.alphaMask != 0 ? NarrowChannel(pixel >> 24, format.alphaMask) : 0) |
                                NarrowChannel(pixel >> 16 & 0xFF, format.redMask) |
                                NarrowChannel(pixel >> 8 & 0xFF, format.greenMask) |
                                NarrowChannel(pixel & 0xFF, format.blueMask);
        // Low byte first: opaque red 0xFFFF0000 becomes 0xF800 in R5G6B5 and is stored as 00 F8.
        for (size_t b = 0; b < pixelBytes; ++b)
            stored[i * pixelBytes + b] = static_cast<uint8_t>(packed >> (8 * b));
    }
}

// Fields not written here keep the buffer's content, so the header must arrive zeroed, as it does
// in EncodeChain's new vector.
void WriteHeader(const SStoredFormat& format, const SDDSLevel& top, uint32_t levelCount, uint8_t* header) {
    std::memcpy(header, DDS_MAGIC, DDS_MAGIC_SIZE);
    PutDword(header + AT_HEADER_SIZE, DDS_HEADER_SIZE);
    PutDword(header + AT_HEIGHT, static_cast<uint32_t>(top.height));
    PutDword(header + AT_WIDTH, static_cast<uint32_t>(top.width));
    PutDword(header + AT_MIP_COUNT, levelCount);
    PutDword(header + AT_PIXEL_FORMAT_SIZE, DDS_PIXEL_FORMAT_SIZE);
    PutDword(header + AT_CAPS,
             levelCount > 1 ? DDSCAPS_TEXTURE | DDSCAPS_COMPLEX | DDSCAPS_MIPMAP : DDSCAPS_TEXTURE);
    const uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
    if (format.squishFlags != 0) {
        PutDword(header + AT_FLAGS, flags | DDSD_LINEARSIZE);
        // For blocks this field holds the size of all of level 0, in whole 4 by 4 blocks: 5 by 5
        // in DXT1 takes 2 * 2 * 8 = 32 bytes.
        PutDword(header + AT_PITCH, static_cast<uint32_t>(LevelBytes(format, top.width, top.height)));
        PutDword(header + AT_PIXEL_FORMAT_FLAGS, DDPF_FOURCC);
        PutDword(header + AT_FOURCC, format.fourCC);
        return;
    }
    PutDword(header + AT_FLAGS, flags | DDSD_PITCH);
    // For packed pixels it is the bytes of one row: width 10 in R5G6B5 gives 20.
    PutDword(header + AT_PITCH, static_cast<uint32_t>(top.width) * (format.bitCount / 8));
    PutDword(header + AT_PIXEL_FORMAT_FLAGS, format.alphaMask != 0 ? DDPF_RGB | DDPF_ALPHAPIXELS : DDPF_RGB);
    PutDword(header + AT_BIT_COUNT, format.bitCount);
    PutDword(header + AT_RED_MASK, format.redMask);
    PutDword(header + AT_GREEN_MASK, format.greenMask);
    PutDword(header + AT_BLUE_MASK, format.blueMask);
    PutDword(header + AT_ALPHA_MASK, format.alphaMask);
}

// The levels are a checked chain, so every size below is known to fit.
std::vector<uint8_t> EncodeChain(const SStoredFormat& format, std::span<const SDDSLevel> levels) {
    size_t size = DDS_FILE_HEADER_SIZE;
    for (const SDDSLevel& level : levels)
        size += LevelBytes(format, level.width, level.height);
    std::vector<uint8_t> file(size);
    WriteHeader(format, levels[0], static_cast<uint32_t>(levels.size()), file.data());
    size_t at = DDS_FILE_HEADER_SIZE;
    for (const SDDSLevel& level : levels) {
        EncodeLevel(format, level, file.data() + at);
        at += LevelBytes(format, level.width, level.height);
    }
    return file;
}

}  // namespace
}  // namespace NDDSLayout

std::optional<std::vector<uint8_t>> NImageFiles::EncodeDDS(int textureFormat,
                                                           std::span<const SDDSLevel> levels) {
    const NDDSLayout::SStoredFormat* format = NDDSLayout::StoredFormat(textureFormat);
    if (format == nullptr || !NDDSLayout::IsMipChain(levels))
        return std::nullopt;
    return NDDSLayout::EncodeChain(*format, levels);
}
