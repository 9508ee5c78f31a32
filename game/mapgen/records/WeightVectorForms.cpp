/*
 * Converts a weight table between single weights and running sums, each function undoing the
 * other.
 */
#include "game/mapgen/records/WeightVectorForms.h"

namespace NWeightVectorForms {

// Works in place from front to back: 5, 3, 2 becomes 5, 8, 10.
void AccumulateWeights(std::vector<int32_t>& weights) {
    for (size_t i = 1; i < weights.size(); ++i)
        weights[i] =
            static_cast<int32_t>(static_cast<uint32_t>(weights[i]) + static_cast<uint32_t>(weights[i - 1]));
}

// Subtracts neighbours in the untouched input, as the copy's earlier entries are already
// differences: 5, 8, 10 gives 5, 3, 2.
std::vector<int32_t> SingleWeights(const std::vector<int32_t>& runningSums) {
    std::vector<int32_t> weights(runningSums);
    for (size_t i = 1; i < weights.size(); ++i)
        weights[i] = static_cast<int32_t>(static_cast<uint32_t>(runningSums[i]) -
                                          static_cast<uint32_t>(runningSums[i - 1]));
    return weights;
}

}  // namespace NWeightVectorForms
