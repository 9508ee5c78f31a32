// Reads arbitrary bytes as a TGA file through the image processor and reads
// every pixel of the image it gives; then again as a use that takes few
// pixels reads it, its header checked first, which must never get more and
// must find the stream where it was.

#include <cstddef>
#include <cstdint>

#include "base/TGAHeader.h"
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
    CRefPtr<IDataStream> stream = MemoryStream(data, size);
    if (!stream)
        return 0;
    if (CRefPtr<IImage> image = processor->LoadTGA(stream))
        ReadEveryPixel(image);
    stream = MemoryStream(data, size);
    if (!TGAPictureFits(stream, SMALL_USE_PIXELS))
        return 0;
    if (stream->GetPos() != 0)
        __builtin_trap();
    CRefPtr<IImage> image = processor->LoadTGA(stream);
    if (!image)
        return 0;
    if (int64_t{image->GetWidth()} * image->GetHeight() > SMALL_USE_PIXELS)
        __builtin_trap();
    ReadEveryPixel(image);
    return 0;
}
