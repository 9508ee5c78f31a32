// Opening an archive of a few thousand entries and reading every entry
// through the zip storage, beside the same inflation done by zlib alone on
// the same bytes in memory: the difference is the storage's own cost
// (directory, index, file opens, streams).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/storage/ZipFileSystem.h"
#include "tests/support/TempFolder.h"
#include "tools/zip/ZipWriter.h"

namespace {

constexpr int ENTRY_COUNT = 3000;

// Text-like entries of 1 to 16 KB, every eighth one stored, written into a
// temporary folder for the run.
struct SArchive {
    SArchive() {
        CZipWriter zip;
        for (int i = 0; i < ENTRY_COUNT; ++i) {
            std::string text;
            const size_t size = 1024 + (i * 7919) % (15 * 1024);
            for (int line = 0; text.size() < size; ++line)
                text += "<unit id=\"" + std::to_string(i) + "\" line=\"" + std::to_string(line * i % 977) +
                        "\"/>\n";
            text.resize(size);
            names.push_back("units\\unit" + std::to_string(i) + ".xml");
            sizes.push_back(size);
            zip.AddFile("units/unit" + std::to_string(i) + ".xml", text,
                        i % 8 == 0 ? EZipMethod::STORED : EZipMethod::DEFLATED, 0x30000000);
        }
        bytes = zip.Finish();
        places = zip.GetPlaces();
        folder.Write("data.pak", std::string(bytes.begin(), bytes.end()));
    }

    CTempFolder folder;
    std::vector<uint8_t> bytes;
    std::vector<CZipWriter::SEntryPlaces> places;
    std::vector<std::string> names;
    std::vector<size_t> sizes;
};

const SArchive& Archive() {
    static const SArchive archive;
    return archive;
}

void BM_ZipStorageReadsEveryEntry(benchmark::State& state) {
    const SArchive& archive = Archive();
    std::vector<char> buffer(16 * 1024);
    for (auto _ : state) {
        CRefPtr<CZipFileSystem> storage =
            new CZipFileSystem(archive.folder.Windows("*.pak").c_str(), STREAM_ACCESS_READ);
        for (const std::string& name : archive.names) {
            CRefPtr<IDataStream> stream = storage->OpenStream(name.c_str(), STREAM_ACCESS_READ);
            if (!stream || stream->Read(buffer.data(), static_cast<int>(buffer.size())) <= 0)
                state.SkipWithError("an entry did not open");
        }
    }
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_ZipStorageReadsEveryEntry)->Unit(benchmark::kMillisecond);

void BM_ZlibAloneInflatesEveryEntry(benchmark::State& state) {
    const SArchive& archive = Archive();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        for (int i = 0; i < ENTRY_COUNT; ++i) {
            const CZipWriter::SEntryPlaces& place = archive.places[i];
            out.assign(archive.sizes[i], 0);
            if (i % 8 == 0) {
                std::copy_n(&archive.bytes[place.nData], place.nCompressedSize, out.data());
                continue;
            }
            z_stream zip{};
            inflateInit2(&zip, -MAX_WBITS);
            zip.next_in = const_cast<Bytef*>(&archive.bytes[place.nData]);
            zip.avail_in = place.nCompressedSize;
            zip.next_out = out.data();
            zip.avail_out = static_cast<uInt>(out.size());
            if (inflate(&zip, Z_FINISH) != Z_STREAM_END)
                state.SkipWithError("an entry did not inflate");
            inflateEnd(&zip);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_ZlibAloneInflatesEveryEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
