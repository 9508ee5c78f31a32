#pragma once
// Weighted lists as the records keep them: each weight as the running sum
// up to and including its element.

#include <cstdint>
#include <utility>
#include <vector>

#include "game/mapgen/placing/WeightVector.h"
#include "game/mapgen/records/WeightVectorForms.h"

template <class T>
CTWeightVector<T> Weighted(const std::vector<std::pair<T, int32_t>>& choices) {
    CTWeightVector<T> list;
    for (const auto& [element, weight] : choices) {
        list.Elements.push_back(element);
        list.Weights.push_back(weight);
    }
    NWeightVectorForms::AccumulateWeights(list.Weights);
    return list;
}
