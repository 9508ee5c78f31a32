/*
 * Decodes MPEG audio from a range of bytes, in memory or in a file, into 16-bit frames through
 * libmpg123. The two functions at the end build an SMpegSource and pass it to a CMpegDecoder,
 * which they hand out only if its Open succeeds; its other methods rely on that. The library pulls
 * its input through ReadMpegSource and SeekMpegSource, whose positions count from the start of the
 * range, so it takes that start for byte 0.
 */
#include "platform/fmod/MpegDecoder.h"

#include <mpg123.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/fmod/FileDescriptor.h"

namespace {

// A range of bytes in memory or in a file, which libmpg123 reads as a whole
// file.
struct SMpegSource {
    const unsigned char* data = nullptr;  // null: in the file
    CFileDescriptor file;
    SByteRange range;
    uint64_t position = 0;
};

// With a range of 300 bytes from 1000 and position 200, a request for 4096 reads 100 bytes at
// 1100. The position never passes the length, so the subtraction cannot wrap; at the end 0 is
// returned, which the library takes as the end of the file.
ssize_t ReadMpegSource(void* handle, void* destination, size_t count) {
    auto* source = static_cast<SMpegSource*>(handle);
    const auto wanted =
        static_cast<size_t>(std::min<uint64_t>(count, source->range.length - source->position));
    const uint64_t at = source->range.start + source->position;
    ssize_t read = static_cast<ssize_t>(wanted);
    if (source->data != nullptr) {
        std::memcpy(destination, source->data + at, wanted);
    } else {
        do {
            read = pread(source->file.Get(), destination, wanted, static_cast<off_t>(at));
        } while (read < 0 && errno == EINTR);
        if (read < 0)
            return -1;
    }
    // Advances by what was really read, since pread may give less than asked, or nothing where the
    // file ends before the range does.
    source->position += static_cast<uint64_t>(read);
    return read;
}

off_t SeekMpegSource(void* handle, off_t offset, int whence) {
    auto* source = static_cast<SMpegSource*>(handle);
    const auto length = static_cast<off_t>(source->range.length);
    off_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<off_t>(source->position);
    else if (whence == SEEK_END)
        base = length;
    else if (whence != SEEK_SET)
        return -1;
    // The target must stay within the range, its end included: at position 200 of 300, moving by
    // 100 is allowed and by 101 is not. A refused seek leaves the position as it was.
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > length - base))
        return -1;
    source->position = static_cast<uint64_t>(base + offset);
    return base + offset;
}

struct SDeleteMpegHandle {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

struct SDeleteMpegParameters {
    void operator()(mpg123_pars* parameters) const { mpg123_delete_pars(parameters); }
};

// Quiet, and giving 16-bit frames at the stream's own rate and channels.
mpg123_handle* NewQuietHandle() {
    int error = MPG123_OK;
    const std::unique_ptr<mpg123_pars, SDeleteMpegParameters> parameters(mpg123_new_pars(&error));
    if (!parameters || mpg123_par(parameters.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0) != MPG123_OK ||
        mpg123_fmt_none(parameters.get()) != MPG123_OK)
        return nullptr;
    const long* rates = nullptr;
    size_t count = 0;
    // The accepted formats were emptied above; adding only 16-bit ones for each rate keeps the
    // library from choosing another sample type.
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_fmt(parameters.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return mpg123_parnew(parameters.get(), nullptr, &error);
}

class CMpegDecoder final : public ISoundDecoder {
public:
    explicit CMpegDecoder(std::unique_ptr<SMpegSource> source) : pSource(std::move(source)) {}

    bool Open() {
        pHandle.reset(NewQuietHandle());
        if (!pHandle ||
            mpg123_replace_reader_handle(pHandle.get(), &ReadMpegSource, &SeekMpegSource, nullptr) !=
                MPG123_OK ||
            mpg123_open_handle(pHandle.get(), pSource.get()) != MPG123_OK)
            return false;
        int encoding = 0;
        // Asking for the format makes the library read up to the first frame, so data without one
        // fails here. The rate and channel count found are what later frames are held to.
        return mpg123_getformat(pHandle.get(), &nFrequency, &nChannels, &encoding) == MPG123_OK &&
               encoding == MPG123_ENC_SIGNED_16 && (nChannels == 1 || nChannels == 2);
    }

    int Channels() const override { return nChannels; }
    int Frequency() const override { return static_cast<int>(nFrequency); }

    // Frame headers tell no length; they are walked through, undecoded.
    int64_t Frames() override {
        if (mpg123_scan(pHandle.get()) != MPG123_OK)
            return 0;
        // An unknown length comes back negative and becomes 0. The scan returns to where decoding
        // stood.
        return std::max<off_t>(mpg123_length(pHandle.get()), 0);
    }

    int64_t Read(int16_t* frames, int64_t count) override {
        const auto frameBytes = static_cast<size_t>(2 * nChannels);
        auto* destination = reinterpret_cast<unsigned char*>(frames);
        // Counted in bytes: 1000 stereo frames are 4000. A negative count asks for nothing.
        const size_t wanted = static_cast<size_t>(std::max<int64_t>(count, 0)) * frameBytes;
        size_t got = 0;
        while (got < wanted && !bEnded) {
            size_t done = 0;
            const int result = mpg123_read(pHandle.get(), destination + got, wanted - got, &done);
            // Added before the result is judged, because the last bytes can come together with an
            // end or an error.
            got += done;
            // Frames of another rate or width would play wrong: the sound
            // ends before them.
            if (result == MPG123_NEW_FORMAT)
                bEnded = !HasOpeningFormat();
            else if (result != MPG123_OK || done == 0)
                bEnded = true;
        }
        return static_cast<int64_t>(got / frameBytes);
    }

    bool Rewind() override {
        // A successful seek also revives a decoder that ended at damage or a changed format; after
        // a failed one Read gives 0.
        bEnded = mpg123_seek(pHandle.get(), 0, SEEK_SET) < 0;
        return !bEnded;
    }

private:
    bool HasOpeningFormat() {
        long frequency = 0;
        int channels = 0;
        int encoding = 0;
        // The encoding needs no comparison, as NewQuietHandle admits only one.
        return mpg123_getformat(pHandle.get(), &frequency, &channels, &encoding) == MPG123_OK &&
               frequency == nFrequency && channels == nChannels;
    }

    std::unique_ptr<SMpegSource> pSource;
    // Deleted before the source it reads.
    std::unique_ptr<mpg123_handle, SDeleteMpegHandle> pHandle;
    long nFrequency = 0;
    int nChannels = 0;
    bool bEnded = false;
};

std::unique_ptr<ISoundDecoder> OpenMpegSource(std::unique_ptr<SMpegSource> source) {
    auto decoder = std::make_unique<CMpegDecoder>(std::move(source));
    // On failure the decoder is destroyed with its source, which closes the file.
    return decoder->Open() ? std::move(decoder) : nullptr;
}

}  // namespace

// The bytes are not copied: the caller must keep `data` alive as long as the decoder.
std::unique_ptr<ISoundDecoder> OpenMpegMemory(const unsigned char* data, SByteRange range) {
    auto source = std::make_unique<SMpegSource>();
    source->data = data;
    source->range = range;
    return OpenMpegSource(std::move(source));
}

std::unique_ptr<ISoundDecoder> OpenMpegFile(const std::string& path, SByteRange range) {
    auto source = std::make_unique<SMpegSource>();
    source->file = CFileDescriptor(path);
    source->range = range;
    return source->file.IsOpen() ? OpenMpegSource(std::move(source)) : nullptr;
}
