/*
 * Lets libsndfile decode either the caller's bytes, through a set of memory callbacks, or an open
 * file descriptor, behind the ISoundDecoder interface. Both open functions first build the
 * decoder, which owns what the library reads from, then open the handle on it, and return null if
 * that fails. Reads and seeks then go straight to the handle.
 */
#include "platform/fmod/SndfileDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/fmod/FileDescriptor.h"

namespace {

// libsndfile reads the caller's bytes in place.
struct SMemoryFile {
    const unsigned char* data;
    sf_count_t size;
    // Stays between 0 and size; the seek and read callbacks rely on it.
    sf_count_t position;
};

sf_count_t MemoryLength(void* file) { return static_cast<SMemoryFile*>(file)->size; }

// Refuses a target outside the data with -1 and leaves the position alone. With 100 bytes, -10
// from the end gives 90, while +1 from the end is refused.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<SMemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->size;
    else if (whence != SEEK_SET)
        return -1;
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > file->size - base))
        return -1;
    file->position = base + offset;
    return file->position;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<SMemoryFile*>(user);
    // Reading stops at the end of the data: 20 bytes wanted at position 90 of 100 give 10, and the
    // next read gives 0.
    const sf_count_t read = std::clamp<sf_count_t>(count, 0, file->size - file->position);
    std::memcpy(destination, file->data + file->position, static_cast<size_t>(read));
    file->position += read;
    return read;
}

// The handle is opened for reading; this fills the callback table and accepts no bytes.
sf_count_t MemoryWrite(const void* /*source*/, sf_count_t /*count*/, void* /*user*/) { return 0; }

sf_count_t MemoryTell(void* file) { return static_cast<SMemoryFile*>(file)->position; }

struct SCloseSndfile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// libsndfile keeps the address of oMemory as its callback argument, so the object must stay where
// it is while the handle is open; the open functions create it on the heap.
class CSndfileDecoder final : public ISoundDecoder {
public:
    // Takes what the libsndfile handle reads from, freed after it.
    explicit CSndfileDecoder(const SMemoryFile& memory) : oMemory(memory) {}
    explicit CSndfileDecoder(CFileDescriptor file) : oFile(std::move(file)) {}

    bool OpenMemory() {
        SF_VIRTUAL_IO io = {&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
        pFile.reset(sf_open_virtual(&io, SFM_READ, &oInfo, &oMemory));
        return pFile != nullptr;
    }

    bool OpenDescriptor() {
        // SF_FALSE leaves the descriptor for oFile to close, so it is not closed twice.
        pFile.reset(sf_open_fd(oFile.Get(), SFM_READ, &oInfo, SF_FALSE));
        return pFile != nullptr;
    }

    int Channels() const override { return oInfo.channels; }
    int Frequency() const override { return oInfo.samplerate; }
    // A negative count becomes 0, which the sample loader takes as nothing to play.
    int64_t Frames() override { return std::max<sf_count_t>(oInfo.frames, 0); }

    int64_t Read(int16_t* frames, int64_t count) override {
        // Counts in frames, not single values; fewer than asked for means the data ended.
        return std::max<sf_count_t>(sf_readf_short(pFile.get(), frames, count), 0);
    }

    bool Rewind() override { return sf_seek(pFile.get(), 0, SEEK_SET) == 0; }

private:
    SMemoryFile oMemory = {};
    CFileDescriptor oFile;
    SF_INFO oInfo = {};
    // Closed before what it reads from.
    std::unique_ptr<SNDFILE, SCloseSndfile> pFile;
};

}  // namespace

std::unique_ptr<ISoundDecoder> OpenSndfileMemory(const unsigned char* data, size_t size) {
    auto decoder = std::make_unique<CSndfileDecoder>(SMemoryFile{data, static_cast<sf_count_t>(size), 0});
    return decoder->OpenMemory() ? std::move(decoder) : nullptr;
}

std::unique_ptr<ISoundDecoder> OpenSndfileFile(const std::string& path) {
    CFileDescriptor file(path);
    if (!file.IsOpen())
        return nullptr;
    // The descriptor moves into the decoder, since it must stay open as long as the handle reads
    // from it.
    auto decoder = std::make_unique<CSndfileDecoder>(std::move(file));
    return decoder->OpenDescriptor() ? std::move(decoder) : nullptr;
}
