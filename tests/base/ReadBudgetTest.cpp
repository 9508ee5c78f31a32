/*
 * Checks the limit CReadBudget sets on what a read may charge: a floor plus 4 for each byte read.
 * Charge is static and applies to the innermost budget alive, so constructing a CReadBudget turns
 * the limit on, and the end of an inner one brings the outer back.
 */
#include "base/ReadBudget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct SCharge {
    size_t count;
    size_t elementBytes;
    bool taken;
};

struct SBudgetCase {
    const char* name;
    int64_t bytesRead;
    int64_t floorBytes;
    std::vector<SCharge> charges;
    int64_t charged;  // after the last charge
};

// In the third row 9 * 10 = 90 passes, 2 * 10 would make 110 and is refused, and 1 * 10 then still
// fits at exactly 100.
const SBudgetCase BUDGET_CASES[] = {
    {"the floor alone", 0, 100, {{10, 10, true}, {1, 1, false}}, 100},
    {"each byte read adds its share", 10, 0, {{40, 1, true}, {1, 1, false}}, 40},
    {"a refused charge leaves the total", 0, 100, {{9, 10, true}, {2, 10, false}, {1, 10, true}}, 100},
    {"a count whose product overflows", 0, 100, {{SIZE_MAX, 4, false}, {0, 8, true}}, 0},
    {"a negative size adds nothing", -5, 8, {{9, 1, false}, {8, 1, true}}, 8},
};

TEST(ReadBudgetTest, ChargesPassUntilTheFloorAndTheBytesReadAreSpent) {
    for (const SBudgetCase& test : BUDGET_CASES) {
        SCOPED_TRACE(test.name);
        CReadBudget budget(test.bytesRead, test.floorBytes);
        for (const SCharge& charge : test.charges) {
            if (charge.taken)
                EXPECT_NO_THROW(CReadBudget::Charge(charge.count, charge.elementBytes));
            else
                EXPECT_THROW(CReadBudget::Charge(charge.count, charge.elementBytes), CReadBudgetExceeded);
        }
        EXPECT_EQ(budget.GetCharged(), test.charged);
    }
}

TEST(ReadBudgetTest, ABudgetStandsForItsOwnReadOnly) {
    // Outside any read nothing is limited.
    EXPECT_NO_THROW(CReadBudget::Charge(SIZE_MAX, 4));
    CReadBudget outer(0, 10);
    {
        CReadBudget inner(0, 100);
        CReadBudget::Charge(50, 1);
        EXPECT_EQ(inner.GetCharged(), 50);
    }
    // The 50 went to the inner budget alone, so the outer still has its full 10 and 11 is one too
    // many.
    EXPECT_EQ(outer.GetCharged(), 0);
    EXPECT_THROW(CReadBudget::Charge(11, 1), CReadBudgetExceeded);
}

}  // namespace
