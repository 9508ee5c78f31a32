#pragma once
// Archives for the storage benchmarks, and the work zlib alone does to get
// their entries back: text-like entries of 1 to 16 KB, every eighth one
// stored, the rest deflated, all with one old stamp.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/zip/ZipWriter.h"

struct SBenchArchive {
    std::vector<uint8_t> bytes;
    std::vector<CZipWriter::SEntryPlaces> places;
    std::vector<EZipMethod> methods;
    std::vector<std::string> names;  // as the storages are asked for them, with '\'
    std::vector<size_t> sizes;
};

// `count` entries named folder/unitN.xml, N counted from `first`.
inline SBenchArchive MakeBenchArchive(const std::string& folder, int first, int count) {
    SBenchArchive archive;
    CZipWriter zip;
    for (int i = first; i < first + count; ++i) {
        std::string text;
        const size_t size = 1024 + (i * 7919) % (15 * 1024);
        for (int line = 0; text.size() < size; ++line)
            text +=
                "<unit id=\"" + std::to_string(i) + "\" line=\"" + std::to_string(line * i % 977) + "\"/>\n";
        text.resize(size);
        const std::string name = folder + "/unit" + std::to_string(i) + ".xml";
        const EZipMethod method = i % 8 == 0 ? EZipMethod::STORED : EZipMethod::DEFLATED;
        zip.AddFile(name, text, method, 0x30000000);
        archive.methods.push_back(method);
        archive.names.push_back(folder + "\\unit" + std::to_string(i) + ".xml");
        archive.sizes.push_back(size);
    }
    archive.bytes = zip.Finish();
    archive.places = zip.GetPlaces();
    return archive;
}

// Every entry of the archive's bytes copied or inflated into `out`, one after
// the other, with nothing around zlib; false when an entry does not inflate.
inline bool InflateWithZlibAlone(const SBenchArchive& archive, const uint8_t* bytes,
                                 std::vector<uint8_t>& out) {
    bool inflated = true;
    for (size_t i = 0; i < archive.places.size(); ++i) {
        const CZipWriter::SEntryPlaces& place = archive.places[i];
        out.assign(archive.sizes[i], 0);
        if (archive.methods[i] == EZipMethod::STORED) {
            std::copy_n(bytes + place.nData, place.nCompressedSize, out.data());
            continue;
        }
        z_stream zip{};
        inflateInit2(&zip, -MAX_WBITS);
        zip.next_in = const_cast<Bytef*>(bytes + place.nData);
        zip.avail_in = place.nCompressedSize;
        zip.next_out = out.data();
        zip.avail_out = static_cast<uInt>(out.size());
        inflated = inflate(&zip, Z_FINISH) == Z_STREAM_END && inflated;
        inflateEnd(&zip);
    }
    return inflated;
}
