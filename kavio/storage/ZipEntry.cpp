#include "kavio/storage/ZipEntry.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Crc32.h"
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
constexpr int64_t FIRST_READ_LIMIT = 256 * 1024;

// A stored entry: a window onto the archive's kept file, read at an offset,
// so that reading it costs one call and never moves the file's position under
// another stream of the same archive.
class CStoredZipEntry final : public CStreamRangeAdaptor {
public:
    CStoredZipEntry(CFileStream* archive, int begin, int end, const std::string& name,
                    const SStorageElementStats* stats)
        : CStreamRangeAdaptor(archive, begin, end, name.c_str(), stats), pArchive(archive) {}

protected:
    int ReadUnderlying(int at, void* dst, int len) override { return pArchive->ReadAt(at, dst, len); }

private:
    CFileStream* pArchive;  // held by the adaptor
};

// An entry's local header, which decides where its data lies, and the bytes
// read with it.
struct SLocalEntry {
    // From the local header on; not zeroed first, since only what was read
    // is ever looked at.
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    uint32_t method = 0;
    int64_t data = 0;  // offset of the data in the archive
    int64_t packedSize = 0;
};

// Reads the entry's local header. The same read takes the data where the
// directory places it, so that an entry usually costs one read, and one that
// ends inside what was read needs no look at the archive's size. False when
// the header or the data would lie outside the archive.
bool ReadLocalEntry(CFileStream* archive, const SZipDirectory& directory, int entry, SLocalEntry* local) {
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
    local->size = static_cast<size_t>(std::min(wanted, FIRST_READ_LIMIT));
    local->bytes = std::make_unique_for_overwrite<uint8_t[]>(local->size);
    const int read = archive->ReadAt(header, local->bytes.get(), static_cast<int>(local->size));
    if (read < LOCAL_HEADER_SIZE)
        return false;
    local->size = static_cast<size_t>(read);
    const uint8_t* fields = local->bytes.get();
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
    return read == static_cast<int>(std::min(wanted, FIRST_READ_LIMIT)) && end <= archive->GetSize();
}

// The entry's packed data: out of the bytes read with its local header when
// they hold it, else read into `apart`. Empty when it cannot be read.
std::span<const uint8_t> ReadPackedData(CFileStream* archive, int64_t header, const SLocalEntry& local,
                                        std::vector<uint8_t>& apart) {
    const auto size = static_cast<size_t>(local.packedSize);
    const int64_t at = local.data - header;
    if (at + local.packedSize <= static_cast<int64_t>(local.size))
        return {local.bytes.get() + at, size};
    apart.resize(size);
    if (archive->ReadAt(local.data, apart.data(), static_cast<int>(size)) != static_cast<int>(size))
        return {};
    return apart;
}

}  // namespace

bool InflateEntry(std::span<const uint8_t> packed, uint32_t size, uint32_t crc, CMemFileStream* out) {
    // No data bytes at all is an empty entry, whatever its method says; the
    // checksum of nothing is 0.
    if (packed.empty())
        return size == 0 && crc == 0;
    // The whole claimed size at once, never grown: a doubling buffer would
    // peak at half as much again as the entry. Not zeroed first: inflate
    // writes it, and only pages it reaches are ever touched.
    if (size > packed.size() * MAX_INFLATE_RATIO || size > INT_MAX)
        return false;
    // An empty entry has no block to point at; inflate wants somewhere all
    // the same.
    uint8_t none = 0;
    uint8_t* data = &none;
    if (size > 0) {
        data = out->SetSizeForFilling(static_cast<int>(size));
        if (data == nullptr)
            return false;
    }
    z_stream zip{};
    if (inflateInit2(&zip, -MAX_WBITS) != Z_OK) {
        out->SetSize(0);
        return false;
    }
    zip.next_in = const_cast<Bytef*>(packed.data());
    zip.avail_in = static_cast<uInt>(packed.size());
    zip.next_out = data;
    zip.avail_out = size;
    // All the output fits, so one call inflates the entry and needs no
    // window of its own.
    const int result = inflate(&zip, Z_FINISH);
    const bool good = result == Z_STREAM_END && zip.total_out == size && Crc32(0, data, size) == crc;
    inflateEnd(&zip);
    // What a failed inflate left unwritten is never served.
    if (!good)
        out->SetSize(0);
    return good;
}

IDataStream* OpenZipEntry(const SZipDirectory& directory, int entry) {
    CRefPtr<CFileStream> archive = directory.oArchiveFile.Open(directory.sPath);
    SLocalEntry local;
    if (!archive || !ReadLocalEntry(archive, directory, entry, &local))
        return nullptr;

    SStorageElementStats stats = directory.GetStats(entry);
    const std::string name(directory.GetName(entry));
    if (local.method == METHOD_STORED)
        return new CStoredZipEntry(archive, static_cast<int>(local.data),
                                   static_cast<int>(local.data + local.packedSize), name, &stats);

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
