#pragma once
// The checksum logs that the AI logic's stand-in writes, one line
// "<segment> <checksum>" per segment, read back to compare machines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

// The checksums a machine logged, one per segment from 0 on; nothing when
// the log skips or repeats a segment.
inline std::optional<std::vector<uint32_t>> ReadCheckSums(const std::filesystem::path& file) {
    std::ifstream log(file);
    std::vector<uint32_t> sums;
    size_t segment = 0;
    uint32_t sum = 0;
    while (log >> segment >> sum) {
        if (segment != sums.size())
            return std::nullopt;
        sums.push_back(sum);
    }
    return sums;
}

// The first segment whose checksums differ, or the end of the shorter log:
// how many leading segments the two logs share.
inline size_t FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    const size_t common = std::min(a.size(), b.size());
    return static_cast<size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()).first -
        a.begin());
}
