// The registry's text store loading a file of 20,000 values (under 50 keys
// and under one key), beside reading the same file's lines with getline
// alone, the work any reader of the file has to do.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/RatioReporter.h"
#include "platform/win32/RegistryStore.h"

namespace {

constexpr int VALUES = 20000;

// A store file of VALUES values spread over `keys` keys, in the temporary folder.
std::string StoreFile(int keys) {
    const std::string name =
        (std::filesystem::temp_directory_path() / ("registry_bench_" + std::to_string(keys) + ".reg"))
            .string();
    std::ofstream out(name, std::ios::binary);
    for (int value = 0; value < VALUES; ++value) {
        if (value % (VALUES / keys) == 0)
            out << "[HKEY_CURRENT_USER\\\\Software\\\\Bench\\\\Key" << value << "]\n";
        char line[64];
        std::snprintf(line, sizeof line, "\"Value%d\"=dword:%08x\n", value, static_cast<unsigned>(value));
        out << line;
    }
    return name;
}

void BM_RegistryStoreLoad(benchmark::State& state) {
    const std::string file = StoreFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CRegistryStore::Load(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_RegistryStoreLoad)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GetlineAlone(benchmark::State& state) {
    const std::string file = StoreFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        size_t bytes = 0;
        while (std::getline(in, line))
            bytes += line.size();
        benchmark::DoNotOptimize(bytes);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_GetlineAlone)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr SBenchRatio RATIOS[] = {
    {"50 keys, times getline", "BM_RegistryStoreLoad/50", "BM_GetlineAlone/50", ERatioOf::CPU_TIME},
    {"one key, times getline", "BM_RegistryStoreLoad/1", "BM_GetlineAlone/1", ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
