#pragma once
// TGA files made by the tests: the 18-byte header, and run-length files that
// claim a large picture in few bytes (one grey byte a pixel, every packet a
// run of up to 128 pixels, two bytes a packet: 16384 x 16384 pixels take
// 4 MiB).

#include <cstdint>

#include "tests/support/MemoryStreams.h"

// No identification field and no colour map.
inline Bytes TGAHeader(uint8_t imageType, int width, int height, uint8_t pixelBits, uint8_t descriptor) {
    Bytes file = {0, 0, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int side : {width, height}) {
        file.push_back(static_cast<uint8_t>(side));
        file.push_back(static_cast<uint8_t>(side >> 8));
    }
    file.push_back(pixelBits);
    file.push_back(descriptor);
    return file;
}

inline Bytes RunLengthGreyTGA(int width, int height, uint8_t grey) {
    constexpr uint8_t RUN_LENGTH_GREY = 11;
    constexpr uint8_t TOP_DOWN = 0x20;
    constexpr int64_t LONGEST_RUN = 128;
    constexpr uint8_t RUN_PACKET = 0x80;
    Bytes file = TGAHeader(RUN_LENGTH_GREY, width, height, 8, TOP_DOWN);
    for (int64_t left = int64_t{width} * height; left > 0; left -= LONGEST_RUN) {
        const int64_t run = left < LONGEST_RUN ? left : LONGEST_RUN;
        file.push_back(static_cast<uint8_t>(RUN_PACKET | (run - 1)));
        file.push_back(grey);
    }
    return file;
}
