/*
 * Loads a zip archive's table of contents into one block and answers questions about entries
 * straight from its bytes. Read finds the end record, reads the directory lying just before it and
 * walks the headers, noting where each begins. The getters do not check the entry number, so it
 * must lie from 0 to nEntries - 1. The noted pointers lead into the block, which must not be
 * resized while they are in use.
 */
#include "kavio/storage/ZipDirectory.h"

#include <algorithm>

namespace {

constexpr int END_RECORD_SIZE = 22;
constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr int HEADER_SIZE = 46;
constexpr uint32_t HEADER_SIGNATURE = 0x02014b50;
constexpr uint32_t FOLDER_ATTRIBUTE = 0x10;

}  // namespace

bool SZipDirectory::Read(IDataStream* archive) {
    block.clear();
    headers.clear();
    nEntries = 0;

    // The end record is taken to be the archive's last bytes: an archive with
    // a comment has none there and is skipped.
    const int64_t endRecord = int64_t{archive->GetSize()} - END_RECORD_SIZE;
    if (endRecord < 0)
        return false;
    uint8_t end[END_RECORD_SIZE];
    archive->Seek(static_cast<int>(endRecord), SEEK_ORIGIN_BASE);
    if (archive->Read(end, END_RECORD_SIZE) != END_RECORD_SIZE || ReadLE32(end) != END_SIGNATURE)
        return false;
    const int count = static_cast<int>(ReadLE16(end + 8));
    const uint32_t size = ReadLE32(end + 12);
    // An archive without entries counts as read, with both lists left empty.
    if (count == 0)
        return true;
    // The directory must fit before the end record, which also bounds the allocation below by the
    // archive's size.
    if (size > endRecord)
        return false;

    const auto fail = [this] {
        headers.clear();
        block.clear();
        return false;
    };
    block.resize(size);
    // The place follows from the size alone: in an archive of 1000 bytes the end record starts at
    // 978, so a directory of 100 bytes starts at 878.
    archive->Seek(static_cast<int>(endRecord - size), SEEK_ORIGIN_BASE);
    if (archive->Read(block.data(), static_cast<int>(size)) != static_cast<int>(size))
        return fail();

    headers.reserve(count);
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        uint8_t* header = block.data() + at;
        // The fixed part must be there before its length fields are read. The subtraction cannot
        // wrap, since no step takes the position past the size.
        if (size - at < HEADER_SIZE || ReadLE32(header) != HEADER_SIGNATURE)
            return fail();
        const size_t nameLength = ReadLE16(header + 28);
        const size_t length = HEADER_SIZE + nameLength + ReadLE16(header + 30) + ReadLE16(header + 32);
        if (size - at < length)
            return fail();
        // Changed inside the block itself, so that GetName can return a view without copying.
        std::replace(header + HEADER_SIZE, header + HEADER_SIZE + nameLength, '/', '\\');
        headers.push_back(header);
        at += length;
    }
    // Set last, so that every failure leaves the count at 0.
    nEntries = count;
    return true;
}

std::string_view SZipDirectory::GetName(int entry) const {
    const uint8_t* header = headers[entry];
    return {reinterpret_cast<const char*>(header + HEADER_SIZE), ReadLE16(header + 28)};
}

uint32_t SZipDirectory::GetStamp(int entry) const { return ReadLE32(headers[entry] + 12); }
uint32_t SZipDirectory::GetCrc(int entry) const { return ReadLE32(headers[entry] + 16); }
uint32_t SZipDirectory::GetUncompressedSize(int entry) const { return ReadLE32(headers[entry] + 24); }
uint32_t SZipDirectory::GetLocalHeaderOffset(int entry) const { return ReadLE32(headers[entry] + 42); }
uint32_t SZipDirectory::GetCompressedSize(int entry) const { return ReadLE32(headers[entry] + 20); }
uint32_t SZipDirectory::GetExtraLength(int entry) const { return ReadLE16(headers[entry] + 30); }
bool SZipDirectory::IsFolder(int entry) const {
    return (ReadLE32(headers[entry] + 38) & FOLDER_ATTRIBUTE) != 0;
}

SStorageElementStats SZipDirectory::GetStats(int entry) const {
    const uint32_t stamp = GetStamp(entry);
    return {nullptr, SET_STREAM, static_cast<int>(GetUncompressedSize(entry)), stamp, stamp, stamp};
}
