/*
 * Checks the order in which CConnectionNumbers gives out numbers, from a table of starting points,
 * each drawn from several times in a row.
 */
#include "tools/lobby-server/ConnectionNumbers.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Numbers follow one another up to the last, then start again at 1, never
// giving 0 or one still in use.
TEST(ConnectionNumbersTest, NumbersPassOverZeroAndThoseInUse) {
    const int last = CConnectionNumbers::LAST;
    const struct {
        const char* name;
        int given;
        std::set<int> inUse;
        std::vector<int> next;
    } cases[] = {
        {"the first", 0, {}, {1, 2, 3}},
        {"past the last", last - 1, {}, {last, 1, 2}},
        {"past the last, the first in use", last - 1, {last, 1, 3}, {2, 4, 5}},
        {"from the last", last, {2}, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CConnectionNumbers numbers(c.given);
        std::set<int> inUse = c.inUse;
        std::vector<int> given;
        for (size_t i = 0; i < c.next.size(); ++i) {
            given.push_back(numbers.Next([&](int number) { return inUse.count(number) != 0; }));
            // Each number given stays in use, so later draws must pass over it too.
            inUse.insert(given.back());
        }
        EXPECT_EQ(given, c.next);
    }
}

}  // namespace
