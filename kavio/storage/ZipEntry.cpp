#include "kavio/storage/ZipEntry.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/StreamRangeAdaptor.h"
#include "kavio/storage/ZipDirectory.h"
#include "kavio/streams/FileStream.h"
#include "kavio/streams/MemFileStream.h"

namespace {

constexpr int LOCAL_HEADER_SIZE = 30;
constexpr uint32_t METHOD_STORED = 0;
// Deflate cannot expand a byte into more than 1032 (a 258-byte match coded in
// two bits); a larger claimed size is a lie that must not be allocated.
constexpr uint64_t MAX_INFLATE_RATIO = 1032;
constexpr uint32_t INFLATE_CHUNK = 64 * 1024;
constexpr int64_t FIRST_READ_LIMIT = 256 * 1024;

// An entry's local header, which decides where its data lies, and the bytes
// read with it.
struct SLocalEntry {
    std::vector<uint8_t> bytes;  // from the local header on
    uint32_t method = 0;
    int64_t data = 0;  // offset of the data in the archive
    int64_t packedSize = 0;
};

// Reads the entry's local header. The same read takes the data where the
// directory places it, so that an entry usually costs one read, and one that
// ends inside what was read needs no look at the archive's size. False when
// the header or the data would lie outside the archive.
bool ReadLocalEntry(IDataStream* archive, const SZipDirectory& directory, int entry, SLocalEntry* local) {
    // Every offset and size below comes from the archive: each is checked in
    // 64 bits against what could be read, or the archive's size, before it
    // is used.
    const int64_t header = directory.GetLocalHeaderOffset(entry);
    if (header > INT_MAX)
        return false;
    const int64_t wanted = LOCAL_HEADER_SIZE + static_cast<int64_t>(directory.GetName(entry).size()) +
                           directory.GetExtraLength(entry) + directory.GetCompressedSize(entry);
    // The directory's sizes are not trusted with memory: a lie costs at most
    // this much before the archive's size settles it.
    local->bytes.resize(static_cast<size_t>(std::min(wanted, FIRST_READ_LIMIT)));
    archive->Seek(static_cast<int>(header), SEEK_ORIGIN_BASE);
    const int read = archive->Read(local->bytes.data(), static_cast<int>(local->bytes.size()));
    if (read < LOCAL_HEADER_SIZE)
        return false;
    const uint8_t* fields = local->bytes.data();
    local->method = ReadLE16(fields + 8);
    local->data = header + LOCAL_HEADER_SIZE + ReadLE16(fields + 26) + ReadLE16(fields + 28);
    local->packedSize = ReadLE32(fields + 18);
    // Positions are ints: what lies beyond their reach is not served.
    const int64_t end = local->data + local->packedSize;
    if (end > INT_MAX)
        return false;
    if (end <= header + read)
        return true;
    // A read that stopped short met the archive's end.
    return read == static_cast<int>(local->bytes.size()) && end <= archive->GetSize();
}

// The entry's packed data: out of the bytes read with its local header when
// they hold it, else read into `apart`. Empty when it cannot be read.
std::span<const uint8_t> ReadPackedData(IDataStream* archive, int64_t header, const SLocalEntry& local,
                                        std::vector<uint8_t>& apart) {
    const auto size = static_cast<size_t>(local.packedSize);
    const int64_t at = local.data - header;
    if (at + local.packedSize <= static_cast<int64_t>(local.bytes.size()))
        return {local.bytes.data() + at, size};
    apart.resize(size);
    archive->Seek(static_cast<int>(local.data), SEEK_ORIGIN_BASE);
    if (archive->Read(apart.data(), static_cast<int>(size)) != static_cast<int>(size))
        return {};
    return apart;
}

}  // namespace

bool InflateEntry(std::span<const uint8_t> packed, uint32_t size, uint32_t crc, IDataStream* out) {
    // No data bytes at all is an empty entry, whatever its method says; the
    // checksum of nothing is 0.
    if (packed.empty())
        return size == 0 && crc == 0;
    // The whole claimed size at once, never grown: a doubling buffer would
    // peak at half as much again as the entry.
    if (size > packed.size() * MAX_INFLATE_RATIO || !out->SetSize(static_cast<int>(size)))
        return false;
    z_stream zip{};
    if (inflateInit2(&zip, -MAX_WBITS) != Z_OK)
        return false;
    zip.next_in = const_cast<Bytef*>(packed.data());
    zip.avail_in = static_cast<uInt>(packed.size());
    const uint32_t chunkSize = std::clamp<uint32_t>(size, 1, INFLATE_CHUNK);
    // Not zeroed: inflate writes what is copied out.
    const auto chunk = std::make_unique_for_overwrite<uint8_t[]>(chunkSize);
    uLong check = crc32(0, nullptr, 0);
    int result = Z_OK;
    while (result == Z_OK) {
        zip.next_out = chunk.get();
        zip.avail_out = chunkSize;
        result = inflate(&zip, Z_NO_FLUSH);
        const uInt produced = chunkSize - zip.avail_out;
        if (zip.total_out > size)
            break;
        check = crc32(check, chunk.get(), produced);
        out->Write(chunk.get(), static_cast<int>(produced));
    }
    const bool good = result == Z_STREAM_END && zip.total_out == size && check == crc;
    inflateEnd(&zip);
    return good;
}

IDataStream* OpenZipArchive(const std::string& path) {
    auto archive = std::make_unique<CFileStream>(path.c_str(), STREAM_ACCESS_READ);
    return archive->IsOpen() ? archive.release() : nullptr;
}

IDataStream* OpenZipEntry(const SZipDirectory& directory, int entry) {
    CRefPtr<IDataStream> archive = OpenZipArchive(directory.sPath);
    SLocalEntry local;
    if (!archive || !ReadLocalEntry(archive, directory, entry, &local))
        return nullptr;

    SStorageElementStats stats = directory.GetStats(entry);
    const std::string name(directory.GetName(entry));
    if (local.method == METHOD_STORED)
        return new CStreamRangeAdaptor(archive, static_cast<int>(local.data),
                                       static_cast<int>(local.data + local.packedSize), name.c_str(), &stats);

    // Any other method is taken as raw deflate.
    if (stats.nSize < 0)
        return nullptr;
    std::vector<uint8_t> apart;
    const std::span<const uint8_t> packed =
        ReadPackedData(archive, directory.GetLocalHeaderOffset(entry), local, apart);
    if (packed.size() != static_cast<size_t>(local.packedSize))
        return nullptr;
    // Unheld until it is handed out with count 0, as every creator does.
    auto stream = std::make_unique<CMemFileStream>();
    stream->SetName(name);
    stream->SetStats(stats);
    if (!InflateEntry(packed, directory.GetUncompressedSize(entry), directory.GetCrc(entry), stream.get()))
        return nullptr;
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream.release();
}
