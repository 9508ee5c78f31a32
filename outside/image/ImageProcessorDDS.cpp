// DDS textures: read back with every stored level, and written one level
// deep through the DDS writer in the three formats the graphics module reads
// for minimaps. The DXT blocks go through libsquish; the RGB formats are
// unpacked by their masks.

#include <squish.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kavio/IDataStream.h"
#include "outside/image/DDSLayout.h"
#include "outside/image/DDSWriter.h"
#include "outside/image/Image.h"
#include "outside/image/ImageProcessor.h"
#include "outside/image/MultiLevelImage.h"
#include "outside/image/RGBABytes.h"

namespace NDDSLayout {
namespace {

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

// Null for a file that is damaged, short or of another format.
CMultiLevelImage* DecodeFile(const std::vector<uint8_t>& read) {
    if (read.size() < DDS_FILE_HEADER_SIZE)
        return nullptr;
    const uint8_t* file = read.data();
    if (std::memcmp(file, DDS_MAGIC, DDS_MAGIC_SIZE) != 0 ||
        GetDword(file + AT_HEADER_SIZE) != DDS_HEADER_SIZE)
        return nullptr;
    const uint32_t width = GetDword(file + AT_WIDTH);
    const uint32_t height = GetDword(file + AT_HEIGHT);
    if (width < 1 || height < 1 || width > MAX_IMAGE_SIZE || height > MAX_IMAGE_SIZE)
        return nullptr;
    // Many writers leave the count at 0 for a single level.
    const uint32_t levels = std::max<uint32_t>(1, GetDword(file + AT_MIP_COUNT));
    if (levels > MaxLevels(width, height))
        return nullptr;
    const SStoredFormat* format = FindFormat(file);
    if (format == nullptr)
        return nullptr;
    // Every level is checked against what is left before any is decoded.
    size_t at = DDS_FILE_HEADER_SIZE;
    for (uint32_t level = 0; level < levels; ++level) {
        const size_t bytes = LevelBytes(*format, LevelSide(width, level), LevelSide(height, level));
        if (read.size() - at < bytes)
            return nullptr;
        at += bytes;
    }
    auto image = std::make_unique<CMultiLevelImage>();
    at = DDS_FILE_HEADER_SIZE;
    for (uint32_t level = 0; level < levels; ++level) {
        const int levelWidth = LevelSide(width, level);
        const int levelHeight = LevelSide(height, level);
        DecodeLevel(*format, file + at, levelWidth, levelHeight, image->AddLevel(levelWidth, levelHeight));
        at += LevelBytes(*format, levelWidth, levelHeight);
    }
    return image.release();
}

}  // namespace
}  // namespace NDDSLayout

IMultiLevelImage* CImageProcessor::LoadTexture(IDataStream* stream) {
    const std::optional<std::vector<uint8_t>> read = NImageFiles::ReadRest(stream);
    return read ? NDDSLayout::DecodeFile(*read) : nullptr;
}

bool CImageProcessor::SaveDDS(IDataStream* stream, IImage* image) {
    auto* converted = dynamic_cast<CImage*>(image);
    if (stream == nullptr || converted == nullptr)
        return false;
    const int width = converted->GetWidth();
    const int height = converted->GetHeight();
    const SDDSLevel level = {
        width, height, {converted->GetPixels(), static_cast<size_t>(width) * static_cast<size_t>(height)}};
    const std::optional<std::vector<uint8_t>> file =
        NImageFiles::EncodeDDS(converted->GetTextureFormat(), std::span(&level, 1));
    return file && NImageFiles::WriteAll(stream, file->data(), file->size());
}
