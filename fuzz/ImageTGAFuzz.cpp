// Reads arbitrary bytes as a TGA file through the image processor and reads
// every pixel of the image it gives.

#include <cstddef>
#include <cstdint>

#include "outside/image/IImage.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/MemoryStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRefPtr<IDataStream> stream = MemoryStream(data, size);
    if (!stream)
        return 0;
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->LoadTGA(stream);
    if (!image)
        return 0;
    const size_t count = static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
    const uint32_t* pixels = image->GetPixels();
    volatile uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = sum + pixels[i];
    return 0;
}
