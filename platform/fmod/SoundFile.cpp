#include "platform/fmod/SoundFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Format headers sit near a file's start; one further on is left unchecked.
constexpr size_t HEADER_WINDOW = 65536;
constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

uint32_t ReadLittleEndian(const unsigned char* data, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | data[i];
    return value;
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
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return true;
    for (size_t at = 12; size - at >= 8;) {
        const uint64_t length = ReadLittleEndian(data + at + 4, 4);
        const unsigned char* body = data + at + 8;
        const size_t left = size - at - 8;
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (length < 16 || left < 16)
                return true;
            const size_t extensionSize = length >= 18 && left >= 18 ? ReadLittleEndian(body + 16, 2) : 0;
            const size_t available = left > 18 ? left - 18 : 0;
            return IsDefinedWidth(static_cast<uint16_t>(ReadLittleEndian(body, 2)),
                                  ReadLittleEndian(body + 14, 2), body + 18,
                                  std::min(extensionSize, available));
        }
        const uint64_t next = at + 8 + length + (length & 1);
        if (next > size)
            return true;
        at = static_cast<size_t>(next);
    }
    return true;
}

SNDFILE* OpenSoundFile(const std::string& path, SF_INFO& info) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> header(HEADER_WINDOW);
    file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    if (!HasDefinedSampleWidth(header.data(), static_cast<size_t>(file.gcount())))
        return nullptr;
    return sf_open(path.c_str(), SFM_READ, &info);
}
