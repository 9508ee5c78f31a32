#pragma once
// The options screens' walk over the options of one category.

#include <string>

#include "kavio/IOptionSystem.h"
#include "kavio/options/Option.h"
#include "kavio/options/VarSystemIterator.h"

class COptionSystem;

// Ascending Order; equal Order by name, byte by byte (a prefix first).
struct SOptionSorter {
    bool operator()(const std::string& nameA, const SOption& a, const std::string& nameB,
                    const SOption& b) const {
        if (a.Order != b.Order)
            return a.Order < b.Order;
        return nameA < nameB;
    }
};

// OPTION_MASK_ALL takes every option; any other mask the options whose
// Flags share a bit with it.
class COptionMaskAccepter {
public:
    explicit COptionMaskAccepter(int mask) : nMask(mask) {}
    bool operator()(const SOption& option) const {
        return nMask == OPTION_MASK_ALL || (option.Flags & nMask) != 0;
    }

private:
    int nMask;
};

class COptionSystemIterator : public CTVarSystemIterator<COptionSystem, CTRefCount<IOptionSystemIterator>,
                                                         SOptionSorter, COptionMaskAccepter> {
public:
    COptionSystemIterator(COptionSystem* system, int mask);

    using CTVarSystemIterator::GetCurrentName;

    const SOptionDesc* GetDesc() override;
    const std::vector<std::string>* GetFillValues() override;
};
