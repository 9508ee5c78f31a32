#include "platform/fmod/SoundFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/fmod/MpegDecoder.h"
#include "platform/fmod/SndfileDecoder.h"
#include "platform/fmod/WaveHeader.h"

namespace {

// Format headers sit near a file's start; one further on is left unchecked.
constexpr size_t HEADER_WINDOW = 65536;
constexpr int MAX_FREQUENCY = 384000;
constexpr size_t ID3_HEADER = 10;
constexpr unsigned char ID3_FOOTER_FLAG = 0x10;

// An MPEG audio frame's sync word: eleven set bits.
bool StartsWithFrameSync(const unsigned char* data, size_t size) {
    return size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0;
}

// Frames, or an ID3v2 tag that frames follow or that reaches past the bytes.
// What follows a tag in sight is another format's, as libsndfile sees it.
bool StartsAsMpegAudio(const unsigned char* data, size_t size) {
    if (size < ID3_HEADER || std::memcmp(data, "ID3", 3) != 0)
        return StartsWithFrameSync(data, size);
    uint64_t tag = ID3_HEADER + ((data[5] & ID3_FOOTER_FLAG) != 0 ? ID3_HEADER : 0);
    for (int i = 6; i < 10; ++i)
        tag += static_cast<uint64_t>(data[i] & 0x7F) << (7 * (9 - i));
    return tag + 2 > size || StartsWithFrameSync(data + tag, size - tag);
}

// Where the MPEG audio of the data lies, when it is MPEG audio by its content.
bool FindMpegAudio(const unsigned char* head, size_t headSize, uint64_t size, SByteRange& range) {
    if (FindWaveMpegData(head, headSize, range)) {
        range.start = std::min(range.start, size);
        range.length = std::min(range.length, size - range.start);
        return true;
    }
    range = {0, size};
    return StartsAsMpegAudio(head, headSize);
}

// The names libsndfile takes for MPEG audio when the content tells nothing.
bool HasMpegName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mp1" || extension == ".mp2" || extension == ".mp3";
}

std::unique_ptr<ISoundDecoder> Playable(std::unique_ptr<ISoundDecoder> decoder) {
    if (!decoder || decoder->Channels() < 1 || decoder->Channels() > 2 || decoder->Frequency() < 1 ||
        decoder->Frequency() > MAX_FREQUENCY)
        return nullptr;
    return decoder;
}

}  // namespace

std::unique_ptr<ISoundDecoder> OpenSoundMemory(const unsigned char* data, size_t size) {
    if (!HasDefinedSampleWidth(data, size))
        return nullptr;
    SByteRange mpeg;
    if (FindMpegAudio(data, size, size, mpeg))
        return Playable(OpenMpegMemory(data, mpeg));
    return Playable(OpenSndfileMemory(data, size));
}

std::unique_ptr<ISoundDecoder> OpenSoundFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> head(HEADER_WINDOW);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const auto headSize = static_cast<size_t>(file.gcount());
    std::error_code failed;
    const uint64_t size = std::filesystem::file_size(path, failed);
    if (failed || !HasDefinedSampleWidth(head.data(), headSize))
        return nullptr;
    SByteRange mpeg;
    if (FindMpegAudio(head.data(), headSize, size, mpeg))
        return Playable(OpenMpegFile(path, mpeg));
    if (auto decoder = OpenSndfileFile(path))
        return Playable(std::move(decoder));
    return HasMpegName(path) ? Playable(OpenMpegFile(path, mpeg)) : nullptr;
}
