// Writes the starting corpus of the sample load fuzz target into the folder
// given as the only argument: short WAV files of 8-bit, 16-bit and float
// frames, mono and stereo, at a few rates, Ogg Vorbis and MP3 files, all
// written by libsndfile into memory.

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {

// A file in memory that libsndfile writes through its virtual calls.
struct SMemoryFile {
    // The file's content so far. It only grows, so its size is the file length that the calls
    // below report.
    std::string bytes;
    // Where the next read or write starts. A seek may put it past the end of bytes: a read there
    // gives 0, and a write first fills the gap with zero bytes.
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<SMemoryFile*>(user)->bytes.size());
}

// SEEK_SET keeps the base at 0. In a file of 100 bytes, offset -10 from SEEK_END gives 90, while
// -101 returns -1 and leaves the position as it was.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<SMemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = static_cast<sf_count_t>(file->bytes.size());
    if (base + offset < 0)
        return -1;
    file->position = base + offset;
    return file->position;
}

sf_count_t MemoryRead(void* into, sf_count_t count, void* user) {
    auto* file = static_cast<SMemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    if (count <= 0 || file->position >= size)
        return 0;
    // A read across the end is cut short: with 100 bytes, position 90 and a count of 20, it gives
    // 10.
    const sf_count_t available = std::min(count, size - file->position);
    std::memcpy(into, file->bytes.data() + file->position, static_cast<size_t>(available));
    file->position += available;
    return available;
}

sf_count_t MemoryWrite(const void* from, sf_count_t count, void* user) {
    auto* file = static_cast<SMemoryFile*>(user);
    const auto end = static_cast<size_t>(file->position + count);
    // Growing only when needed keeps the tail when libsndfile goes back to rewrite a header: 44
    // bytes written at 0 into a file of 172 leave its size at 172. The resize must come before
    // data() is taken below, as it may move the buffer.
    if (end > file->bytes.size())
        file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, from, static_cast<size_t>(count));
    file->position += count;
    return count;
}

sf_count_t MemoryTell(void* user) { return static_cast<SMemoryFile*>(user)->position; }

struct SSeedSound {
    const char* name;
    int format;
    int channels;
    int rate;
    // Counted per channel: 64 stereo frames are 128 samples.
    int frames;
};

// A rising saw in each channel, the channels out of phase, so that the
// decoded frames are neither silent nor alike.
std::vector<short> Saw(int channels, int frames) {
    std::vector<short> samples(static_cast<size_t>(channels) * static_cast<size_t>(frames));
    // Samples are interleaved by frame. The remainder keeps each value in the range of a short:
    // channel 0 starts at -32768, reaches 32185 at frame 63 and wraps to -32320 at frame 64, while
    // channel 1 starts at -16384.
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(frame * channels + channel)] =
                static_cast<short>((frame * 1031 + channel * 16384) % 65536 - 32768);
    return samples;
}

// Empty when libsndfile cannot write the format.
std::string Encode(const SSeedSound& sound) {
    SF_INFO info = {};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = sound.format;
    if (!sf_format_check(&info))
        return {};
    SF_VIRTUAL_IO io = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    // The handle keeps this object's address for its calls, so the object must live until
    // sf_close.
    SMemoryFile file;
    SNDFILE* handle = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!handle)
        return {};
    const std::vector<short> samples = Saw(sound.channels, sound.frames);
    const sf_count_t written = sf_writef_short(handle, samples.data(), sound.frames);
    // Closing writes out what the encoder still holds and completes the header through the calls
    // above, so bytes is whole only after it. It comes before the count is checked so that a short
    // write frees the handle too.
    sf_close(handle);
    if (written != sound.frames)
        return {};
    return file.bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const SSeedSound sounds[] = {
        {"u8_mono_8000.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, 64},
        {"u8_stereo_22050.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 22050, 64},
        {"s16_mono_11025.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 11025, 100},
        {"s16_mono_44100.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 128},
        {"s16_stereo_22050.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 96},
        {"s16_stereo_48000.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 128},
        {"float_mono_32000.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 32000, 48},
        {"vorbis_mono_22050.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 2048},
        {"vorbis_stereo_44100.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 2048},
        {"mpeg3_mono_44100.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 44100, 2048},
        {"mpeg3_stereo_22050.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 22050, 2048},
    };
    // A format that fails doesn't stop the others: their seeds are still written, and the exit
    // code is then 1.
    int failed = 0;
    for (const SSeedSound& sound : sounds) {
        const std::string bytes = Encode(sound);
        if (bytes.empty()) {
            std::fprintf(stderr, "cannot write %s: %s\n", sound.name, sf_strerror(nullptr));
            ++failed;
            continue;
        }
        WriteSeed(folder, sound.name, bytes);
    }
    return failed == 0 ? 0 : 1;
}
