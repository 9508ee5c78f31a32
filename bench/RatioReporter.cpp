/*
 * Collects the benchmark library's runs and turns them into ratios with a median and spread.
 * InitializeInterleaved must come first, because the reporter's constructor asks the library which
 * output format the command line chose. During the run ReportRuns passes runs on to the shown
 * reporter and files successful repetitions in mRuns under the name LineName builds. Finalize then
 * has SpreadOf pair those repetitions for each ratio, and the result goes out either as console
 * text or as further entries in the library's report.
 */
#include "bench/RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

constexpr const char* DEFAULT_REPETITIONS = "--benchmark_repetitions=9";
constexpr const char* INTERLEAVING = "--benchmark_enable_random_interleaving=true";
constexpr const char* FILTER = "--benchmark_filter";
constexpr const char* RATIO_AGGREGATE = "ratio";

// Repetition suffixes stay out of the name, so all repetitions of a line share one key, and that
// key must equal the text in SBenchRatio::ours or plain. Function "BM_GetlineAlone" with args "50"
// gives "BM_GetlineAlone/50".
std::string LineName(const benchmark::BenchmarkReporter::Run& run) {
    const benchmark::BenchmarkName& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// Starts after the program name, so argc must be at least 1. Matching by prefix finds a flag
// whatever value follows it.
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
    // Decided before the null check, since a COUNTER ratio has no plain run and would otherwise be
    // dropped.
    if (ratio.of == ERatioOf::COUNTER)
        return CounterOf(ours, ratio.counter);
    if (plain == nullptr)
        return std::nullopt;
    switch (ratio.of) {
        case ERatioOf::CPU_TIME:
            // Adjusted times are expressed in each run's own time unit, so both lines must be
            // registered with the same unit for the quotient to be a plain ratio.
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
        // Already answered above; the case only keeps the switch complete over the enum.
        case ERatioOf::COUNTER:
            break;
    }
    return std::nullopt;
}

// The value at a quarter's rank of sorted values (nearest rank).
double AtQuarter(const std::vector<double>& sorted, int quarters) {
    // Integer division rounds the rank down. Nine values give ranks 2, 4 and 6 for quarters 1 to
    // 3; four values give 0, 1 and 2, so the median of an even count is the lower middle value,
    // not an average. The list must not be empty, or size() - 1 wraps around.
    const size_t rank = (sorted.size() - 1) * static_cast<size_t>(quarters) / 4;
    return sorted[rank];
}

using RunsByLine = std::map<std::string, std::vector<benchmark::BenchmarkReporter::Run>>;

// A ratio over the repetitions both of its sides ran, the k-th of one side
// against the k-th of the other.
struct SRatioSpread {
    const benchmark::BenchmarkReporter::Run* ours;  // the first repetition of ours
    double median;
    double lowerQuartile;
    double upperQuartile;
    double least;
    double most;
    size_t pairs;
};

std::optional<SRatioSpread> SpreadOf(const SBenchRatio& ratio, const RunsByLine& runs) {
    const auto ours = runs.find(ratio.ours);
    if (ours == runs.end())
        return std::nullopt;
    // The end iterator stands both for a ratio without a plain side and for a plain line that did
    // not run.
    const auto plain = ratio.of == ERatioOf::COUNTER ? runs.end() : runs.find(ratio.plain);
    std::vector<double> values;
    // Repetitions beyond the plain side's count get a null partner and yield no value: nine of
    // ours against seven plain ones make seven pairs.
    for (size_t k = 0; k < ours->second.size(); ++k) {
        const benchmark::BenchmarkReporter::Run* plainRun = nullptr;
        if (plain != runs.end() && k < plain->second.size())
            plainRun = &plain->second[k];
        if (const std::optional<double> value = RatioOf(ratio, ours->second[k], plainRun))
            values.push_back(*value);
    }
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // The entry points into the map's vector, so a spread may be used only while the stored runs
    // stay unchanged.
    return SRatioSpread{&ours->second.front(), AtQuarter(values, 2), AtQuarter(values, 1),
                        AtQuarter(values, 3),  values.front(),       values.back(),
                        values.size()};
}

// The median and spread as the console shows them after the ratio's label.
std::string SpreadText(const SRatioSpread& spread) {
    char text[160];
    std::snprintf(text, sizeof text, "median %8.4g  quartiles %.4g-%.4g  range %.4g-%.4g  (%zu)",
                  spread.median, spread.lowerQuartile, spread.upperQuartile, spread.least, spread.most,
                  spread.pairs);
    return text;
}

// The ratio as one more aggregate entry of the library's own reports, named
// after the pair it sets beside each other. Its figures are counters where
// the format takes counters that earlier entries lack (JSON); CSV has a
// column only for the counters of its first entries, so there they follow
// the label.
benchmark::BenchmarkReporter::Run RatioEntry(const SBenchRatio& ratio, const SRatioSpread& spread,
                                             bool asCounters) {
    benchmark::BenchmarkReporter::Run entry;
    entry.run_name.function_name =
        std::string(ratio.ours) + "/" + (ratio.of == ERatioOf::COUNTER ? ratio.counter : ratio.plain);
    entry.family_index = spread.ours->family_index;
    entry.per_family_instance_index = spread.ours->per_family_instance_index;
    entry.run_type = benchmark::BenchmarkReporter::Run::RT_Aggregate;
    entry.aggregate_name = RATIO_AGGREGATE;
    // As the library's own aggregates count their repetitions.
    entry.iterations = static_cast<benchmark::IterationCount>(spread.pairs);
    entry.repetitions = spread.ours->repetitions;
    entry.time_unit = spread.ours->time_unit;
    entry.report_label = ratio.label;
    // The label carries the figures here, and the entry leaves with no counters of its own.
    if (!asCounters) {
        entry.report_label += ": " + SpreadText(spread);
        return entry;
    }
    entry.counters = {{"ratio", spread.median},           {"ratio_q1", spread.lowerQuartile},
                      {"ratio_q3", spread.upperQuartile}, {"ratio_min", spread.least},
                      {"ratio_max", spread.most},         {"pairs", static_cast<double>(spread.pairs)}};
    return entry;
}

}  // namespace

