#pragma once
// Pixels as bytes red, green, blue, alpha, the order stb and libsquish take,
// and back to the 0xAARRGGBB pixels of an IImage.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NImageFiles {

std::vector<uint8_t> ToRGBA(const uint32_t* pixels, size_t count);
void FromRGBA(const uint8_t* rgba, size_t count, uint32_t* pixels);

}  // namespace NImageFiles
