#pragma once
// An image's pixels as a list, top row first, for comparing whole images.

#include <cstdint>
#include <vector>

#include "outside/image/IImage.h"

inline std::vector<uint32_t> PixelsOf(IImage* image) {
    return std::vector<uint32_t>(image->GetPixels(),
                                 image->GetPixels() + image->GetWidth() * image->GetHeight());
}
