#pragma once
// Encodes DDS textures: the header the graphics engine reads, then level 0
// and each smaller level, in one of the image processor's three texture
// formats. The processor's SaveDDS writes one level through it; our tools
// write whole mip chains (the sample data's textures). It is the library
// dds_writer, which needs neither the image module nor Kavio, so that a tool
// links it alone.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One level of a texture: rows of 0xAARRGGBB pixels, row 0 first.
struct SDDSLevel {
    int width;
    int height;
    std::span<const uint32_t> pixels;
};

namespace NImageFiles {

// The whole file for the levels, largest first, in TEXTURE_FORMAT_DXT1,
// TEXTURE_FORMAT_R5G6B5 or TEXTURE_FORMAT_A8R8G8B8 (IImageProcessor.h). The
// same levels always give the same bytes. Nothing for another format, no
// level, a level 0 outside 1..MAX_IMAGE_SIZE a side, a level whose sides are
// not the previous level's halved (rounded down, at least 1), more levels than
// reach 1 by 1, or a level without exactly width * height pixels.
std::optional<std::vector<uint8_t>> EncodeDDS(int textureFormat, std::span<const SDDSLevel> levels);

}  // namespace NImageFiles
