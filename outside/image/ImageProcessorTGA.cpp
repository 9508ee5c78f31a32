// TGA files: read through stb_image, written through stb_image_write.

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kavio/IDataStream.h"
#include "outside/image/Image.h"
#include "outside/image/ImageProcessor.h"
#include "outside/image/RGBABytes.h"

namespace {

constexpr size_t TGA_HEADER_SIZE = 18;
constexpr uint8_t TGA_RUN_LENGTH_BIT = 8;
constexpr uint8_t TGA_RUN_PACKET_BIT = 0x80;

int BytesPerEntry(int bits) { return (bits + 7) / 8; }

// stb's reader fills whatever a file lacks with zeros, so a short file would
// come back as a partial picture: the pixel data is counted against the
// file's length first, walking the packets of a run-length coded one.
bool HoldsAllPixels(const std::vector<uint8_t>& file, int width, int height) {
    if (file.size() < TGA_HEADER_SIZE)
        return false;
    const uint8_t idLength = file[0];
    const uint8_t mapType = file[1];
    const uint8_t imageType = file[2];
    const size_t mapStart = file[3] | file[4] << 8;
    const size_t mapLength = file[5] | file[6] << 8;
    const int mapEntryBits = file[7];
    const int pixelBits = file[16];
    size_t at = TGA_HEADER_SIZE + idLength;
    if (mapType != 0)
        at += mapStart + mapLength * static_cast<size_t>(BytesPerEntry(mapEntryBits));
    if (at > file.size())
        return false;
    const size_t pixelBytes = static_cast<size_t>(BytesPerEntry(pixelBits));
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixelBytes == 0)
        return false;
    if ((imageType & TGA_RUN_LENGTH_BIT) == 0)
        return (file.size() - at) / pixelBytes >= pixels;
    size_t found = 0;
    while (found < pixels) {
        if (at >= file.size())
            return false;
        const uint8_t packet = file[at++];
        const size_t count = static_cast<size_t>(packet & ~TGA_RUN_PACKET_BIT) + 1;
        const size_t bytes = (packet & TGA_RUN_PACKET_BIT) != 0 ? pixelBytes : count * pixelBytes;
        if (file.size() - at < bytes)
            return false;
        at += bytes;
        found += count;
    }
    return true;
}

// The writer hands over a run-length packet at a time, a few bytes each; a
// file stream writes each piece to disk as it comes, so they are gathered
// into blocks of this size first.
constexpr size_t WRITE_BLOCK = 0x10000;

class CBlockWriter {
public:
    explicit CBlockWriter(IDataStream* stream) : pStream(stream) { vPending.reserve(WRITE_BLOCK); }

    static void Take(void* context, void* data, int size) {
        auto* writer = static_cast<CBlockWriter*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (size > 0)
            writer->vPending.insert(writer->vPending.end(), bytes, bytes + size);
        if (writer->vPending.size() >= WRITE_BLOCK)
            writer->Flush();
    }

    // False once any block could not be written whole.
    bool Flush() {
        if (bComplete && !vPending.empty())
            bComplete = NImageFiles::WriteAll(pStream, vPending.data(), vPending.size());
        vPending.clear();
        return bComplete;
    }

private:
    IDataStream* pStream;
    std::vector<uint8_t> vPending;
    bool bComplete = true;
};

}  // namespace

IImage* CImageProcessor::LoadTGA(IDataStream* stream) {
    const std::optional<std::vector<uint8_t>> file = NImageFiles::ReadRest(stream);
    if (!file || file->empty())
        return nullptr;
    const int fileSize = static_cast<int>(file->size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(file->data(), fileSize, &width, &height, &channels) == 0 ||
        !NImageFiles::IsImageSize(width, height) || !HoldsAllPixels(*file, width, height))
        return nullptr;
    stbi_uc* rgba = stbi_load_from_memory(file->data(), fileSize, &width, &height, &channels, 4);
    if (rgba == nullptr)
        return nullptr;
    CImage* image = nullptr;
    if (NImageFiles::IsImageSize(width, height)) {
        image = new CImage(width, height);
        NImageFiles::FromRGBA(rgba, static_cast<size_t>(width) * static_cast<size_t>(height),
                              image->GetPixels());
    }
    stbi_image_free(rgba);
    return image;
}

bool CImageProcessor::SaveTGA(IDataStream* stream, IImage* image) {
    if (stream == nullptr || image == nullptr || image->GetPixels() == nullptr)
        return false;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (!NImageFiles::IsImageSize(width, height))
        return false;
    const std::vector<uint8_t> rgba =
        NImageFiles::ToRGBA(image->GetPixels(), static_cast<size_t>(width) * static_cast<size_t>(height));
    CBlockWriter writer(stream);
    const bool written =
        stbi_write_tga_to_func(CBlockWriter::Take, &writer, width, height, 4, rgba.data()) != 0;
    return writer.Flush() && written;
}
