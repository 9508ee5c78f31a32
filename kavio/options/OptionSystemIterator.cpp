/*
 * Ties the walk's current name to the option system's own lookups; both methods give null past the
 * end, and their results last until that system's next such request.
 */
#include "kavio/options/OptionSystemIterator.h"

#include "kavio/options/OptionSystem.h"

COptionSystemIterator::COptionSystemIterator(COptionSystem* system, int mask)
    : CTVarSystemIterator(system, COptionMaskAccepter(mask)) {}

const SOptionDesc* COptionSystemIterator::GetDesc() {
    const std::string* name = GetCurrentName();
    return name ? GetSystem()->GetOptionDesc(name->c_str()) : nullptr;
}

const std::vector<std::string>* COptionSystemIterator::GetFillValues() {
    const std::string* name = GetCurrentName();
    return name ? GetSystem()->GetFillValues(name->c_str()) : nullptr;
}
