#pragma once
// The generator's records by name (field sets, containers, stripe
// descriptions, gradients): a name seen for the first time gets a record with
// the type's defaults, which the caller then fills from its file. Names are
// compared exactly. The cache is only looked into, never listed, so the order
// of its entries never reaches a map.

#include <string>
#include <unordered_map>

template <class T>
class CTRecordCache {
public:
    CTRecordCache() { mRecords.reserve(INITIAL_ROOM); }

    // The record stored under `name`, a default one when the name is new;
    // the reference stays valid as long as the cache.
    T& Get(const std::string& name) { return mRecords[name]; }
    // The same, telling in `added` whether the name was new, so that the
    // caller fills the record from its file once.
    T& Get(const std::string& name, bool& added) {
        const auto [at, inserted] = mRecords.try_emplace(name);
        added = inserted;
        return at->second;
    }

private:
    static constexpr size_t INITIAL_ROOM = 100;

    std::unordered_map<std::string, T> mRecords;
};
