#pragma once
// What the generator's image tests share: the image module's stand-in in the
// registry for the fixture's life, and pictures made from and read back as
// rows of 0xAARRGGBB pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "outside/image/IImage.h"
#include "outside/image/IImageProcessor.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/RegistrySlot.h"

class CImageModuleTest : public ::testing::Test {
protected:
    // A picture of `width` columns whose pixels, row 0 first, are `pixels`.
    CRefPtr<IImage> Picture(int width, const std::vector<uint32_t>& pixels) {
        const int height = static_cast<int>(pixels.size()) / width;
        CRefPtr<IImage> image = pImages->CreateImage(width, height);
        std::copy(pixels.begin(), pixels.end(), image->GetPixels());
        return image;
    }
    // A picture of one colour.
    CRefPtr<IImage> Filled(int width, int height, uint32_t colour) {
        CRefPtr<IImage> image = pImages->CreateImage(width, height);
        image->Fill(colour);
        return image;
    }

    CRefPtr<CImageProcessor> pImages = new CImageProcessor;
    CRegistrySlot oImagesSlot{SINGLETON_IMAGE_PROCESSOR, pImages.Get()};
};

inline std::vector<uint32_t> PixelsOf(IImage* image) {
    if (image == nullptr || image->GetPixels() == nullptr)
        return {};
    const size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
    return std::vector<uint32_t>(image->GetPixels(), image->GetPixels() + count);
}

// An opaque pixel of the colour bytes.
constexpr uint32_t Opaque(uint32_t red, uint32_t green, uint32_t blue) {
    return 0xFF000000 | red << 16 | green << 8 | blue;
}
