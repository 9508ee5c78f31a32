#include "outside/image/ImageProcessor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kavio/IDataStream.h"
#include "outside/image/Image.h"

namespace {

constexpr int TGA_HEADER_SIZE = 18;
constexpr uint8_t TGA_TRUE_COLOUR = 2;
constexpr uint8_t TGA_BITS_PER_PIXEL = 32;
// 8 bits of alpha, rows from the top down.
constexpr uint8_t TGA_DESCRIPTOR = 0x28;
// The TGA header holds the sizes in 16 bits.
constexpr int TGA_MAX_SIZE = 0xFFFF;

void PutWord(uint8_t* out, int value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

bool CImageProcessor::SaveTGA(IDataStream* stream, IImage* image) {
    if (stream == nullptr || image == nullptr)
        return false;
    const int sizeX = image->GetSizeX();
    const int sizeY = image->GetSizeY();
    if (sizeX > TGA_MAX_SIZE || sizeY > TGA_MAX_SIZE)
        return false;
    uint8_t header[TGA_HEADER_SIZE] = {};
    header[2] = TGA_TRUE_COLOUR;
    PutWord(header + 12, sizeX);
    PutWord(header + 14, sizeY);
    header[16] = TGA_BITS_PER_PIXEL;
    header[17] = TGA_DESCRIPTOR;
    // Each pixel goes out as its bytes from the lowest: blue, green, red, alpha.
    const uint32_t* pixels = image->GetPixels();
    const size_t count = static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY);
    std::vector<uint8_t> body;
    body.reserve(count * sizeof(uint32_t));
    for (size_t i = 0; i < count; ++i) {
        for (int shift = 0; shift < 32; shift += 8)
            body.push_back(static_cast<uint8_t>(pixels[i] >> shift));
    }
    const int bodySize = static_cast<int>(body.size());
    return stream->Write(header, TGA_HEADER_SIZE) == TGA_HEADER_SIZE &&
           stream->Write(body.data(), bodySize) == bodySize;
}

IImage* CImageProcessor::CreateImage(int sizeX, int sizeY) {
    if (sizeX < 1 || sizeY < 1)
        return nullptr;
    return new CImage(sizeX, sizeY);
}
