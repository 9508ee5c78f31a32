#pragma once
// The image module's stand-in. Files are read whole from the stream into
// memory, checked, and decoded there: TGA through stb_image (built for TGA
// alone), DDS through libsquish for the DXT blocks; TGA is written through
// stb_image_write and scaling goes through stb_image_resize. The operations
// are spread by family over ImageProcessor*.cpp.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "outside/image/IImageProcessor.h"

class CImageProcessor : public CTRefCount<IImageProcessor> {
public:
    IImage* LoadTGA(IDataStream* stream) override;
    IMultiLevelImage* LoadTexture(IDataStream* stream) override;
    bool SaveTGA(IDataStream* stream, IImage* image) override;
    bool SaveDDS(IDataStream* stream, IImage* image) override;
    IImage* CreateImage(int width, int height) override;
    IImage* ScaleImage(IImage* image, int width, int height, int method) override;
    IImage* CorrectColors(IImage* image, float brightness, float contrast, float gamma) override;
    IImage* ConvertImage(IImage* image, int format) override;
    IImage* CreateImageWithFormat(int width, int height, int format) override;
};

namespace NImageFiles {

// The largest file the processor reads: a 32-bit texture of the largest
// size with all its levels, and some room for headers.
constexpr int MAX_FILE_BYTES = 0x60000000;

// The bytes from the stream's position to its end; nothing when there are
// more than MAX_FILE_BYTES or the stream gives fewer than it claims.
std::optional<std::vector<uint8_t>> ReadRest(IDataStream* stream);

// True only when the stream took every byte.
bool WriteAll(IDataStream* stream, const void* data, size_t size);

inline bool IsImageSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= MAX_IMAGE_SIZE && height <= MAX_IMAGE_SIZE;
}

}  // namespace NImageFiles
