#pragma once
// Builds zip archives in memory for fixtures, benchmarks and fuzz seeds: stored
// and raw-deflated entries and folder entries. It writes
// consistent archives only; a test that needs a broken one damages the bytes
// afterwards at the offsets the writer reports.

#include <cstdint>
#include <string>
#include <vector>

enum class EZipMethod : uint16_t { STORED = 0, DEFLATED = 8 };

class CZipWriter {
public:
    // Places of one entry inside the finished archive.
    struct SEntryPlaces {
        uint32_t nLocalHeader;     // offset of the local header
        uint32_t nData;            // offset of the entry's data
        uint32_t nCompressedSize;  // bytes of data
        uint32_t nCentralHeader;   // offset of its central directory header
    };

    // `stamp` is a DOS date (high half) and time (low half).
    void AddFile(const std::string& name, const std::string& data, EZipMethod method, uint32_t stamp);
    // A folder entry: no data, external attribute bit 0x10.
    void AddFolder(const std::string& name, uint32_t stamp);

    // The archive's bytes; places of the entries in the order they were added.
    std::vector<uint8_t> Finish();
    const std::vector<SEntryPlaces>& GetPlaces() const { return vPlaces; }
    // Offset of the end-of-central-directory record.
    uint32_t GetEndRecord() const { return nEndRecord; }

private:
    struct SEntry {
        std::string sName;
        std::string sData;  // as stored in the archive (deflated when so)
        EZipMethod eMethod;
        uint32_t nStamp;
        uint32_t nCrc;
        uint32_t nSize;  // uncompressed
        uint32_t nExternalAttributes;
    };

    std::vector<SEntry> vEntries;
    std::vector<SEntryPlaces> vPlaces;
    uint32_t nEndRecord = 0;
};

// A DOS stamp from calendar fields (local time, seconds in 2-second steps).
uint32_t MakeDosStamp(int year, int month, int day, int hour, int minute, int second);