// Only a view of the ratios is kept, so the caller's array must outlive the reporter.
CRatioReporter::CRatioReporter(std::span<const SBenchRatio> ratios) : vRatios(ratios) {
    benchmark::BenchmarkReporter* asked = benchmark::CreateDefaultDisplayReporter();
    // The type of the library's reporter tells which format was asked for.
    if (dynamic_cast<benchmark::ConsoleReporter*>(asked) != nullptr) {
        // Coloured on a terminal only, as the library's own reporter is, and
        // with the counters in columns.
        pConsole = std::make_unique<benchmark::ConsoleReporter>(
            isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                  : benchmark::ConsoleReporter::OO_Tabular);
        pShown = pConsole.get();
    } else {
        pShown = asked;
    }
}

// The result is handed back because the library runs no benchmarks when it is false.
bool CRatioReporter::ReportContext(const Context& context) { return pShown->ReportContext(context); }

void CRatioReporter::ReportRuns(const std::vector<Run>& reports) {
    std::vector<Run> shown;
    for (const Run& run : reports) {
        // On the console the single repetitions of a repeated line are held back and only its
        // aggregates pass; a line run once has no aggregates, so it is shown itself.
        if (!pConsole || run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
            shown.push_back(run);
        // Aggregates carry the same run name as their repetitions and would otherwise be paired as
        // if they were measurements.
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            mRuns[LineName(run)].push_back(run);
    }
    if (!shown.empty())
        pShown->ReportRuns(shown);
}

void CRatioReporter::Finalize() {
    if (pConsole)
        PrintRatios();
    else
        ReportRatioEntries();
    // Comes after the ratios because finalizing closes the JSON document, and entries written
    // later would fall outside it.
    pShown->Finalize();
    pShown->GetOutputStream().flush();
}

void CRatioReporter::PrintRatios() const {
    std::ostream& out = pShown->GetOutputStream();
    // The heading waits for the first ratio that has values, so a filter that leaves no pair
    // prints nothing.
    bool headed = false;
    for (const SBenchRatio& ratio : vRatios) {
        const std::optional<SRatioSpread> spread = SpreadOf(ratio, mRuns);
        if (!spread)
            continue;
        if (!headed)
            out << "\nRatios, each the median over repetitions run side by side:\n";
        headed = true;
        out << std::left << std::setw(62) << ratio.label << ' ' << SpreadText(*spread) << '\n';
    }
}

void CRatioReporter::ReportRatioEntries() {
    // Console output never gets here, as Finalize sends it to PrintRatios.
    const bool asCounters = dynamic_cast<benchmark::JSONReporter*>(pShown) != nullptr;
    std::vector<Run> entries;
    for (const SBenchRatio& ratio : vRatios) {
        if (const std::optional<SRatioSpread> spread = SpreadOf(ratio, mRuns))
            entries.push_back(RatioEntry(ratio, *spread, asCounters));
    }
    if (!entries.empty())
        pShown->ReportRuns(entries);
}

bool InitializeInterleaved(int argc, char** argv, const char* defaultFilter) {
    // Works on a copy of the pointers, since defaults are added and the library removes the
    // arguments it recognizes; the caller's argv stays as it was.
    std::vector<char*> arguments(argv, argv + argc);
    // Must live until the end of the function, because the argument list points into its
    // characters. A null default becomes "" since a null pointer cannot be appended to a string.
    const std::string filter = std::string(FILTER) + "=" + (defaultFilter ? defaultFilter : "");
    if (defaultFilter != nullptr && !HasArgument(argc, argv, FILTER))
        arguments.push_back(const_cast<char*>(filter.c_str()));
    // Any value given by the user counts, so "=false" also keeps the default out.
    if (!HasArgument(argc, argv, "--benchmark_enable_random_interleaving"))
        arguments.push_back(const_cast<char*>(INTERLEAVING));
    if (!HasArgument(argc, argv, "--benchmark_repetitions"))
        arguments.push_back(const_cast<char*>(DEFAULT_REPETITIONS));
    // Counted before the terminating null is added, as argc leaves out argv[argc].
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    // By now count covers only the program name and whatever the library did not recognize.
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

// Call after InitializeInterleaved; the ratios are written before this returns, when the library
// finalizes the reporter.
void RunInterleaved(std::span<const SBenchRatio> ratios) {
    CRatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

int RunRatioBenchmarks(int argc, char** argv, std::span<const SBenchRatio> ratios,
                       const char* defaultFilter) {
    if (!InitializeInterleaved(argc, argv, defaultFilter))
        return 1;
    RunInterleaved(ratios);
    benchmark::Shutdown();
    return 0;
}
