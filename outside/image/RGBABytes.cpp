/*
 * Converts pixels by shifts, so the byte order of the machine does not matter.
 */
#include "outside/image/RGBABytes.h"

namespace NImageFiles {

std::vector<uint8_t> ToRGBA(const uint32_t* pixels, size_t count) {
    std::vector<uint8_t> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = pixels[i];
        // 0x80FF4020 becomes the bytes FF 40 20 80.
        rgba[i * 4] = static_cast<uint8_t>(pixel >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(pixel >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(pixel);
        rgba[i * 4 + 3] = static_cast<uint8_t>(pixel >> 24);
    }
    return rgba;
}

void FromRGBA(const uint8_t* rgba, size_t count, uint32_t* pixels) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = rgba + i * 4;
        // The alpha is widened first: shifted as an int, 0x80 or more would reach the sign bit.
        pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                    static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
}

}  // namespace NImageFiles
