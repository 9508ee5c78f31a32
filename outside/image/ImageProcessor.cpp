/*
 * Moves whole blocks of bytes between streams and memory, and makes the processor's blank and
 * tagged images. ReadRest and WriteAll report a short transfer as failure, so their callers need
 * not handle partial counts. The image makers check both sides before they allocate.
 */
#include "outside/image/ImageProcessor.h"

#include <climits>

#include "kavio/IDataStream.h"
#include "outside/image/Image.h"

namespace NImageFiles {

std::optional<std::vector<uint8_t>> ReadRest(IDataStream* stream) {
    if (stream == nullptr)
        return std::nullopt;
    // The difference is taken in 64 bits; a position past the end makes it negative and is refused
    // below.
    const int64_t size = static_cast<int64_t>(stream->GetSize()) - stream->GetPos();
    if (size < 0 || size > MAX_FILE_BYTES)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && stream->Read(bytes.data(), static_cast<int>(size)) != size)
        return std::nullopt;
    return bytes;
}

bool WriteAll(IDataStream* stream, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // Write takes an int count, so a larger block goes out in pieces of at most INT_MAX bytes.
        const int part = static_cast<int>(size > INT_MAX ? INT_MAX : size);
        // Pieces written before a failure stay in the stream.
        if (stream->Write(bytes, part) != part)
            return false;
        bytes += part;
        size -= static_cast<size_t>(part);
    }
    return true;
}

}  // namespace NImageFiles

IImage* CImageProcessor::CreateImage(int width, int height) {
    if (!NImageFiles::IsImageSize(width, height))
        return nullptr;
    return new CImage(width, height);
}

IImage* CImageProcessor::CreateImageWithFormat(int width, int height, int format) {
    return format == IMAGE_FORMAT_32BIT ? CreateImage(width, height) : nullptr;
}

IImage* CImageProcessor::ConvertImage(IImage* image, int format) {
    if (image == nullptr || image->GetPixels() == nullptr)
        return nullptr;
    if (format != TEXTURE_FORMAT_DXT1 && format != TEXTURE_FORMAT_R5G6B5 && format != TEXTURE_FORMAT_A8R8G8B8)
        return nullptr;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (!NImageFiles::IsImageSize(width, height))
        return nullptr;
    auto* converted = new CImage(width, height, format);
    // The result can be ignored: the new image has the source's own size, so the copy fits at (0,
    // 0).
    converted->CopyFrom(image, 0, 0, 0);
    return converted;
}
