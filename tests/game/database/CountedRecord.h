#pragma once
// A stats record that counts how often its check value is computed, to show
// that records nesting or naming it fold in its stored value instead.

#include <cstdint>

template <class Record>
struct SCountedRecord : Record {
    int32_t CalcCheckSum() const override {
        ++*computed;
        return Record::CalcCheckSum();
    }
    int* computed = nullptr;
};
