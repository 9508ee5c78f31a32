// Runs a benchmark program's lines interleaved and reports each of its
// ratios as the median of the ratios of repetitions run side by side, with
// their spread.
//
// Google Benchmark runs every repetition of one line before the next line,
// so on a shared machine the two sides of a ratio can see different loads.
// Here the repetitions of all lines are shuffled together (unless the
// command line sets the repetitions or the interleaving itself), and the
// k-th repetition of one side is set against the k-th of the other: both
// ran in the same stretch of the run.

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// What a ratio sets against what.
enum class ERatioOf {
    CPU_TIME,   // ours' CPU time per iteration over the plain side's
    REAL_TIME,  // ours' wall time per iteration over the plain side's
    SHARE,      // ours' counter (a rate) as a share of the plain side's
    COUNTER,    // ours' counter, a ratio the line works out itself
};

// One ratio of a program. Lines are named by their function and arguments,
// as the console shows them without the iteration and repetition suffixes
// ("BM_Checksum/Crc32/8192").
struct SBenchRatio {
    const char* label;
    const char* ours;
    const char* plain;  // unused for COUNTER
    ERatioOf of;
    const char* counter = nullptr;  // for SHARE and COUNTER
};

// Keeps every repetition for the ratios and shows the runs in the format the
// command line asks for (--benchmark_format). On the console: each repeated
// line's aggregates (or the line itself when run once), then a line per ratio
// with its median and spread. In JSON or CSV: the library's own reporter for
// that format with every run it is given, then per ratio one more aggregate
// entry, "<ours>/<plain>_ratio" (or "<ours>/<counter>_ratio"), whose counters
// "ratio", "ratio_q1", "ratio_q3", "ratio_min" and "ratio_max" hold the median,
// quartiles and range, "pairs" how many repetitions were paired, and whose
// label is the ratio's.
class CRatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit CRatioReporter(std::span<const SBenchRatio> ratios);
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& reports) override;
    // Adds the ratios over the repetitions both of their sides ran, then ends
    // the shown output.
    void Finalize() override;

private:
    // After the console's report: a line per ratio.
    void PrintRatios() const;
    // Into the library's report: an entry per ratio.
    void ReportRatioEntries();

    std::span<const SBenchRatio> vRatios;
    // Ours on the console, the library's own reporter otherwise (the library
    // owns it).
    std::unique_ptr<benchmark::ConsoleReporter> pConsole;
    benchmark::BenchmarkReporter* pShown = nullptr;
    // Per line, its repetitions in the order they ran.
    std::map<std::string, std::vector<Run>> mRuns;
};

// Benchmark's own Initialize, with interleaved repetitions unless the command
// line chooses, and the default filter (if any) unless it gives one. Returns
// false if an argument is not understood.
bool InitializeInterleaved(int argc, char** argv, const char* defaultFilter = nullptr);
// Runs the lines the command line selects and reports the ratios.
void RunInterleaved(std::span<const SBenchRatio> ratios);
// The whole main of a program that needs nothing around its lines.
int RunRatioBenchmarks(int argc, char** argv, std::span<const SBenchRatio> ratios,
                       const char* defaultFilter = nullptr);
