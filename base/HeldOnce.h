#pragma once
// CTHeldOnce: the objects of a list at one moment, kept alive for a walk that
// calls into them while the list may change. Each object takes one reference
// however often the list names it, so that walking a list that names one
// object many times never holds it twice as often as the list does.

#include <unordered_set>
#include <utility>
#include <vector>

#include "base/RefCount.h"

template <class T>
class CTHeldOnce {
public:
    // The list's entries in its order (see Entries).
    explicit CTHeldOnce(std::vector<T*> entries) : vEntries(std::move(entries)) {
        for (T* object : vEntries) {
            if (object != nullptr && mHeld.insert(object).second)
                vHolds.emplace_back(object);
        }
    }

    // The list's entries in its order, nulls included.
    const std::vector<T*>& Entries() const { return vEntries; }

private:
    std::vector<T*> vEntries;
    std::unordered_set<T*> mHeld;
    std::vector<CRefPtr<T>> vHolds;
};
