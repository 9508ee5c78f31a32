#include "game/mapgen/placing/WeightedChoice.h"

#include <algorithm>
#include <cstddef>

#include "base/KavioBinding.h"
#include "kavio/IRandomGen.h"
#include "kavio/ISingleton.h"

namespace {

// Below this count the narrowing saves nothing over the scan.
constexpr size_t MIN_COUNT_FOR_SEARCH = 3;

size_t NarrowScanStart(const std::vector<int32_t>& runningSums, int32_t r) {
    size_t lo = 0;
    size_t hi = runningSums.size() - 1;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (r < runningSums[mid])
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

}  // namespace

int ChooseWeightedIndex(const std::vector<int32_t>& runningSums, bool useBinarySearch) {
    if (runningSums.empty() || runningSums.back() <= 0)
        return -1;
    auto* random = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    if (random == nullptr)
        return -1;
    // r < total <= INT32_MAX, so it compares as a signed sum.
    const auto r = static_cast<int32_t>(random->Get() % static_cast<uint32_t>(runningSums.back()));
    // Negative weights in a file make the sums fall, and a search over them
    // could skip the index the scan finds: they are scanned from the start.
    const bool narrow =
        useBinarySearch && runningSums.size() >= MIN_COUNT_FOR_SEARCH && std::ranges::is_sorted(runningSums);
    size_t index = narrow ? NarrowScanStart(runningSums, r) : 0;
    for (; index < runningSums.size(); ++index) {
        if (runningSums[index] > r)
            return static_cast<int>(index);
    }
    return -1;
}
