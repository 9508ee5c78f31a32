// The host making a large map's transfer package in steps, as its frames do,
// beside plain zlib: a step (one slice of the map) beside zlib deflating the
// same slice of the same stream, and the whole package made step by step
// beside zlib deflating the same bytes in one call, the way the host packed
// before. The map is 4 MiB of terrain-like layers made here (heights, tile
// kinds, shades, object records), the varied bytes that level 9 finds hard;
// it lies in a data folder on disk, from which the host reads it.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "bench/RatioReporter.h"
#include "game/multiplayer/transfer/MapPackageMaker.h"
#include "game/multiplayer/transfer/MapTransferHost.h"
#include "tests/support/MainStorageFolder.h"

namespace {

using Clock = CMapPackageMaker::Clock;

constexpr size_t LAYER_SIZE = 1 << 20;
constexpr size_t MAP_SIZE = 4 * LAYER_SIZE;
constexpr int MAP_SLICES = static_cast<int>(MAP_SIZE / MAP_PACK_SLICE_SIZE);
constexpr int GRID_WIDTH = 1024;

class CRandom {
public:
    uint32_t Next() {
        nState ^= nState << 13;
        nState ^= nState >> 17;
        nState ^= nState << 5;
        return nState;
    }

private:
    uint32_t nState = 2463534242u;
};

// Heights of rolling hills with a little roughness, 16 bits each; ground
// kinds in patches, some tiles strewn; shades of three values; object
// records of a kind, a place and a turn.
std::string MakeTerrainMap() {
    CRandom random;
    std::string map;
    map.reserve(MAP_SIZE);
    for (size_t i = 0; i < LAYER_SIZE / 2; ++i) {
        const double x = static_cast<double>(i % GRID_WIDTH);
        const double y = static_cast<double>(i / GRID_WIDTH);
        const int height = static_cast<int>(900.0 + 400.0 * std::sin(x * 0.013) * std::cos(y * 0.021) +
                                            120.0 * std::sin((x + y) * 0.11)) +
                           static_cast<int>(random.Next() % 7);
        map += static_cast<char>(height & 0xFF);
        map += static_cast<char>(height >> 8);
    }
    for (size_t i = 0; i < LAYER_SIZE; ++i) {
        const size_t patch = (i % GRID_WIDTH) / 37 + (i / GRID_WIDTH) / 29 * 7;
        const uint32_t roll = random.Next();
        map += static_cast<char>(roll % 10 < 3 ? roll % 5 : patch % 5);
    }
    for (size_t i = 0; i < LAYER_SIZE; ++i)
        map += static_cast<char>(random.Next() % 3);
    while (map.size() < MAP_SIZE) {
        const uint32_t kind = random.Next() % 40;
        const uint32_t place = random.Next() % (1u << 20);
        const uint32_t turn = random.Next() % 8 * 45;
        for (uint32_t value : {kind, place, turn, 0u})
            map.append(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    map.resize(MAP_SIZE);
    return map;
}

const std::string& TerrainMap() {
    static const std::string map = MakeTerrainMap();
    return map;
}

SMapTransferData MapPackage() {
    SMapTransferData transfer;
    transfer.map.fileName = "maps\\Large.cvm";
    transfer.textFileName = "maps\\Large.txt";
    return transfer;
}

// Plain zlib in the package's format, writing into room for the whole map.
class CPlainDeflate {
public:
    CPlainDeflate() {
        bReady = deflateInit2(&oZip, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        if (bReady)
            sPacked.resize(deflateBound(&oZip, MAP_SIZE));
        Restart();
    }
    ~CPlainDeflate() {
        if (bReady)
            deflateEnd(&oZip);
    }
    CPlainDeflate(const CPlainDeflate&) = delete;
    CPlainDeflate& operator=(const CPlainDeflate&) = delete;

    bool IsReady() const { return bReady; }
    // A new stream, written from the room's start.
    void Restart() {
        deflateReset(&oZip);
        oZip.next_out = reinterpret_cast<Bytef*>(sPacked.data());
        oZip.avail_out = static_cast<uInt>(sPacked.size());
    }
    void Deflate(const char* bytes, size_t size, int flush) {
        oZip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        oZip.avail_in = static_cast<uInt>(size);
        deflate(&oZip, flush);
    }
    uLong GetPackedSize() const { return oZip.total_out; }

private:
    z_stream oZip{};
    bool bReady = false;
    std::string sPacked;
};

// One step a repetition's iteration, over the map's slices once.
void BM_PackStep(benchmark::State& state) {
    SMapTransferData transfer = MapPackage();
    CMapPackageMaker maker;
    for (auto _ : state)
        maker.PrepareMapTransfer(&transfer, Clock::time_point::min());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MAP_PACK_SLICE_SIZE);
}
BENCHMARK(BM_PackStep)->Iterations(MAP_SLICES)->Unit(benchmark::kMicrosecond);

void BM_ZlibDeflateSameSlice(benchmark::State& state) {
    const std::string& map = TerrainMap();
    CPlainDeflate zip;
    if (!zip.IsReady())
        state.SkipWithError("deflateInit2 failed");
    int slice = 0;
    for (auto _ : state) {
        ++slice;
        zip.Deflate(map.data() + static_cast<size_t>(slice - 1) * MAP_PACK_SLICE_SIZE, MAP_PACK_SLICE_SIZE,
                    slice == MAP_SLICES ? Z_FINISH : Z_NO_FLUSH);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MAP_PACK_SLICE_SIZE);
}
BENCHMARK(BM_ZlibDeflateSameSlice)->Iterations(MAP_SLICES)->Unit(benchmark::kMicrosecond);

// The whole package made step by step, each step given the argument's time
// in microseconds: 0 packs a slice a step, as a frame whose time is up;
// the host's own step time packs as the staging room does. Shows the
// slowest step and the steps taken.
void BM_SteppedPacking(benchmark::State& state) {
    const auto stepTime = std::chrono::microseconds(state.range(0));
    Clock::duration slowest{};
    int64_t steps = 0;
    for (auto _ : state) {
        SMapTransferData transfer = MapPackage();
        CMapPackageMaker maker;
        while (!transfer.packed) {
            const Clock::time_point start = Clock::now();
            maker.PrepareMapTransfer(&transfer, start + stepTime);
            slowest = std::max(slowest, Clock::now() - start);
            ++steps;
        }
        benchmark::DoNotOptimize(transfer.map.bytes.data());
    }
    state.counters["slowest_step_ms"] = std::chrono::duration<double, std::milli>(slowest).count();
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MAP_SIZE));
}
BENCHMARK(BM_SteppedPacking)
    ->Arg(0)
    ->Arg(std::chrono::microseconds(MAP_PACK_STEP_TIME).count())
    ->Unit(benchmark::kMillisecond);

void BM_ZlibOneShotSameBytes(benchmark::State& state) {
    const std::string& map = TerrainMap();
    CPlainDeflate zip;
    if (!zip.IsReady())
        state.SkipWithError("deflateInit2 failed");
    for (auto _ : state) {
        zip.Restart();
        zip.Deflate(map.data(), map.size(), Z_FINISH);
    }
    state.counters["packed_share"] = static_cast<double>(zip.GetPackedSize()) / static_cast<double>(MAP_SIZE);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MAP_SIZE));
}
BENCHMARK(BM_ZlibOneShotSameBytes)->Unit(benchmark::kMillisecond);

constexpr SBenchRatio RATIOS[] = {
    {"a step, times zlib deflating its slice", "BM_PackStep", "BM_ZlibDeflateSameSlice", ERatioOf::CPU_TIME},
    {"the package a slice a step, times zlib in one call", "BM_SteppedPacking/0", "BM_ZlibOneShotSameBytes",
     ERatioOf::CPU_TIME},
    {"the package in the host's steps, times zlib in one call", "BM_SteppedPacking/8000",
     "BM_ZlibOneShotSameBytes", ERatioOf::CPU_TIME},
};

}  // namespace

// The host's data folder, with the map and no text file, is the main storage
// while the lines run.
int main(int argc, char** argv) {
    const CMainStorageFolder folder;
    folder.Write("data/maps/Large.cvm", TerrainMap());
    return RunRatioBenchmarks(argc, argv, RATIOS);
}
