/*
 * Links the open budgets of a thread through pOuter, innermost first, so they must end in the
 * reverse order of opening; Charge counts against the innermost alone.
 */
#include "base/ReadBudget.h"

#include <algorithm>

namespace {

thread_local CReadBudget* pCurrentReadBudget = nullptr;

}  // namespace

CReadBudget::CReadBudget(int64_t bytesRead, int64_t floorBytes)
    : nLimit(floorBytes + std::max<int64_t>(bytesRead, 0) * BYTES_PER_BYTE_READ), pOuter(pCurrentReadBudget) {
    pCurrentReadBudget = this;
}

CReadBudget::~CReadBudget() { pCurrentReadBudget = pOuter; }

void CReadBudget::Charge(size_t count, size_t elementBytes) {
    CReadBudget* budget = pCurrentReadBudget;
    if (budget == nullptr || count == 0)
        return;
    // With 100 bytes left and 40-byte elements, 100 / 40 gives 2, so a count of 3 throws.
    const auto left = static_cast<uint64_t>(budget->nLimit - budget->nCharged);
    // Compared by division so that no count can overflow the product.
    if (elementBytes != 0 && count > left / elementBytes)
        throw CReadBudgetExceeded();
    budget->nCharged += static_cast<int64_t>(count * elementBytes);
}
