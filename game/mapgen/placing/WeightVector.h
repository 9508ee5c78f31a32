#pragma once
// Alternatives with weights, as the template records hold them: the
// elements, and for each the running sum of the weights up to and including
// it, so the last sum is the total. Files hold the single weights; the record
// forms turn them into sums on reading and back on writing. Nothing makes
// the two vectors equal in length, so readers check both.

#include <cstdint>
#include <vector>

template <class T>
struct CTWeightVector {
    std::vector<T> Elements;
    std::vector<int32_t> Weights;
};
