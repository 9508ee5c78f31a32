/*
 * Collects entries in memory and lays them out as a zip archive when asked. AddFile does the
 * compression and checksum at once, so Finish only has to write headers and copy bytes. Finish
 * makes one pass for the local headers with their data and a second for the central directory,
 * which needs the offsets noted in the first. GetPlaces and GetEndRecord describe the archive of
 * the latest Finish, so they are read after it.
 */
#include "tools/zip/ZipWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace {

constexpr uint32_t LOCAL_SIGNATURE = 0x04034b50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014b50;
constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t FOLDER_ATTRIBUTE = 0x10;

// Low byte first, as zip requires on any host: LOCAL_SIGNATURE comes out as 50 4B 03 04.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// The window bits of -15 ask zlib for a bare deflate stream without its header and trailer, which
// is the form a zip entry holds.
std::string RawDeflate(const std::string& data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream;
    // the surplus is cut off afterwards.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Released before the result is checked, so the throw below does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

}  // namespace

void CZipWriter::AddFile(const std::string& name, const std::string& data, EZipMethod method,
                         uint32_t stamp) {
    // Taken over the uncompressed bytes, as zip demands, whichever method is used.
    const uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    vEntries.push_back({name, method == EZipMethod::STORED ? data : RawDeflate(data), method, stamp, crc,
                        static_cast<uint32_t>(data.size()), 0});
}

// The name is stored as given, so the trailing slash that marks a zip folder must come from the
// caller. The checksum of no data is 0.
void CZipWriter::AddFolder(const std::string& name, uint32_t stamp) {
    vEntries.push_back({name, "", EZipMethod::STORED, stamp, 0, 0, FOLDER_ATTRIBUTE});
}

std::vector<uint8_t> CZipWriter::Finish() {
    std::vector<uint8_t> out;
    // The entries stay in place, so Finish may be called again, also after adding more; without
    // the clear, old places would pile up ahead of the new ones.
    vPlaces.clear();
    for (const SEntry& entry : vEntries) {
        SEntryPlaces& place = vPlaces.emplace_back();
        place.nLocalHeader = static_cast<uint32_t>(out.size());
        Put32(out, LOCAL_SIGNATURE);
        Put16(out, 20);  // version needed
        // No flag for a trailing data descriptor is needed, since checksum and sizes are known
        // before the header is written.
        Put16(out, 0);   // flags
        Put16(out, static_cast<uint32_t>(entry.eMethod));
        Put32(out, entry.nStamp);  // time, then date
        Put32(out, entry.nCrc);
        Put32(out, static_cast<uint32_t>(entry.sData.size()));
        Put32(out, entry.nSize);
        Put16(out, static_cast<uint32_t>(entry.sName.size()));
        Put16(out, 0);  // extra field
        PutText(out, entry.sName);
        place.nData = static_cast<uint32_t>(out.size());
        place.nCompressedSize = static_cast<uint32_t>(entry.sData.size());
        PutText(out, entry.sData);
    }
    const uint32_t directoryStart = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < vEntries.size(); ++i) {
        const SEntry& entry = vEntries[i];
        // Both lists run in step, so index i names the same entry in each.
        vPlaces[i].nCentralHeader = static_cast<uint32_t>(out.size());
        Put32(out, CENTRAL_SIGNATURE);
        Put16(out, 20);  // version made by
        Put16(out, 20);  // version needed
        Put16(out, 0);   // flags
        Put16(out, static_cast<uint32_t>(entry.eMethod));
        Put32(out, entry.nStamp);
        Put32(out, entry.nCrc);
        Put32(out, static_cast<uint32_t>(entry.sData.size()));
        Put32(out, entry.nSize);
        Put16(out, static_cast<uint32_t>(entry.sName.size()));
        Put16(out, 0);  // extra field
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk number
        Put16(out, 0);  // internal attributes
        Put32(out, entry.nExternalAttributes);
        Put32(out, vPlaces[i].nLocalHeader);
        PutText(out, entry.sName);
    }
    // Noted before the record is written, because it also marks the directory's end. One stored
    // entry "a" holding "hi" has its data at 31, the directory at 33 and this record at 80.
    nEndRecord = static_cast<uint32_t>(out.size());
    Put32(out, END_SIGNATURE);
    Put16(out, 0);  // this disk
    Put16(out, 0);  // disk of the directory
    Put16(out, static_cast<uint32_t>(vEntries.size()));
    Put16(out, static_cast<uint32_t>(vEntries.size()));
    Put32(out, nEndRecord - directoryStart);
    Put32(out, directoryStart);
    Put16(out, 0);  // comment
    return out;
}

// Packs the fields without range checks: the year must lie in 1980 to 2107 to fit its seven bits.
// 2001-02-03 04:05:06 gives date 0x2A43 and time 0x20A3, so 0x2A4320A3; second 7 gives the same
// stamp.
uint32_t MakeDosStamp(int year, int month, int day, int hour, int minute, int second) {
    const uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    const uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return (date << 16) | time;
}
