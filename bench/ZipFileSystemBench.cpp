// Opening an archive of a few thousand entries and reading every entry
// through the zip storage, beside the same inflation done by zlib alone on
// the same bytes in memory: the difference is the storage's own cost
// (directory, index, file opens, streams).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/ZipFixture.h"
#include "kavio/IDataStream.h"
#include "kavio/storage/ZipFileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int ENTRY_COUNT = 3000;

// The archive, written into a temporary folder for the run.
struct SArchive {
    SArchive() : archive(MakeBenchArchive("units", 0, ENTRY_COUNT)) {
        folder.Write("data.pak", std::string(archive.bytes.begin(), archive.bytes.end()));
    }

    CTempFolder folder;
    SBenchArchive archive;
};

const SArchive& Archive() {
    static const SArchive archive;
    return archive;
}

void BM_ZipStorageReadsEveryEntry(benchmark::State& state) {
    const SArchive& fixture = Archive();
    std::vector<char> buffer(16 * 1024);
    for (auto _ : state) {
        CRefPtr<CZipFileSystem> storage =
            new CZipFileSystem(fixture.folder.Windows("*.pak").c_str(), STREAM_ACCESS_READ);
        for (const std::string& name : fixture.archive.names) {
            CRefPtr<IDataStream> stream = storage->OpenStream(name.c_str(), STREAM_ACCESS_READ);
            if (!stream || stream->Read(buffer.data(), static_cast<int>(buffer.size())) <= 0)
                state.SkipWithError("an entry did not open");
        }
    }
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_ZipStorageReadsEveryEntry)->Unit(benchmark::kMillisecond);

void BM_ZlibAloneInflatesEveryEntry(benchmark::State& state) {
    const SBenchArchive& archive = Archive().archive;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!InflateWithZlibAlone(archive, archive.bytes.data(), out))
            state.SkipWithError("an entry did not inflate");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * ENTRY_COUNT);
}
BENCHMARK(BM_ZlibAloneInflatesEveryEntry)->Unit(benchmark::kMillisecond);

constexpr SBenchRatio RATIOS[] = {
    {"zip storage, times zlib alone", "BM_ZipStorageReadsEveryEntry", "BM_ZlibAloneInflatesEveryEntry",
     ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
