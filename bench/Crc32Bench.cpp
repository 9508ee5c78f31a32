// The checksum of archive entries and records beside zlib's own crc32 on the
// same bytes: an entry-sized buffer and a large one.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "base/Crc32.h"
#include "bench/RatioReporter.h"

namespace {

// Pseudo-random bytes from a fixed seed, so both checksums get the same input in each run. The top
// byte is taken because the low bits of a generator modulo 2^32 repeat after short periods.
std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    uint32_t seed = 1;
    for (uint8_t& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

uint32_t Ours(const uint8_t* bytes, size_t count) { return Crc32(0, bytes, count); }

// crc32_z takes a size_t length where crc32 takes a narrower uInt; both sides start from 0.
uint32_t Zlib(const uint8_t* bytes, size_t count) { return static_cast<uint32_t>(crc32_z(0, bytes, count)); }

void BM_Checksum(benchmark::State& state, uint32_t (*checksum)(const uint8_t*, size_t)) {
    const std::vector<uint8_t> bytes = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(checksum(bytes.data(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_Checksum, Crc32, Ours)->Arg(8 * 1024)->Arg(1024 * 1024);
BENCHMARK_CAPTURE(BM_Checksum, ZlibCrc32, Zlib)->Arg(8 * 1024)->Arg(1024 * 1024);

// The names must spell function, capture and argument as registered above: 8 * 1024 becomes 8192.
// A ratio above 1 means zlib took longer.
constexpr SBenchRatio RATIOS[] = {
    {"8 KB, zlib's time over ours", "BM_Checksum/ZlibCrc32/8192", "BM_Checksum/Crc32/8192",
     ERatioOf::CPU_TIME},
    {"1 MB, zlib's time over ours", "BM_Checksum/ZlibCrc32/1048576", "BM_Checksum/Crc32/1048576",
     ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
