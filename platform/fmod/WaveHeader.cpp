#include "platform/fmod/WaveHeader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr uint16_t WAVE_FORMAT_MPEGLAYER3 = 0x55;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr size_t CHUNK_HEADER = 8;
constexpr size_t FORMAT_BODY = 16;

uint32_t ReadLittleEndian(const unsigned char* data, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | data[i];
    return value;
}

// Where the first chunk named `id` starts, its header within the bytes; 0
// when the bytes are no WAV or hold no such chunk header.
size_t FindChunk(const unsigned char* data, size_t size, const char* id) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return 0;
    for (size_t at = 12; size - at >= CHUNK_HEADER;) {
        if (std::memcmp(data + at, id, 4) == 0)
            return at;
        const uint64_t length = ReadLittleEndian(data + at + 4, 4);
        const uint64_t next = at + CHUNK_HEADER + length + (length & 1);
        if (next > size)
            return 0;
        at = static_cast<size_t>(next);
    }
    return 0;
}

// The format chunk's body when all its fixed fields lie within the bytes.
const unsigned char* FindFormat(const unsigned char* data, size_t size, size_t& left) {
    const size_t at = FindChunk(data, size, "fmt ");
    if (at == 0 || ReadLittleEndian(data + at + 4, 4) < FORMAT_BODY)
        return nullptr;
    left = size - at - CHUNK_HEADER;
    return left >= FORMAT_BODY ? data + at + CHUNK_HEADER : nullptr;
}

bool IsDefinedWidth(uint16_t format, uint32_t bits, const unsigned char* extension, size_t extensionSize) {
    switch (format) {
        case WAVE_FORMAT_PCM:
            return bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case WAVE_FORMAT_IEEE_FLOAT:
            return bits == 32 || bits == 64;
        case WAVE_FORMAT_EXTENSIBLE: {
            // The container is whole bytes; the valid bits fit in it.
            if (bits == 0 || bits % 8 != 0 || bits > 64)
                return false;
            if (extensionSize < 4)
                return true;
            const uint32_t valid = ReadLittleEndian(extension + 2, 2);
            return valid <= bits;
        }
        default:
            return true;
    }
}

}  // namespace

bool HasDefinedSampleWidth(const unsigned char* data, size_t size) {
    size_t left = 0;
    const unsigned char* body = FindFormat(data, size, left);
    if (body == nullptr)
        return true;
    const uint32_t length = ReadLittleEndian(body - 4, 4);
    const size_t extensionSize = length >= 18 && left >= 18 ? ReadLittleEndian(body + 16, 2) : 0;
    const size_t available = left > 18 ? left - 18 : 0;
    return IsDefinedWidth(static_cast<uint16_t>(ReadLittleEndian(body, 2)), ReadLittleEndian(body + 14, 2),
                          body + 18, std::min(extensionSize, available));
}

bool FindWaveMpegData(const unsigned char* data, size_t size, SByteRange& frames) {
    size_t left = 0;
    const unsigned char* body = FindFormat(data, size, left);
    if (body == nullptr || ReadLittleEndian(body, 2) != WAVE_FORMAT_MPEGLAYER3)
        return false;
    // A file's data chunk may lie past the head we were shown (behind a long
    // LIST chunk, say): with none in sight the file is left to libsndfile.
    const size_t at = FindChunk(data, size, "data");
    if (at == 0)
        return false;
    frames.start = at + CHUNK_HEADER;
    frames.length = ReadLittleEndian(data + at + 4, 4);
    return true;
}
