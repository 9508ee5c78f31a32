// Reads arbitrary bytes as a TGA file through the image processor and reads
// every pixel of the image it gives; then again for a use that takes few
// pixels, which must never get more.

#include <cstddef>
#include <cstdint>

#include "outside/image/IImage.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int64_t SMALL_USE_PIXELS = 4096;

void ReadEveryPixel(IImage* image) {
    const size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
    const uint32_t* pixels = image->GetPixels();
    volatile uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = sum + pixels[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The refusals' lines are expected; the fuzzer's own must not drown.
    static const CDebugOutputCapture quiet([](const char*) {});
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    for (const int64_t maxPixels : {MAX_IMAGE_PIXELS, SMALL_USE_PIXELS}) {
        CRefPtr<IDataStream> stream = MemoryStream(data, size);
        if (!stream)
            return 0;
        CRefPtr<IImage> image = processor->LoadTGAWithin(stream, maxPixels);
        if (!image)
            continue;
        if (int64_t{image->GetWidth()} * image->GetHeight() > maxPixels)
            __builtin_trap();
        ReadEveryPixel(image);
    }
    return 0;
}
