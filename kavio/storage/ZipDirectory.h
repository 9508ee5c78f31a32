#pragma once
// The central directory of one zip archive, kept in memory as read: one block
// of bytes and the place of every entry header inside it. Entry names use '\'
// between folders. Everything read from the archive is checked against what
// was actually read, so a broken archive yields no entries rather than a read
// outside the block.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/storage/ZipArchiveFile.h"

struct SZipDirectory {
    std::vector<uint8_t> block;
    std::vector<const uint8_t*> headers;
    int nEntries = 0;  // 0 when the directory could not be read
    std::string sPath;
    // The archive file, kept open between the opens of its entries; a
    // holder of the directory may open through it whatever its constness.
    mutable CZipArchiveFile oArchiveFile;

    // Reads the directory of the archive; false (and no entries) when the
    // archive is broken or has a comment.
    bool Read(IDataStream* archive);

    std::string_view GetName(int entry) const;
    // Last-modification DOS date (high half) and time (low half).
    uint32_t GetStamp(int entry) const;
    uint32_t GetCrc(int entry) const;
    uint32_t GetUncompressedSize(int entry) const;
    uint32_t GetLocalHeaderOffset(int entry) const;
    // What the directory says of the entry's extra field and packed data;
    // the local header decides, so these only size a read.
    uint32_t GetCompressedSize(int entry) const;
    uint32_t GetExtraLength(int entry) const;
    bool IsFolder(int entry) const;
    // The record a storage reports for the entry: no name, the uncompressed
    // size, the stamp as all three times.
    SStorageElementStats GetStats(int entry) const;
};

// Little-endian fields of the zip format.
inline uint32_t ReadLE16(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline uint32_t ReadLE32(const uint8_t* p) { return ReadLE16(p) | (ReadLE16(p + 2) << 16); }
