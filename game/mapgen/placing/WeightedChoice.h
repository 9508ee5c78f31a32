#pragma once
// Picking one of a weighted list's alternatives with the generator's random
// generator (singleton -3). A choice over a list with a positive total draws
// exactly one value, whatever else happens; nothing is drawn otherwise. The
// number of draws is part of the map a seed rebuilds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/mapgen/placing/WeightVector.h"

// The smallest index whose running sum exceeds r = (one draw) mod total;
// -1 after the draw when none does. -1 without a draw for no sums, a total
// of 0 or less, or no random generator. The binary search only narrows
// where the scan starts and gives the same index as the scan.
int ChooseWeightedIndex(const std::vector<int32_t>& runningSums, bool useBinarySearch);

template <class T>
int ChooseWeightedIndex(const CTWeightVector<T>& list, bool useBinarySearch) {
    return ChooseWeightedIndex(list.Weights, useBinarySearch);
}

// The chosen element, owned by the list; null when nothing was chosen or the
// index lies past the end of Elements.
template <class T>
const T* ChooseWeightedElement(const CTWeightVector<T>& list, bool useBinarySearch) {
    const int index = ChooseWeightedIndex(list.Weights, useBinarySearch);
    if (index < 0 || static_cast<size_t>(index) >= list.Elements.size())
        return nullptr;
    return &list.Elements[static_cast<size_t>(index)];
}
