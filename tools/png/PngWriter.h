#pragma once
// Writes pictures as PNG files through libpng, for screenshots that a person
// looks at after a test run; nothing of ours reads them back.

#include <cstdint>
#include <string>

// An 8-bit RGB file of the pixels, rows top down, each pixel 0xAARRGGBB
// whose alpha is dropped. False, with any partial file removed, when the
// file cannot be written or the size is not positive.
bool WritePng(const std::string& path, int width, int height, const uint32_t* argbPixels);
