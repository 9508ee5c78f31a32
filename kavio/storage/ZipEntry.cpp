#include "kavio/storage/ZipEntry.h"

#include <zlib.h>

#include <algorithm>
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

}  // namespace

bool InflateEntry(const std::vector<uint8_t>& packed, uint32_t size, uint32_t crc, IDataStream* out) {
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
    std::vector<uint8_t> chunk(std::clamp<uint32_t>(size, 1, INFLATE_CHUNK));
    uLong check = crc32(0, nullptr, 0);
    int result = Z_OK;
    while (result == Z_OK) {
        zip.next_out = chunk.data();
        zip.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&zip, Z_NO_FLUSH);
        const uInt produced = static_cast<uInt>(chunk.size()) - zip.avail_out;
        if (zip.total_out > size)
            break;
        check = crc32(check, chunk.data(), produced);
        out->Write(chunk.data(), static_cast<int>(produced));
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
    if (!archive)
        return nullptr;

    // Every offset and size below comes from the archive: each is checked in
    // 64 bits against the archive's size before it is used.
    const int64_t archiveSize = archive->GetSize();
    const int64_t header = directory.GetLocalHeaderOffset(entry);
    if (header + LOCAL_HEADER_SIZE > archiveSize)
        return nullptr;
    uint8_t local[LOCAL_HEADER_SIZE];
    archive->Seek(static_cast<int>(header), SEEK_ORIGIN_BASE);
    if (archive->Read(local, LOCAL_HEADER_SIZE) != LOCAL_HEADER_SIZE)
        return nullptr;
    const int64_t data = header + LOCAL_HEADER_SIZE + ReadLE16(local + 26) + ReadLE16(local + 28);
    const int64_t packedSize = ReadLE32(local + 18);
    if (data + packedSize > archiveSize)
        return nullptr;

    SStorageElementStats stats = directory.GetStats(entry);
    const std::string name(directory.GetName(entry));
    if (ReadLE16(local + 8) == METHOD_STORED)
        return new CStreamRangeAdaptor(archive, static_cast<int>(data), static_cast<int>(data + packedSize),
                                       name.c_str(), &stats);

    // Any other method is taken as raw deflate.
    if (stats.nSize < 0)
        return nullptr;
    std::vector<uint8_t> packed(static_cast<size_t>(packedSize));
    archive->Seek(static_cast<int>(data), SEEK_ORIGIN_BASE);
    if (archive->Read(packed.data(), static_cast<int>(packedSize)) != packedSize)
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
