#pragma once
// The enumerator of a storage that keeps its names as the keys of a map: it
// walks the map in the map's own order and makes each entry's record with a
// function of the storage. The map is either the enumerator's own (a
// snapshot taken when it was created) or the storage's, which a reference to
// the storage keeps alive as long as the enumerator.

#include <string>
#include <utility>

#include "base/RefCount.h"
#include "kavio/IDataStorage.h"

template <class Map>
class CTNameMapEnumerator : public CTRefCount<IStorageEnumerator> {
public:
    // The record of an entry; its name field points at the map's key.
    using CRecordOf = SStorageElementStats (*)(const std::string& name,
                                               const typename Map::mapped_type& value);

    // Walks `names`, which `owner` holds; the enumerator references `owner`.
    CTNameMapEnumerator(const Map& names, IRefCount* owner, CRecordOf recordOf)
        : pOwner(owner), pNames(&names), pRecordOf(recordOf) {}
    // Walks a map of its own.
    CTNameMapEnumerator(Map&& names, CRecordOf recordOf)
        : mOwnNames(std::move(names)), pNames(&mOwnNames), pRecordOf(recordOf) {}

    // Every name is listed, whatever the mask.
    void Reset(const char* /*mask*/) override {
        oStats = {};
        bRestart = true;
    }

    bool Next() override {
        if (bRestart)
            pCurrent = pNames->begin();
        else if (pCurrent != pNames->end())
            ++pCurrent;
        bRestart = false;
        if (pCurrent == pNames->end())
            return false;
        oStats = pRecordOf(pCurrent->first, pCurrent->second);
        return true;
    }

    const SStorageElementStats* GetStats() override { return &oStats; }

private:
    CRefPtr<IRefCount> pOwner;
    Map mOwnNames;
    const Map* pNames;
    CRecordOf pRecordOf;
    SStorageElementStats oStats{};
    typename Map::const_iterator pCurrent;
    bool bRestart = true;
};
