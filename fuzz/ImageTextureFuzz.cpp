// Reads arbitrary bytes as a DDS texture through the image processor and
// reads every pixel of every level it gives.

#include <cstddef>
#include <cstdint>

#include "outside/image/IMultiLevelImage.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/MemoryStreams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRefPtr<IDataStream> stream = MemoryStream(data, size);
    if (!stream)
        return 0;
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IMultiLevelImage> image = processor->LoadTexture(stream);
    if (!image)
        return 0;
    volatile uint32_t sum = 0;
    for (int level = 0; level < image->GetLevelCount(); ++level) {
        const size_t count = static_cast<size_t>(image->GetLevelWidth(level)) *
                             static_cast<size_t>(image->GetLevelHeight(level));
        const uint32_t* pixels = image->GetLevelPixels(level);
        for (size_t i = 0; i < count; ++i)
            sum = sum + pixels[i];
    }
    return 0;
}
