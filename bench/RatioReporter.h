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

// Shows the aggregates of repeated lines (or the line itself when run once)
// and keeps every repetition for the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as the library's own reporter is.
    CRatioReporter();
    void ReportRuns(const std::vector<Run>& reports) override;
    // Prints each ratio's median and spread over the repetitions both of its
    // sides ran.
    void PrintRatios(std::span<const SBenchRatio> ratios) const;

private:
    // Per line, its repetitions in the order they ran.
    std::map<std::string, std::vector<Run>> mRuns;
};

// Benchmark's own Initialize, with interleaved repetitions unless the command
// line chooses, and the default filter (if any) unless it gives one. Returns
// false if an argument is not understood.
bool InitializeInterleaved(int argc, char** argv, const char* defaultFilter = nullptr);
// Runs the lines the command line selects and prints the ratios.
void RunInterleaved(std::span<const SBenchRatio> ratios);
// The whole main of a program that needs nothing around its lines.
int RunRatioBenchmarks(int argc, char** argv, std::span<const SBenchRatio> ratios,
                       const char* defaultFilter = nullptr);
