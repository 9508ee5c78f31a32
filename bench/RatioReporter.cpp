#include "bench/RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr const char* DEFAULT_REPETITIONS = "--benchmark_repetitions=9";
constexpr const char* INTERLEAVING = "--benchmark_enable_random_interleaving=true";
constexpr const char* FILTER = "--benchmark_filter";

std::string LineName(const benchmark::BenchmarkReporter::Run& run) {
    const benchmark::BenchmarkName& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

bool HasArgument(int argc, char** argv, std::string_view prefix) {
    return std::any_of(argv + 1, argv + argc,
                       [&](const char* argument) { return std::string_view(argument).starts_with(prefix); });
}

std::optional<double> CounterOf(const benchmark::BenchmarkReporter::Run& run, const char* counter) {
    const auto found = run.counters.find(counter);
    if (found == run.counters.end())
        return std::nullopt;
    return found->second.value;
}

std::optional<double> RatioOf(const SBenchRatio& ratio, const benchmark::BenchmarkReporter::Run& ours,
                              const benchmark::BenchmarkReporter::Run* plain) {
    if (ratio.of == ERatioOf::COUNTER)
        return CounterOf(ours, ratio.counter);
    if (plain == nullptr)
        return std::nullopt;
    switch (ratio.of) {
        case ERatioOf::CPU_TIME:
            return ours.GetAdjustedCPUTime() / plain->GetAdjustedCPUTime();
        case ERatioOf::REAL_TIME:
            return ours.GetAdjustedRealTime() / plain->GetAdjustedRealTime();
        case ERatioOf::SHARE: {
            const std::optional<double> ourRate = CounterOf(ours, ratio.counter);
            const std::optional<double> plainRate = CounterOf(*plain, ratio.counter);
            if (!ourRate || !plainRate)
                return std::nullopt;
            return *ourRate / *plainRate;
        }
        case ERatioOf::COUNTER:
            break;
    }
    return std::nullopt;
}

// The value at a quarter's rank of sorted values (nearest rank).
double AtQuarter(const std::vector<double>& sorted, int quarters) {
    const size_t rank = (sorted.size() - 1) * static_cast<size_t>(quarters) / 4;
    return sorted[rank];
}

}  // namespace

CRatioReporter::CRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void CRatioReporter::ReportRuns(const std::vector<Run>& reports) {
    std::vector<Run> shown;
    for (const Run& run : reports) {
        if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
            shown.push_back(run);
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            mRuns[LineName(run)].push_back(run);
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

void CRatioReporter::PrintRatios(std::span<const SBenchRatio> ratios) const {
    bool headed = false;
    for (const SBenchRatio& ratio : ratios) {
        const auto ours = mRuns.find(ratio.ours);
        if (ours == mRuns.end())
            continue;
        const auto plain = ratio.of == ERatioOf::COUNTER ? mRuns.end() : mRuns.find(ratio.plain);
        std::vector<double> values;
        for (size_t k = 0; k < ours->second.size(); ++k) {
            const Run* plainRun = nullptr;
            if (plain != mRuns.end() && k < plain->second.size())
                plainRun = &plain->second[k];
            if (const std::optional<double> value = RatioOf(ratio, ours->second[k], plainRun))
                values.push_back(*value);
        }
        if (values.empty())
            continue;
        if (!headed)
            std::printf("\nRatios, each the median over repetitions run side by side:\n");
        headed = true;
        std::sort(values.begin(), values.end());
        std::printf("%-62s median %8.4g  quartiles %.4g-%.4g  range %.4g-%.4g  (%zu)\n", ratio.label,
                    AtQuarter(values, 2), AtQuarter(values, 1), AtQuarter(values, 3), values.front(),
                    values.back(), values.size());
    }
    std::fflush(stdout);
}

bool InitializeInterleaved(int argc, char** argv, const char* defaultFilter) {
    std::vector<char*> arguments(argv, argv + argc);
    const std::string filter = std::string(FILTER) + "=" + (defaultFilter ? defaultFilter : "");
    if (defaultFilter != nullptr && !HasArgument(argc, argv, FILTER))
        arguments.push_back(const_cast<char*>(filter.c_str()));
    if (!HasArgument(argc, argv, "--benchmark_enable_random_interleaving"))
        arguments.push_back(const_cast<char*>(INTERLEAVING));
    if (!HasArgument(argc, argv, "--benchmark_repetitions"))
        arguments.push_back(const_cast<char*>(DEFAULT_REPETITIONS));
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

void RunInterleaved(std::span<const SBenchRatio> ratios) {
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
}

int RunRatioBenchmarks(int argc, char** argv, std::span<const SBenchRatio> ratios,
                       const char* defaultFilter) {
    if (!InitializeInterleaved(argc, argv, defaultFilter))
        return 1;
    RunInterleaved(ratios);
    benchmark::Shutdown();
    return 0;
}
