#pragma once
// Walks the variables of a CTVarSystem that an accepter takes, in a sorter's
// order. The set is a snapshot taken at creation; the iterator holds an
// ordinary reference on its system for its whole life. A variable removed
// while an iterator is in use reads as past the end.

#include <algorithm>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

template <class TSystem, class TBase, class TSorter, class TAccepter>
class CTVarSystemIterator : public TBase {
public:
    CTVarSystemIterator(TSystem* system, const TAccepter& accepter) : pSystem(system) {
        using CVar = typename TSystem::CVars::value_type;
        std::vector<const CVar*> accepted;
        for (const CVar& entry : system->GetVars()) {
            if (accepter(entry.second))
                accepted.push_back(&entry);
        }
        std::sort(accepted.begin(), accepted.end(), [](const CVar* a, const CVar* b) {
            return TSorter()(a->first, a->second, b->first, b->second);
        });
        for (const CVar* entry : accepted)
            vNames.push_back(entry->first);
    }

    bool Next() override {
        if (nPosition < vNames.size())
            ++nPosition;
        return !IsEnd();
    }

    bool IsEnd() override { return nPosition >= vNames.size(); }

    bool Get(VARIANT* name, VARIANT* value) override {
        const auto* var = IsEnd() ? nullptr : pSystem->FindVar(vNames[nPosition]);
        if (!var)
            return false;
        if (name) {
            const _variant_t text{_bstr_t(vNames[nPosition])};
            CheckHResult(VariantCopy(name, &text));
        }
        if (value)
            CheckHResult(VariantCopy(value, var));
        return true;
    }

protected:
    TSystem* GetSystem() const { return pSystem.Get(); }
    // Null past the end.
    const std::string* GetCurrentName() const {
        return nPosition < vNames.size() ? &vNames[nPosition] : nullptr;
    }

private:
    CRefPtr<TSystem> pSystem;
    std::vector<std::string> vNames;
    size_t nPosition = 0;
};
